/*
 * Fills the two target slots of a unit's AIAttackController: attackTarget, and moveTarget, which
 * MoveToTarget walks to. The search tasks write the result of SearchNearestTarget on start and
 * again from OnTick, while SearchLimit writes the defended target once. GetCloseTarget splits its
 * work: the physics step looks for contacts and may set attackTarget and start the attack, and the
 * tick just reports whether that target lives. Both slots hold a Ref, so a target can be gone by
 * the next read and is checked again there.
 */
#include "game/ai/tasks/TargetTasks.h"

#include <limits>

#include "engine/bt/TaskRegistry.h"
#include "engine/content/ValueRanges.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/AIAttackController.h"
#include "game/ai/AIBase.h"
#include "game/ai/BattleAIController.h"
#include "game/ai/Limit.h"
#include "game/contracts/IAIBattle.h"
#include "game/core/Config.h"
#include "game/core/Layers.h"

namespace rg::game {

RG_REGISTER_TASK(SearchAttackTarget, "SearchAttackTarget") {
    t.Field("timer", &SearchAttackTarget::timer, 0.0f, ranges::kMaxSeconds);
}
RG_REGISTER_TASK(SearchMoveTarget, "SearchMoveTarget") {
    t.Field("timer", &SearchMoveTarget::timer, 0.0f, ranges::kMaxSeconds);
}
RG_REGISTER_TASK(SearchLimit, "SearchLimit") {}
RG_REGISTER_TASK(GetCloseTarget, "GetCloseTarget") {
    t.Field("timer", &GetCloseTarget::timer, 0.0f, ranges::kMaxSeconds);
}

namespace {

constexpr float kSearchPeriod = 0.5f;  // seconds between two searches

// Null both when no battle is linked and when the link has no defended target; callers store that
// null as "no target".
IHurtObject* DefendedTarget() {
    IAIBattle* links = AIBase::battle();
    return links ? links->limit() : nullptr;
}

}  // namespace

IHurtObject* SearchNearestTarget(const AIBase& self) {
    const Vec3 from = const_cast<AIBase&>(self).view().position();
    AIBase* best = nullptr;
    // Infinity lets the first eligible unit win whatever its distance. With units at 5, 3 and 3
    // the second one is kept.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Ref<AIBase>& ref : BattleAIController::Instance().list) {
        AIBase* candidate = ref.get();
        if (!candidate || candidate == &self || candidate->isDie() ||
            candidate->aiCamp == self.aiCamp || candidate->aiCamp == AICamp::None) {
            continue;
        }
        const float d = glm::distance(candidate->view().position(), from);
        if (d < bestDistance) {  // strictly nearer: the earlier unit wins a tie
            bestDistance = d;
            best = candidate;
        }
    }
    // An opponent is preferred even when the defended target is nearer, since the distance to that
    // target is not measured.
    if (best) {
        return best;
    }
    return self.aiCamp == AICamp::Enemy ? DefendedTarget() : nullptr;
}

void SearchAttackTarget::OnStart() {
    MAction::OnStart();
    if (AIBase* u = unit()) {
        targets().attackTarget = Ref<IHurtObject>(SearchNearestTarget(*u));
    }
}

TaskStatus SearchAttackTarget::OnTick() {
    AIBase* u = unit();
    if (!u) {
        return TaskStatus::Success;
    }
    timer += static_cast<float>(deltaTime());
    if (timer > kSearchPeriod) {
        timer = 0;
        targets().attackTarget = Ref<IHurtObject>(SearchNearestTarget(*u));
    }
    return targets().moveTarget.get() ? TaskStatus::Running : TaskStatus::Success;
}

void SearchMoveTarget::OnStart() {
    MAction::OnStart();
    if (AIBase* u = unit()) {
        targets().moveTarget = Ref<IHurtObject>(SearchNearestTarget(*u));
    }
}

TaskStatus SearchMoveTarget::OnTick() {
    AIBase* u = unit();
    if (!u) {
        return TaskStatus::Success;
    }
    // OnStart has searched already but does not reset the timer, so time from an earlier run
    // counts: 0.4 s carried over brings the next search after little more than 0.1 s.
    timer += static_cast<float>(deltaTime());
    if (timer > kSearchPeriod) {
        timer = 0;
        targets().moveTarget = Ref<IHurtObject>(SearchNearestTarget(*u));
    }
    // Finding no opponent ends the task, except that an enemy keeps running while there is a
    // defended target to fall back on.
    return targets().moveTarget.get() ? TaskStatus::Running : TaskStatus::Success;
}

void SearchLimit::OnStart() {
    MAction::OnStart();
    if (unit()) {
        // Without a defended target this empties moveTarget, and MoveToTarget then stops the unit
        // and succeeds.
        targets().moveTarget = Ref<IHurtObject>(DefendedTarget());
    }
}

TaskStatus GetCloseTarget::OnTick() {
    AIBase* u = unit();
    if (!u) {
        return TaskStatus::Success;
    }
    return IsLive(targets().attackTarget) ? TaskStatus::Success : TaskStatus::Running;
}

void GetCloseTarget::OnPhysicsStep() {
    AIBase* u = unit();
    if (!u) {
        return;
    }
    Transform& self = owner().transform();
    // The cast below has length 0, so it covers just the sphere of attackRadius around the unit;
    // the collide rule lets trigger colliders count as well.
    const QueryFilter filter{Config::CloseAttackMask, TriggerRule::Collide};
    const auto hits =
        PhysicsWorld::Of(u->engine())
            .SphereCastAll(self.position(), u->attackRadius, self.forward(), 0, filter);
    for (const RaycastHit& hit : hits) {
        // Examine may start an attack, so unit and target are read anew for each hit. A unit that
        // already has a live target leaves at the first hit without examining it.
        AIBase* current = unit();
        if (!current || IsLive(targets().attackTarget)) {
            return;  // the first suitable collider won
        }
        if (Collider* c = hit.collider.get()) {
            Examine(*c);
        }
    }
}

void GetCloseTarget::Examine(Collider& c) {
    AIBase* u = unit();
    if (!u || u->isDie()) {
        return;
    }
    GameObject& object = c.gameObject();
    // Only an enemy reacts to the "Limit" layer. The attack goes to the touched object, while the
    // target stored is the one the battle link reports.
    if (u->aiCamp == AICamp::Enemy && object.layer() == LayerFromName("Limit")) {
        u->Attack(object.transform().position(), object.GetComponent<IHurtObject>());
        targets().ChangeAttackTarget(DefendedTarget());
        return;
    }
    if (object.layer() != LayerFromName("AI")) {
        return;
    }
    AIBase* other = object.GetComponent<AIBase>();
    // The sphere is centred on the unit, so its own collider can be among the hits and has to be
    // ruled out.
    if (other && other != u && !other->isDie() && other->aiCamp != u->aiCamp &&
        other->aiCamp != AICamp::None) {
        targets().ChangeAttackTarget(other);
        u->Attack(object.transform().position(), object.GetComponent<IHurtObject>());
    }
}

}  // namespace rg::game
