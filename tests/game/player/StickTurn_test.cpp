/*
 * Checks how a stick deflection becomes a turn, first through the stateless response curve, then
 * through steps that carry state from frame to frame. The second test keeps one StickTurn
 * throughout, so each step depends on the ones before it.
 */
#include <gtest/gtest.h>

#include "game/player/StickTurn.h"

namespace rg::game::test {
namespace {

TEST(StickTurnTest, TheDeadZoneTurnsNothingAndTheCurveKeepsSmallDeflectionsFine) {
    struct Case {
        float deflection;
        float response;
    };
    // Half way at 0.575 means a dead zone of 0.15: (0.575 - 0.15) / 0.85 = 0.5, and 0.5 squared is
    // 0.25.
    const Case cases[] = {
        {0.0f, 0.0f},      {StickTurn::kDeadZone, 0.0f},
        {-0.1f, 0.0f},     {0.575f, 0.25f},  // half way past the dead zone: a quarter of the speed
        {-0.575f, -0.25f}, {1.0f, 1.0f},
        {-1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(StickTurn::Response(c.deflection), c.response, 1e-5f) << c.deflection;
    }
}

TEST(StickTurnTest, AStickHeldAtItsEdgeSpeedsUpAndStartsOverOnceLetGo) {
    StickTurn turn;
    const float frame = 1.0f / 60;
    const float first = turn.Step(Vec2(1, 0), frame, 1).x;
    EXPECT_NEAR(first, StickTurn::kPixelsPerSecond * frame, 1e-4f);
    float last = first;
    for (int i = 0; i < 60; ++i) {
        last = turn.Step(Vec2(1, 0), frame, 1).x;
    }
    EXPECT_NEAR(last, first * StickTurn::kSpeedUpFactor, 1e-4f) << "after 1 s at the edge";
    // This step also lets go of the edge, which the next expectation relies on to see the plain
    // speed again.
    EXPECT_LT(turn.Step(Vec2(0.5f, 0), frame, 1).x, first) << "off the edge: no speed-up";
    EXPECT_NEAR(turn.Step(Vec2(1, 0), frame, 2).x, first * 2, 1e-4f)
        << "the speed-up starts over; the sensitivity scales";
}

}  // namespace
}  // namespace rg::game::test
