/*
 * Picks and plays the feedback of a shot. An impact is first sorted into a Surface, which then
 * selects both its sound and its effect template, while a muzzle flash depends on the weapon type
 * alone. Templates are created through Spawn, which catches a failed load so that the rest of the
 * shot's handling still runs.
 */
#include "game/weapons/CombatFeedback.h"

#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSystem.h"
#include "game/ai/VehicleBase.h"
#include "game/core/Layers.h"
#include "game/scene/GameSounds.h"
#include "game/world/Qiang.h"
#include "game/world/Zhuan.h"

namespace rg::game {

namespace {

// Effects are decoration: a missing template is reported once and the fight goes on.
void Spawn(std::string_view path, Transform* parent, const Vec3& position, const Quat& rotation) {
    Engine* engine = Engine::TryCurrent();
    Resources* resources = engine ? engine->GetSystem<Resources>() : nullptr;
    if (!resources) {
        return;
    }
    try {
        Instantiate(*resources->LoadTemplate(std::string(path)), parent, position, rotation);
    } catch (const std::exception& e) {
        // One flag serves all paths: after the first failure, a different template that fails is
        // not logged either.
        static bool warned = false;
        if (!warned) {
            warned = true;
            log::Warn("effect \"{}\" not shown: {}", path, e.what());
        }
    }
}

}  // namespace

// The order of the tests decides the result. The vehicle test comes first because a vehicle's
// collider on the Hitbox or AI layer would otherwise count as Body. An AIGoods object under a
// Qiang or Zhuan fails the third test and falls through to Wall.
Surface SurfaceOf(const Collider& collider) {
    const GameObject& struck = collider.gameObject();
    if (struck.GetComponentInParent<VehicleBase>()) {
        return Surface::Metal;
    }
    if (struck.layer() == Layer::Hitbox || struck.layer() == Layer::AI) {
        return Surface::Body;
    }
    if (struck.layer() == Layer::AIGoods && !struck.GetComponentInParent<Qiang>() &&
        !struck.GetComponentInParent<Zhuan>()) {
        return Surface::Metal;
    }
    return Surface::Wall;
}

std::string_view ImpactSoundOf(Surface surface) {
    switch (surface) {
        case Surface::Body:
            return "hit_body";
        case Surface::Metal:
            return "hit_metal";
        case Surface::Wall:
            return "hit_wall";
    }
    // Reached only by a value outside the enum; the same holds in ImpactEffectOf.
    return {};
}

std::string_view ImpactEffectOf(Surface surface) {
    switch (surface) {
        case Surface::Body:
            return "Effect/HitBlood";
        case Surface::Metal:
            return "Effect/HitSpark";
        case Surface::Wall:
            return "Effect/HitPuff";
    }
    return {};
}

std::string MuzzleFlashOf(WeaponType type) {
    return "Effect/MuzzleFlash_" + std::string(WeaponTypeName(type));
}

void ShowMuzzleFlash(WeaponType type, Transform& muzzle) {
    Spawn(MuzzleFlashOf(type), &muzzle, Vec3(0), Quat(1, 0, 0, 0));
}

void ShowImpact(const Collider& collider, const Vec3& point, const Vec3& normal) {
    const Surface surface = SurfaceOf(collider);
    PlaySoundAt(ImpactSoundOf(surface), point);
    // A normal too short to normalize is replaced by world up. The reference axis below must not
    // be parallel to n: on a flat floor n is (0, 1, 0), 1 exceeds 0.99, and the x axis is used
    // instead of y.
    const Vec3 n = glm::length(normal) > 1e-6f ? glm::normalize(normal) : Vec3(0, 1, 0);
    // Just off the surface, so the first frame of the effect is not buried in it.
    const Vec3 up = std::abs(n.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Spawn(ImpactEffectOf(surface), nullptr, point + n * 0.05f, LookRotation(n, up));
    // A hole in walls and the ground that fades; only where someone can see it (a run without a
    // display makes none).
    const RenderSystem* render = Engine::Current().GetSystem<RenderSystem>();
    if (surface == Surface::Wall && render && render->device().drawsPixels()) {
        // The hole sits much closer than the puff, 0.006 units against 0.05, so it looks attached
        // to the wall without sharing its plane.
        Spawn(kBulletHolePath, nullptr, point + n * 0.006f, LookRotation(n, up));
    }
}

}  // namespace rg::game
