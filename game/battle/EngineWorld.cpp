/*
 * Carries out the battle flow's world requests on one engine. Missing services or a missing main
 * camera throw, while a ray without a hit and an object without an animator are normal results.
 */
#include "game/battle/EngineWorld.h"

#include <stdexcept>

#include "engine/anim/AnimationController.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace rg::game::Battle {

GameObject& EngineWorld::Instantiate(const std::string& path, Transform* parent) {
    Resources* resources = engine_.GetSystem<Resources>();
    if (!resources) {
        throw std::logic_error("no resource service to make \"" + path + "\" from");
    }
    return rg::Instantiate(*resources->LoadTemplate(path), parent);
}

std::optional<Vec3> EngineWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                         float maxDistance, uint32_t mask) {
    const RaycastHit hit = PhysicsWorld::Of(engine_).Raycast(
        origin, direction, maxDistance, QueryFilter{mask, TriggerRule::Ignore});
    // A miss becomes nullopt, which lets callers choose their own fallback height.
    return hit ? std::optional<Vec3>(hit.point) : std::nullopt;
}

GameObject& EngineWorld::CloneMainCamera() {
    Camera* main = Camera::Main();
    if (!main) {
        throw std::logic_error("no main camera to clone");
    }
    Camera& clone = CloneCamera(*main);
    // Set relative to the main camera, so the order holds whatever depth that camera uses.
    clone.depth = main->depth + 1;  // draws over the main camera
    return clone.gameObject();
}

// Does nothing when the object has no controller.
void EngineWorld::EnableAnimator(GameObject& object) {
    if (auto* animator = object.GetComponent<AnimationController>()) {
        animator->SetEnabled(true);
    }
}

}  // namespace rg::game::Battle
