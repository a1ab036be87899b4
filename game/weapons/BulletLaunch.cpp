/*
 * Turns a template path, a point and a direction into a moving bullet. SpawnBullet creates the
 * object already facing its way, then hands it to LaunchBullet for the push.
 */
#include "game/weapons/BulletLaunch.h"

#include <stdexcept>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"

namespace rg::game {

void LaunchBullet(GameObject& bullet, Vec3 velocityChange) {
    // The push goes through the physics body, so a template without one cannot be launched.
    auto* body = bullet.GetComponent<Rigidbody>();
    if (!body) {
        throw std::runtime_error("the bullet \"" + bullet.name() + "\" has no rigid body");
    }
    body->AddForce(velocityChange, ForceMode::VelocityChange);
}

GameObject& SpawnBullet(const std::string& path, Vec3 from, Vec3 direction, float speed) {
    Engine& engine = Engine::Current();
    auto* resources = engine.GetSystem<Resources>();
    if (!resources) {
        throw std::runtime_error("no resource service to load the bullet \"" + path + "\" from");
    }
    GameObject& bullet =
        Instantiate(*resources->LoadTemplate(path), nullptr, from, LookRotation(direction));
    // The direction is not normalized here: its length scales the speed.
    LaunchBullet(bullet, direction * speed);
    return bullet;
}

}  // namespace rg::game
