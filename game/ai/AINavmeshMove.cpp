/*
 * Turns movement orders into destinations for a navigation agent. StartMove aims at the current
 * path point through SetTarget; OnPhysicsStep watches the remaining distance, advances the index
 * and calls SetTarget again until the path runs out, which stops the unit and notifies the
 * listener. A chase goes through RefreshChase instead and ends without a notification. Init must
 * run before any order, since it looks up the agent.
 */
#include "game/ai/AINavmeshMove.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameplayRanges.h"

namespace rg::game {

RG_REGISTER_COMPONENT(AINavmeshMove, "AINavmeshMove") {
    t.Field("stopDistance", &AINavmeshMove::stopDistance);
    t.Field("currentSpeed", &AINavmeshMove::currentSpeed, 0.0f, ranges::kMaxSpeed);
}

void AINavmeshMove::Init(AIBase& unit) {
    AIMoveBase::Init(unit);
    // A repeated Init changes the owner but leaves a known agent's speed and enabled state alone.
    if (navMeshAgent.get()) {
        return;
    }
    navMeshAgent = Ref<NavAgent>(gameObject().GetComponent<NavAgent>());
    if (NavAgent* agent = navMeshAgent.get()) {
        agent->SetEnabled(false);  // off until the first movement order
    }
    SetSpeedValue(SetSpeed);
    rigidbody = Ref<Rigidbody>(gameObject().GetComponent<Rigidbody>());
}

NavAgent* AINavmeshMove::WakeAgent() {
    NavAgent* agent = navMeshAgent.get();
    if (agent) {
        if (!agent->enabled()) {
            agent->SetEnabled(true);
        }
        // Clears the stop set by StopMove, so a new order gets the agent walking again.
        agent->SetStopped(false);
    }
    return agent;
}

void AINavmeshMove::StartMove(const GameData::AIMovePathData& path) {
    AIMoveBase::StartMove(path);
    SetTarget();
}

void AINavmeshMove::SetTarget() {
    if (!IndexOnPath()) {
        StopMove();
        NotifyArrival();
        return;
    }
    NavAgent* agent = WakeAgent();
    const GameData::PathPoint& p = currentPath.pathPoints[static_cast<size_t>(index)];
    // Half the range goes to each side: a range of 4 puts the aim within 2 m of the point on x and
    // on z.
    targetPos = Spread(p.position, 0.5f * p.range);
    if (agent) {
        agent->SetDestination(targetPos);
    }
}

void AINavmeshMove::MoveToVector3(const Vec3& pos) {
    AIMoveBase::MoveToVector3(pos);
    NavAgent* agent = WakeAgent();
    targetPos = pos;
    if (agent) {
        agent->SetDestination(targetPos);
    }
}

void AINavmeshMove::MoveToTransform(Transform& chased) {
    AIMoveBase::MoveToTransform(chased);
    WakeAgent();
    targetPos = chased.position();
    RefreshChase();
}

void AINavmeshMove::RefreshChase() {
    GameObject* chased = target.get();
    NavAgent* agent = navMeshAgent.get();
    if (!chased || !agent) {
        return;
    }
    const Vec3 now = chased->transform().position();
    // Compared with the last destination sent, not the last position seen, so slow movement adds
    // up: at 0.2 m a step, the third step (0.6 m) triggers a new plan.
    if (glm::distance(transTarget, now) > kReplanDistance) {
        transTarget = now;
        agent->SetDestination(transTarget);
    }
}

void AINavmeshMove::StopMove() {
    isMove = false;
    // Init leaves the agent disabled, so a stop may come before the first order has enabled it.
    if (NavAgent* agent = navMeshAgent.get(); agent && agent->isActiveAndEnabled()) {
        agent->SetStopped(true);
    }
}

void AINavmeshMove::SetSpeedValue(float speed) {
    currentSpeed = speed;
    if (NavAgent* agent = navMeshAgent.get()) {
        agent->SetSpeed(speed);
    }
}

void AINavmeshMove::OnPhysicsStep() {
    NavAgent* agent = navMeshAgent.get();
    if (!isMove || !agent || !agent->hasPath()) {
        return;
    }
    // The setter writes currentSpeed too: a unit that crossed a link keeps the link speed.
    SetSpeedValue(agent->isOnOffMeshLink() ? kLinkSpeed : currentSpeed);
    if (isMoveToTransform) {
        RefreshChase();
        if (agent->remainingDistance() < stopDistance) {
            // This clears isMove, so the chase does not resume by itself when the target walks
            // off; it takes a new order.
            StopMove();
        }
    }
    // A fixed 1 m here, whatever stopDistance says.
    if (isMoveToVector && agent->remainingDistance() < kPointReach) {
        // A single point from MoveToVector3 ends here too: without a path, SetTarget then stops
        // the unit and notifies.
        ++index;
        SetTarget();
    }
}

}  // namespace rg::game
