#pragma once
// Putting a shot into the world: a bullet template at the muzzle, facing its direction, given
// its speed as a velocity change of its rigid body.
#include <string>

#include "engine/math/Types.h"

namespace rg {
class GameObject;
}  // namespace rg

namespace rg::game {

/// Give the bullet's rigid body a velocity change (units per second); throws when it has none.
void LaunchBullet(GameObject& bullet, Vec3 velocityChange);
/// Create the bullet template at `path` at world point `from`, facing unit `direction`, moving
/// at `speed` units per second; return it.
GameObject& SpawnBullet(const std::string& path, Vec3 from, Vec3 direction, float speed);

}  // namespace rg::game
