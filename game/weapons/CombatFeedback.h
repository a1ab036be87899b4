#pragma once
// What a player sees and hears when a shot leaves the gun and when it lands: the muzzle flash,
// the impact's sound and its sparks, dust or blood, chosen by what was struck.
#include <string_view>

#include "engine/math/Types.h"
#include "game/contracts/WeaponType.h"

namespace rg {
class Collider;
class Transform;
}  // namespace rg

namespace rg::game {

/// What a bullet struck, for its sound and its effect.
enum class Surface { Body, Metal, Wall };

/// Return the surface `collider` belongs to: a unit's hitbox is Body (a vehicle's is Metal),
/// walls, bricks and the ground are Wall, other props are Metal.
Surface SurfaceOf(const Collider& collider);
/// Return the sound of a bullet striking `surface` ("hit_body", "hit_metal", "hit_wall").
std::string_view ImpactSoundOf(Surface surface);
/// Return the effect template of `surface` ("Effect/HitBlood", "Effect/HitSpark",
/// "Effect/HitPuff").
std::string_view ImpactEffectOf(Surface surface);

/// The fading hole a shot leaves in a wall or the ground.
inline constexpr const char* kBulletHolePath = "Effect/BulletHole";

/// Return the muzzle flash template of `type` ("Effect/MuzzleFlash_" + weapon name).
std::string MuzzleFlashOf(WeaponType type);
/// Show the flash of `type` at `muzzle` ("Effect/MuzzleFlash_" + weapon name), as its child.
void ShowMuzzleFlash(WeaponType type, Transform& muzzle);
/// Play the impact's sound and show its effect at `point`, facing along `normal`; a wall or the
/// ground also keeps a fading bullet hole there ("Effect/BulletHole") when the run has a display.
void ShowImpact(const Collider& collider, const Vec3& point, const Vec3& normal);

}  // namespace rg::game
