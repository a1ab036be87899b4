/*
 * Tests shakes at two levels: tweens driven frame by frame through an engine, and the bare list of
 * offsets from MakeShakeOffsets, which needs only a Random. The tween tests run past the shake's
 * duration and compare the result with the pose it began from. The offset tests check count,
 * length and direction straight from the list.
 */
#include "engine/tween/ShakeTween.h"

#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"
#include "engine/tween/Tween.h"

namespace rg {
namespace {

using ShakeTest = test::TweenTest;

TEST_F(ShakeTest, ShakesStayWithinStrengthAndReturnToTheirStart) {
    struct Case {
        const char* name;
        ShakeSettings settings;
    };
    const Case cases[] = {
        {"screen jitter",
         {.duration = 0.1, .strength = {0.03f, 0.03f, 0}, .randomiseEveryAxis = true}},
        {"directional",
         {.duration = 1, .strength = {2, 1, 0.5f}, .randomness = 30, .fadeOut = false}},
        {"no randomness", {.duration = 0.5, .strength = {1, 1, 1}, .randomness = 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Away from zero on all axes, so a shake that wrote bare offsets instead of start plus
        // offset would break the bounds below.
        const Vec3 start(3, -2, 7);
        Vec3 value = start;
        std::vector<Vec3> written;
        const Tween t = Tween::Shake(
            engine(), [&] { return value; },
            [&](const Vec3& v) {
                value = v;
                written.push_back(v);
            },
            c.settings);
        Run(c.settings.duration + 0.05);
        ASSERT_TRUE(t.IsComplete());
        EXPECT_EQ(value, start);
        bool moved = false;
        for (const Vec3& v : written) {
            const Vec3 offset = glm::abs(v - start);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_LE(offset[axis], c.settings.strength[axis] + 1e-5f);
            }
            // A tween that only ever wrote the start would pass the bounds and the final
            // comparison, so at least one write has to differ.
            moved = moved || offset != Vec3(0);
        }
        EXPECT_TRUE(moved);
    }
}

TEST(ShakeOffsets, FollowTheirSettings) {
    Random random(7);
    // Vibrato is shakes per second (at least two), the last offset is zero, a fade shrinks them.
    const auto faded =
        MakeShakeOffsets({.duration = 1, .strength = Vec3(1), .vibrato = 10}, random);
    // One second at 10 shakes per second gives 10 offsets, plus the closing zero.
    ASSERT_EQ(faded.size(), 11u);
    EXPECT_EQ(faded.back(), Vec3(0));
    EXPECT_NEAR(glm::length(faded[0]), 1.0f, 1e-4f);
    // Halfway through the 10 shakes the fade has halved the length: 1 - 5/10 = 0.5.
    EXPECT_NEAR(glm::length(faded[5]), 0.5f, 1e-4f);
    // 0.1 s at 10 per second is a single shake, raised to the minimum of two; the closing zero
    // makes three.
    EXPECT_EQ(MakeShakeOffsets({.duration = 0.1, .vibrato = 10}, random).size(), 3u);

    // Without randomness every shake goes straight back past the start.
    const auto line = MakeShakeOffsets(
        {.duration = 0.5, .strength = Vec3(1), .randomness = 0, .fadeOut = false}, random);
    // Opposite offsets of equal length sum to zero. The last entry is left out because it is the
    // zero that ends the shake, not a swing.
    for (size_t i = 1; i + 1 < line.size(); ++i) {
        EXPECT_NEAR(glm::length(line[i] + line[i - 1]), 0.0f, 1e-4f);
    }

    // The same seed shakes the same way.
    Random a(42);
    Random b(42);
    EXPECT_EQ(MakeShakeOffsets({}, a), MakeShakeOffsets({}, b));
}

TEST_F(ShakeTest, RotationShakeRestartedMidwayEndsAtItsOwnStart) {
    GameObject& camera = engine().CreateObject("Camera");
    const Quat rest = QuatFromEuler({5, 20, 0});
    camera.transform().SetLocalRotation(rest);
    const ShakeSettings settings{.duration = 1, .strength = Vec3(0.3f), .randomiseEveryAxis = true};
    Tween shake = Tween::ShakeRotation(engine(), camera.transform(), settings);
    Run(0.3);
    EXPECT_GT(test::Degrees(camera.transform().localRotation(), rest), 1e-4f);
    // Restarting from a shaken pose: the new shake returns to that pose, as a restart would.
    shake.Kill();
    // Read after the kill and before the new shake, since this pose, not rest, is what the second
    // shake has to come back to.
    const Quat shaken = camera.transform().localRotation();
    shake = Tween::ShakeRotation(engine(), camera.transform(), settings);
    Run(1.05);
    EXPECT_TRUE(shake.IsComplete());
    EXPECT_LT(test::Degrees(camera.transform().localRotation(), shaken), 1e-3f);
}

}  // namespace
}  // namespace rg
