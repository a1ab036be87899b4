/*
 * Flies a rocket by sweeping a sphere along its path and turns a strike into a blast around the
 * hit point. Both Judge overloads choose a direction and a length and share SweepSphere. OnHit
 * then hurts units from the AI registry and props from a physics query, lets the base class handle
 * the strike, and gives gun, camera and haptic feedback.
 */
#include "game/weapons/RPGBullet.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Haptics.h"
#include "game/ai/AIBase.h"
#include "game/ai/BattleAIController.h"
#include "game/contracts/IHurtObject.h"
#include "game/core/Config.h"
#include "game/core/Layers.h"
#include "game/weapons/GunBase.h"
#include "game/weapons/RigLinks.h"

namespace rg::game {

RG_REGISTER_COMPONENT(RPGBullet, "RPGBullet") {}

RaycastHit RPGBullet::SweepSphere(const Vec3& direction, float length) {
    // A zero direction cannot be normalized, so a resting rocket or an empty step reports no hit.
    if (length <= 0 || glm::length(direction) <= 0) {
        return {};
    }
    RaycastHit hit = PhysicsWorld::Of(engine()).SphereCast(
        transform().position(), kSweepRadius, glm::normalize(direction), length,
        QueryFilter{.layerMask = Config::HurtMask});
    if (hit) {
        // On a hit the rocket itself is moved to the contact point, so Judge changes the transform
        // as well as reporting.
        transform().SetPosition(hit.point);
    }
    return hit;
}

RaycastHit RPGBullet::Judge(float length) {
    return SweepSphere(transform().forward(), length);
}

RaycastHit RPGBullet::Judge() {
    const Rigidbody* body = rigidbody.get();
    if (!body) {
        return {};
    }
    const float step = static_cast<float>(engine().time().fixedDeltaTime);
    const Vec3 v = body->velocity();
    // Gravity bends the direction by one step's pull, but the length comes from the velocity
    // alone: at 100 units per second and a 0.02 s step the sweep covers 2 units.
    Vec3 d = v;
    if (body->useGravity()) {
        d += PhysicsWorld::kGravity * step;
    }
    return SweepSphere(d, glm::length(v) * step);
}

void RPGBullet::OnHit(const RaycastHit& hit) {
    if (!hit.collider.get()) {
        return;  // nothing struck: the rocket flies on
    }
    // Both calls run before their results are combined, so a blast that catches units still
    // reaches the props.
    const bool units = HitAI(hit);
    const bool props = HitGoods(hit);
    BulletBase::OnHit(hit);
    if (units || props) {
        if (GunBase* gun = GunInHand()) {
            gun->OnHit();
        }
    }
    if (IGunRig* rig = RigLinks::RigOf(engine())) {
        rig->ShakeCamera(kShakeStrength);
    }
    Haptics::Of(engine()).Vibrate();
}

bool RPGBullet::HitAI(const RaycastHit& hit) {
    // Collect first: a unit that dies leaves the registry at once.
    std::vector<Ref<AIBase>> inReach;
    for (const Ref<AIBase>& entry : BattleAIController::Instance().list) {
        const AIBase* unit = entry.get();
        if (unit && !unit->isDie() &&
            glm::length(unit->transform().position() - hit.point) < kBlastRadius) {
            inReach.push_back(entry);
        }
    }
    const GunBase* gun = GunInHand();
    const float damage = gun ? gun->damage() : 0.0f;
    for (const Ref<AIBase>& entry : inReach) {
        AIBase* unit = entry.get();
        if (!unit) {
            continue;  // destroyed by an earlier victim's death
        }
        const Vec3 away = unit->transform().position() - hit.point;
        // A unit standing on the blast point has no direction away from it: use the rocket's.
        const Vec3 dir = glm::length(away) > 0 ? glm::normalize(away) : transform().forward();
        // Each victim gets the same hit and the full damage; only the direction differs, pointing
        // from the blast to the unit.
        unit->Hurt(damage, hit, dir);
    }
    return !inReach.empty();
}

bool RPGBullet::HitGoods(const RaycastHit& hit) {
    // Length 0 makes the cast an overlap test around the hit point, so the rocket's direction does
    // not shift the area covered.
    const std::vector<RaycastHit> found = PhysicsWorld::Of(engine()).SphereCastAll(
        hit.point, kBlastRadius, transform().forward(), 0,
        QueryFilter{.layerMask = 1u << Layer::AIGoods, .triggers = TriggerRule::Ignore});
    const GunBase* gun = GunInHand();
    const float damage = gun ? gun->damage() : 0.0f;
    for (const RaycastHit& each : found) {
        const Collider* collider = each.collider.get();
        if (!collider) {
            continue;  // gone with an earlier victim
        }
        // The contract is looked for on the collider's own object, not on its parents.
        auto* prop = collider->gameObject().GetComponent<IHurtObject>();
        if (prop && !prop->isDie()) {
            prop->Hurt(damage, hit);
        }
    }
    return !found.empty();
}

}  // namespace rg::game
