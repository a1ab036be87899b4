/*
 * Knocks out units in a swept sphere and starts an animation shortly afterwards. OnTrigger checks
 * and sets isDie before calling Explore; Explore itself checks nothing, so a caller that goes to
 * it directly must handle the flag. The damage lands at once, and only the animation waits on the
 * timer.
 */
#include "game/world/TrapFist.h"

#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "game/ai/AIBase.h"
#include "game/core/Layers.h"

namespace rg::game {

RG_REGISTER_COMPONENT(TrapFist, "TrapFist") {
    t.Field("animator", &TrapFist::animator);
}

void TrapFist::OnTrigger() {
    if (isDie) {
        return;
    }
    isDie = true;
    Explore();
}

void TrapFist::Explore() {
    HitAI();
    // The callback captures a copy of the handle and not the trap, and checks it again when it
    // runs.
    Ref<AnimationController> fist = animator;
    animationTimer_ = engine().timers().AfterFrames(kAnimationDelayFrames, [fist] {
        if (AnimationController* anim = fist.get()) {
            anim->SetEnabled(true);
        }
    });
}

bool TrapFist::HitAI() {
    const Vec3 up = transform().up();
    const std::vector<RaycastHit> found = PhysicsWorld::Of(engine()).SphereCastAll(
        transform().position(), kSweepRadius, up, kSweepLength,
        QueryFilter{.layerMask = 1u << Layer::AI});
    // Units are gathered first and hurt afterwards through handles, so one that disappears as a
    // result of an earlier hit is skipped.
    std::vector<Ref<AIBase>> units;
    for (const RaycastHit& hit : found) {
        const Collider* collider = hit.collider.get();
        if (!collider) {
            continue;
        }
        if (auto* unit = collider->gameObject().GetComponent<AIBase>()) {
            units.emplace_back(unit);
        }
    }
    for (const Ref<AIBase>& entry : units) {
        if (AIBase* unit = entry.get()) {
            // The whole remaining hp: a unit already at 0 is left alone by its own hurt.
            unit->Hurt(unit->hp, nullptr, up, HurtType::Fist);
        }
    }
    // Reports units found by the sweep, including those whose hp was already 0.
    return !units.empty();
}

}  // namespace rg::game
