/*
 * Checks the shapes of the named eases, eases made from a curve, and how both drive a running
 * tween. The first tests call the ease functions directly with a progress value. The others start
 * a tween on the fixture's engine, advance time in steps and compare the value its callback last
 * received.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TweenFixture.h"
#include "engine/tween/Tween.h"

namespace rg {
namespace {

TEST(Ease, NamedEasesStartAtZeroEndAtOneAndHaveTheirShape) {
    struct Case {
        Ease ease;
        float atQuarter;
        float atHalf;
    };
    // The expected values follow from the formulas: InQuad at a quarter is 0.25 x 0.25 = 0.0625,
    // and OutQuad is its mirror image, 1 - 0.75 x 0.75 = 0.4375. The Back eases leave the range 0
    // to 1 on the way.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},
        {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.5f},
        {Ease::InSine, 0.0761205f, 0.2928932f},
        {Ease::OutSine, 0.3826834f, 0.7071068f},
        {Ease::InOutSine, 0.1464466f, 0.5f},
        {Ease::InBack, -0.0641365f, -0.0876975f},
        {Ease::OutBack, 0.8174017f, 1.0876975f},
        {Ease::InOutBack, -0.0996818f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);  // clamped
        EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.atQuarter, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    }
}

TEST(Ease, CurveEaseStretchesItsWholeRangeAndKeepsValuesOutsideZeroToOne) {
    // Keys from t = 2 to t = 6: the tween's progress 0..1 maps onto 2..6.
    const EaseFunction ease(Curve::FromJson(nlohmann::json::parse("[[2, -1], [6, 3]]")));
    EXPECT_TRUE(ease.isCurve());
    EXPECT_NEAR(ease(0.0f), -1.0f, 1e-5f);
    // Progress 0.5 maps to t = 2 + 0.5 x 4 = 4, half way along the line from -1 to 3.
    EXPECT_NEAR(ease(0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(ease(1.0f), 3.0f, 1e-5f);

    // A curve without keys eases linearly instead of pinning the tween at its start.
    const EaseFunction empty{Curve{}};
    EXPECT_FLOAT_EQ(empty(0.3f), 0.3f);
}

using EaseTween = test::TweenTest;

TEST_F(EaseTween, TweenWithoutAnEaseEasesOutQuadratically) {
    float value = -1;
    Tween::Value(engine(), 0.0f, 10.0f, 1.0, [&](float v) { value = v; });
    const struct {
        double runFor;
        float expected;
    } steps[] = {{0.25, 4.375f}, {0.25, 7.5f}, {0.25, 9.375f}, {0.25, 10.0f}};
    // The steps add up: after the third, progress is 0.75 and the value 10 x (1 - 0.25 x 0.25) =
    // 9.375.
    for (const auto& s : steps) {
        Run(s.runFor);
        EXPECT_NEAR(value, s.expected, 1e-3f) << "at " << engine().time().unscaledTime;
    }
}

TEST_F(EaseTween, CurveEaseDrivesATweenBeyondItsEndValue) {
    // A curve rising to 2 at its end: the tween runs twice as far and stops there.
    const Curve overshoot = Curve::FromJson(nlohmann::json::parse("[[0, 0], [1, 2]]"));
    float value = 0;
    const Tween t =
        Tween::Value(engine(), 10.0f, 20.0f, 0.5, [&](float v) { value = v; }).SetEase(overshoot);
    Run(0.25);
    // Half way through, the curve is already at 1, which is the nominal end value; at its end it
    // is at 2, giving 10 + 2 x 10 = 30.
    EXPECT_NEAR(value, 20.0f, 1e-3f);
    Run(0.25);
    EXPECT_NEAR(value, 30.0f, 1e-3f);
    EXPECT_TRUE(t.IsComplete());
}

}  // namespace
}  // namespace rg
