// The bot's hand: no movement before a reaction, movement times of Fitts's law's shape, a top
// turn speed, and end points off their goal in proportion to the movement.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/BotSkill.h"
#include "app/MotorModel.h"

namespace rg::test {
namespace {

using app::BotProfile;
using app::BotSkill;
using app::MotorModel;

constexpr double kFrame = 1.0 / 60;

// One aim of the hand at a still goal `distance` degrees to the side, from a fresh key seen at
// time 0, frame by frame until the view rests on the goal (or 5 s pass).
struct Aim {
    double reaction = -1;      // seconds until the view first moved
    double settled = -1;       // seconds until it first rested within half the width
    float firstEndError = -1;  // degrees off the goal where the first movement ended
    float fastest = 0;         // degrees per second, the quickest frame
};

Aim AimOnce(MotorModel& hand, uint64_t key, float distance, float width) {
    Aim aim;
    const Vec2 goal(0, distance);
    Vec2 view(0);
    bool moving = false;
    for (int frame = 0; frame < 300; ++frame) {
        const double now = frame * kFrame;
        const Vec2 next = hand.Aim(key, goal, Vec2(0), width, 0, view, now, kFrame);
        const float step = glm::length(next - view);
        aim.fastest = std::max(aim.fastest, static_cast<float>(step / kFrame));
        if (step > 0 && aim.reaction < 0) {
            aim.reaction = now;
        }
        if (aim.reaction >= 0 && step > 0) {
            moving = true;
        } else if (moving && aim.firstEndError < 0) {
            aim.firstEndError = glm::length(view - goal);  // the hand paused: a movement ended
        }
        view = next;
        if (hand.onTarget()) {
            aim.settled = now;
            break;
        }
    }
    return aim;
}

struct Means {
    double reaction = 0, settled = 0;
    float endError = 0, fastest = 0, quickestReaction = 1e9;
};

Means MeanOf(BotProfile profile, float distance, float width, int trials = 200) {
    MotorModel hand(BotSkill::Of(profile), 7);
    Means m;
    for (int i = 0; i < trials; ++i) {
        const Aim a = AimOnce(hand, static_cast<uint64_t>(i + 1), distance, width);
        EXPECT_GE(a.settled, 0) << "the hand came to rest on the goal";
        m.reaction += a.reaction / trials;
        m.settled += a.settled / trials;
        m.endError += a.firstEndError / trials;
        m.fastest = std::max(m.fastest, a.fastest);
        m.quickestReaction = std::min(m.quickestReaction, static_cast<float>(a.reaction));
    }
    return m;
}

TEST(MotorModelTest, WaitsAReactionAndNeverTurnsFasterThanItsTopSpeed) {
    for (const BotProfile profile : {BotProfile::Novice, BotProfile::Casual, BotProfile::Expert}) {
        const BotSkill skill = BotSkill::Of(profile);
        SCOPED_TRACE(skill.reactionMean);
        const Means m = MeanOf(profile, 40, 2);
        EXPECT_NEAR(m.reaction, skill.reactionMean, 0.02);
        EXPECT_GE(m.quickestReaction, 0.5 * skill.reactionMean - kFrame);
        EXPECT_LE(m.fastest, skill.topTurnSpeed * 1.01f);
    }
}

TEST(MotorModelTest, MovementTimeGrowsWithDistanceAndShrinksWithWidth) {
    struct Case {
        float distance, width;
    };
    const Case order[] = {{3, 3}, {10, 3}, {30, 3}, {30, 1}};
    double before = 0;
    for (const Case& c : order) {
        SCOPED_TRACE(testing::Message() << c.distance << " degrees, " << c.width << " wide");
        const Means m = MeanOf(BotProfile::Casual, c.distance, c.width);
        EXPECT_GT(m.settled - m.reaction, before);
        before = m.settled - m.reaction;
    }
    const Means expert = MeanOf(BotProfile::Expert, 30, 3);
    const Means novice = MeanOf(BotProfile::Novice, 30, 3);
    EXPECT_LT(expert.settled, novice.settled);
}

TEST(MotorModelTest, AMovementEndsOffItsGoalInProportionToItsLength) {
    const float shortError = MeanOf(BotProfile::Casual, 8, 0.3f).endError;
    const float longError = MeanOf(BotProfile::Casual, 32, 0.3f).endError;
    EXPECT_GT(shortError, 0) << "even a short movement misses a little";
    EXPECT_NEAR(longError / shortError, 4.0f, 1.0f);
}

}  // namespace
}  // namespace rg::test
