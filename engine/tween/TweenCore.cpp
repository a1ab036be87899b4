#include "engine/tween/TweenCore.h"

#include <algorithm>

namespace rg {
namespace {
// Frame times are summed in doubles; a tween within this of its end counts as arrived.
constexpr double kEpsilon = 1e-6;
}  // namespace

bool TweenCore::TargetLost() const {
    return target.id().index != UINT32_MAX && !target;
}

void TweenCore::Goto(double localTime) {
    if (!alive()) {
        return;
    }
    if (TargetLost()) {
        Finish(State::Killed);
        return;
    }
    elapsed_ = localTime;
    if (localTime + kEpsilon < delay) {
        return;
    }
    if (state_ == State::Waiting) {
        state_ = State::Playing;
        Begin();
    }
    const double moving = localTime - delay;
    const double length = duration();
    const bool arrived = moving + kEpsilon >= length;
    const float p = arrived ? 1.0f : static_cast<float>(std::max(moving, 0.0) / length);
    Apply(ease(p));
    if (onUpdate) {
        onUpdate();
    }
    if (arrived && state_ == State::Playing) {
        Finish(State::Complete);
    }
}

void TweenCore::Kill(bool complete) {
    if (!alive()) {
        return;
    }
    if (complete) {
        JumpToEnd();
    }
    if (alive()) {
        Finish(State::Killed);
    }
}

void TweenCore::Finish(State state) {
    state_ = state;
    // Callbacks often capture their owner; drop them so a finished tween keeps nothing alive.
    auto completed = std::move(onComplete);
    onComplete = nullptr;
    onUpdate = nullptr;
    if (state == State::Complete && completed) {
        completed();
    }
}

}  // namespace rg
