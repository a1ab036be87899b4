#include "game/ai/BallonMove.h"

#include "engine/core/Engine.h"
#include "game/core/GameplayRanges.h"

namespace rg::game {

RG_REGISTER_COMPONENT(BallonMove, "BallonMove") {
    t.Field("stopDistance", &BallonMove::stopDistance);
    t.Field("currentSpeed", &BallonMove::currentSpeed, 0.0f, ranges::kMaxSpeed);
}

void BallonMove::SetTarget() {
    if (!IndexOnPath()) {
        StopMove();
        NotifyArrival();
        return;
    }
    // Aim at the new point now: a stale aim (the origin, at the start) would count as reached
    // when the balloon happens to stand near it.
    const GameData::PathPoint& p = currentPath.pathPoints[static_cast<size_t>(index)];
    targetPos = Spread(p.position, p.range);
}

void BallonMove::OnAfterFrame() {
    if (!isMove) {
        return;
    }
    const Vec3 position = transform().position();
    if (glm::distance(position, targetPos) <= stopDistance) {
        Arrive();
        return;
    }
    if (!IndexOnPath()) {
        return;
    }
    const GameData::PathPoint& p = currentPath.pathPoints[static_cast<size_t>(index)];
    targetPos = Spread(p.position, p.range);
    const Vec3 to = targetPos - position;
    if (glm::length(to) > 1e-6f) {
        dir = glm::normalize(to);
        transform().Translate(StepAlong(dir));
    }
}

}  // namespace rg::game
