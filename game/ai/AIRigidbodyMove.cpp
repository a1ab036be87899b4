/*
 * Moves a unit along its path by writing the transform directly. StartMove stores the path and
 * SetTarget picks a spread aim point and faces it; after each frame the unit turns a little
 * towards the aim and steps ahead, and on arrival the index advances to the next point. Past the
 * last point it stops and notifies the listener.
 */
#include "game/ai/AIRigidbodyMove.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameplayRanges.h"

namespace rg::game {

RG_REGISTER_COMPONENT(AIRigidbodyMove, "AIRigidbodyMove") {
    t.Field("stopDistance", &AIRigidbodyMove::stopDistance);
    t.Field("currentSpeed", &AIRigidbodyMove::currentSpeed, 0.0f, ranges::kMaxSpeed);
    t.Field("selfUp", &AIRigidbodyMove::selfUp);
}

void AIRigidbodyMove::OnFirstFrame() {
    rigidbody = Ref<Rigidbody>(gameObject().GetComponent<Rigidbody>());
    SetSpeed = currentSpeed;
}

void AIRigidbodyMove::StartMove(const GameData::AIMovePathData& path) {
    currentPath = path;
    hasPath = true;
    // Set before SetTarget, which clears it again when the index is not on the path; the other way
    // round, the unit would move without a valid aim.
    isMove = true;
    SetTarget();
}

void AIRigidbodyMove::SetTarget() {
    if (!IndexOnPath()) {
        StopMove();
        NotifyArrival();
        return;
    }
    const GameData::PathPoint& p = currentPath.pathPoints[static_cast<size_t>(index)];
    targetPos = Spread(p.position, p.range);
    const Vec3 to = targetPos - transform().position();
    // An aim point at the unit's own position has no direction, so the old heading and rotation
    // stay.
    if (glm::length(to) > 1e-6f) {
        dir = glm::normalize(to);
        transform().SetRotation(LookRotation(dir, transform().TransformDirection(selfUp)));
    }
}

void AIRigidbodyMove::Arrive() {
    if (Rigidbody* body = rigidbody.get()) {
        body->MovePosition(transform().position());
    }
    ++index;
    SetTarget();
}

Vec3 AIRigidbodyMove::StepAlong(const Vec3& heading) const {
    // The step length, not the frame time: the distance per frame is fixed.
    return heading * currentSpeed * static_cast<float>(engine().stepLength());
}

void AIRigidbodyMove::OnAfterFrame() {
    if (!isMove) {
        return;
    }
    const Vec3 position = transform().position();
    // Arrival is tested first, so with a stopDistance of zero or more the vector normalized below
    // is never zero.
    if (glm::distance(position, targetPos) <= stopDistance) {
        Arrive();
        return;
    }
    const Vec3 to = targetPos - position;
    const Quat goal = LookRotation(glm::normalize(to), transform().TransformDirection(selfUp));
    // The turn is limited and the step follows the new forward direction, so the unit walks a
    // curve: a 90 degree turn takes 18 frames.
    transform().SetRotation(RotateTowards(transform().rotation(), goal, kMaxTurnDegrees));
    transform().Translate(StepAlong(transform().forward()));
}

}  // namespace rg::game
