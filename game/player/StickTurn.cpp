/*
 * Turns stick deflection into drag pixels, carrying the time spent at the edge from one Step call
 * to the next.
 */
#include "game/player/StickTurn.h"

#include <algorithm>
#include <cmath>

namespace rg::game {

float StickTurn::Response(float deflection) {
    const float travel = std::abs(deflection);
    if (travel <= kDeadZone) {
        return 0;
    }
    // A deflection of 0.575 is halfway past the dead zone, so it returns 0.25.
    const float past = std::min(1.0f, (travel - kDeadZone) / (1.0f - kDeadZone));
    return std::copysign(past * past, deflection);
}

Vec2 StickTurn::Step(Vec2 stick, float seconds, float sensitivity) {
    const float length = glm::length(stick);
    atEdge_ = length >= kEdge ? atEdge_ + seconds : 0.0f;
    // 0.55 s at the edge gives a ramp of 0.5, a factor of 1.3.
    const float ramp = std::clamp((atEdge_ - kSpeedUpDelay) / kSpeedUpSeconds, 0.0f, 1.0f);
    const float speed = kPixelsPerSecond * (1.0f + (kSpeedUpFactor - 1.0f) * ramp) * sensitivity;
    return Vec2(Response(stick.x), Response(stick.y)) * speed * seconds;
}

}  // namespace rg::game
