/*
 * Tests the life of a tween: made through a Tween factory, shaped by chained setters, advanced by
 * the engine's frames, then ended by completion, a kill or the loss of its target. Tests that need
 * no transform watch plain local variables, which the callbacks capture by reference. Times are
 * picked so that Run stops at points where the expected value can be worked out by hand, mostly
 * with linear easing. Many tests drop the returned handle, as a tween keeps running without it.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"

namespace rg {
namespace {

using TweenBasics = test::TweenTest;

TEST_F(TweenBasics, DelayedToTweenStartsFromWhereTheTargetMovedDuringTheDelay) {
    GameObject& box = engine().CreateObject("Box");
    const Tween t =
        Tween::Move(engine(), box.transform(), {10, 0, 0}, 1.0).SetDelay(0.5).SetEase(Ease::Linear);
    Run(0.3);
    EXPECT_EQ(box.transform().position(), Vec3(0, 0, 0));  // still waiting
    EXPECT_TRUE(t.IsPlaying());
    box.transform().SetPosition({6, 0, 0});
    // One second has now passed since the tween was made. A start read at creation, x = 0, would
    // give 5 here instead of 8.
    Run(0.7);  // 0.5 s delay, then half way from 6 to 10
    EXPECT_NEAR(box.transform().position().x, 8.0f, 1e-3f);
    Run(0.5);
    EXPECT_NEAR(box.transform().position().x, 10.0f, 1e-5f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TweenBasics, KillStopsWhereItIsOrJumpsToTheEndCompleting) {
    struct Case {
        bool complete;
        float expectedValue;
        int expectedCompletions;
    };
    // Both kills come halfway through a linear 0 to 10. A plain kill leaves the value at 5 and
    // never calls OnComplete; a completing kill writes 10 and calls it once.
    for (const Case c : {Case{false, 5.0f, 0}, Case{true, 10.0f, 1}}) {
        SCOPED_TRACE(c.complete);
        float value = 0;
        int completions = 0;
        const Tween t = Tween::Value(engine(), 0.0f, 10.0f, 1.0, [&](float v) { value = v; })
                            .SetEase(Ease::Linear)
                            .OnComplete([&] { ++completions; });
        Run(0.5);
        t.Kill(c.complete);
        t.Kill(c.complete);  // a second kill does nothing
        // Long enough to pass the tween's natural end, so a tween that survived its kill would
        // show up as a changed value or an extra completion.
        Run(1.0);
        EXPECT_NEAR(value, c.expectedValue, 1e-4f);
        EXPECT_EQ(completions, c.expectedCompletions);
        EXPECT_FALSE(t.IsPlaying());
        EXPECT_EQ(t.IsComplete(), c.complete);
    }
    // Ended tweens must leave the system as well as stop writing, whichever way they were killed.
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenBasics, CompletingKillOfAWaitingToTweenReadsItsStartAndArrives) {
    GameObject& box = engine().CreateObject("Box");
    box.transform().SetLocalScale({2, 2, 2});
    // Only 0.1 s of the 3 s delay passes before the kill, so the tween has never written a scale
    // when it is told to finish.
    const Tween t = Tween::Scale(engine(), box.transform(), 0.5f, 1.0).SetDelay(3);
    Run(0.1);
    t.Kill(true);
    EXPECT_EQ(box.transform().localScale(), Vec3(0.5f));
    EXPECT_TRUE(t.IsComplete());
}

// A default-made handle refers to no tween, so callers may keep one as a member and kill it
// without first checking whether it was ever set.
TEST_F(TweenBasics, EmptyHandleIsNotPlayingAndIgnoresKills) {
    const Tween none;
    none.Kill(true);
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_FALSE(none.IsComplete());
    EXPECT_FALSE(none.valid());
}

TEST_F(TweenBasics, TweenOfADestroyedObjectStopsSilently) {
    GameObject& box = engine().CreateObject("Box");
    bool completed = false;
    int updates = 0;
    const Tween t = Tween::Move(engine(), box.transform(), {5, 0, 0}, 1.0)
                        .OnUpdate([&] { ++updates; })
                        .OnComplete([&] { completed = true; });
    Run(0.2);
    engine().Destroy(box);
    Run(0.01);  // the object goes at the end of this frame
    // Taken only after the frame in which the object goes, because the tween may still update
    // during that frame. From here on the count must stand still.
    const int updatesBefore = updates;
    Run(2.0);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_FALSE(completed);
    EXPECT_EQ(updates, updatesBefore);

    // A value tween bound explicitly to an object behaves the same.
    GameObject& owner = engine().CreateObject("Owner");
    float value = 0;
    // A value tween knows only its callback, so SetTarget is what ties its life to the object.
    // Without it the tween would go on writing after owner is destroyed.
    const Tween bound =
        Tween::Value(engine(), 0.0f, 1.0f, 1.0, [&](float v) { value = v; }).SetTarget(&owner);
    Run(0.1);
    engine().Destroy(owner);
    Run(0.01);
    const float before = value;
    Run(1.0);
    EXPECT_EQ(value, before);
    EXPECT_FALSE(bound.IsComplete());
}

TEST_F(TweenBasics, RealTimeTweensMoveUnderTimeScaleZeroScaledOnesDoNot) {
    float scaled = 0;
    float real = 0;
    // No clock is set here, so this tween follows the engine's scaled time, which is the default.
    Tween::Value(engine(), 0.0f, 1.0f, 1.0, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    const Tween r = Tween::Value(engine(), 0.0f, 1.0f, 1.0, [&](float v) { real = v; })
                        .SetEase(Ease::Linear)
                        .SetClock(TimeKind::Real);
    engine().SetTimeScale(0);
    Run(0.5);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(real, 0.5f, 1e-4f);

    // Half speed: the scaled tween covers half the real time.
    engine().SetTimeScale(0.5);
    // The scaled tween gains 0.5 s x 0.5 = 0.25 s and had gained nothing before. The real one adds
    // 0.5 s to its earlier 0.5 s and reaches its full second.
    Run(0.5);
    EXPECT_NEAR(scaled, 0.25f, 1e-4f);
    EXPECT_TRUE(r.IsComplete());
}

TEST_F(TweenBasics, CounterWritesWholeNumbersEndingOnItsEnd) {
    // 0.35 s is not a whole number of frames of 1/60 s: the last frame passes the end.
    std::vector<int> written;
    Tween::Counter(engine(), 3, 250, 0.35, [&](int v) { written.push_back(v); });
    Frames(30);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), 250);
    // Neighbours may be equal, since two frames can round to the same whole number; only a step
    // down fails.
    for (size_t i = 1; i < written.size(); ++i) {
        EXPECT_GE(written[i], written[i - 1]);  // the default ease never runs backwards
    }
}

TEST_F(TweenBasics, RotationTurnsTheShortestWay) {
    GameObject& head = engine().CreateObject("Head");
    head.transform().SetEulerAngles({0, 350, 0});
    const Quat end = QuatFromEuler({0, 10, 0});
    Tween::Rotate(engine(), head.transform(), end, 1.0).SetEase(Ease::Linear);
    // From 350 to 10 degrees is 20 degrees through zero, so the halfway turn is 0. Going the long
    // way round would be at 180 here.
    Run(0.5);
    EXPECT_LT(test::Degrees(head.transform().rotation(), QuatFromEuler({0, 0, 0})), 0.1f);
    Run(0.5);
    EXPECT_LT(test::Degrees(head.transform().rotation(), end), 0.01f);
}

TEST_F(TweenBasics, TransformTweensReachTheirEnds) {
    GameObject& parent = engine().CreateObject("Parent");
    parent.transform().SetPosition({0, 10, 0});
    GameObject& child = engine().CreateObject("Child", &parent.transform());
    Transform& t = child.transform();
    const Quat localTurn = QuatFromEuler({0, 90, 0});

    // Three tweens run on one transform at once, each writing its own property. The run below
    // lasts as long as the longest, 0.3 s, so the shorter ones must also hold their ends after
    // finishing.
    Tween::MoveLocal(engine(), t, {1, 2, 3}, 0.2);
    Tween::RotateLocal(engine(), t, localTurn, 0.3);
    Tween::Scale(engine(), t, {2, 3, 4}, 0.1);
    Run(0.3);
    EXPECT_EQ(t.localPosition(), Vec3(1, 2, 3));
    // The parent is neither turned nor scaled, so the world position is just its own plus the
    // local one: 10 + 2 = 12 in y.
    EXPECT_EQ(t.position(), Vec3(1, 12, 3));
    EXPECT_LT(test::Degrees(t.localRotation(), localTurn), 0.01f);
    EXPECT_EQ(t.localScale(), Vec3(2, 3, 4));

    Tween::Move(engine(), t, {5, 5, 5}, 0.1);
    Run(0.1);
    EXPECT_EQ(t.position(), Vec3(5, 5, 5));
    // Aims at world y = 1 and must leave x and z at 5. Taken as a local height it would end at 11.
    Tween::MoveY(engine(), t, 1.0f, 0.1);
    Run(0.1);
    EXPECT_EQ(t.position(), Vec3(5, 1, 5));
}

TEST_F(TweenBasics, SetterFormsTweenPropertiesAndFadeKeepsTheColour) {
    Vec2 anchored{0, 0};
    float fieldOfView = 60;
    Color picture{0.2f, 0.4f, 0.6f, 0.0f};
    Tween::To<Vec2>(
        engine(), [&] { return anchored; }, [&](const Vec2& v) { anchored = v; }, Vec2(1000, -5),
        0.15);
    Tween::To<float>(
        engine(), [&] { return fieldOfView; }, [&](const float& v) { fieldOfView = v; }, 40.0f,
        0.1);
    // Fade has to read the colour afresh on each write and replace only its alpha. Blending from a
    // colour stored at the start would undo the change to red made below.
    Tween::Fade(
        engine(), [&] { return picture; }, [&](const Color& c) { picture = c; }, 0.2f, 0.3);
    Run(0.05);
    picture.r = 1;  // a colour change during the fade is kept
    Run(0.25);
    EXPECT_EQ(anchored, Vec2(1000, -5));
    EXPECT_EQ(fieldOfView, 40.0f);
    EXPECT_EQ(picture, (Color{1.0f, 0.4f, 0.6f, 0.2f}));
}

TEST_F(TweenBasics, TweenMadeInACallbackFirstAdvancesInTheNextFrame) {
    // Outside the tween's range of 0 to 1, so even a first write of 0 would be noticed.
    float second = -1;
    Tween::Value(engine(), 0.0f, 1.0f, 0.01, [](float) {}).OnComplete([&] {
        Tween::Value(engine(), 0.0f, 1.0f, 1.0, [&](float v) { second = v; }).SetEase(Ease::Linear);
    });
    Run(0.01);
    EXPECT_EQ(second, -1.0f);  // made, not yet advanced
    Run(0.01);
    // One 10 ms frame of a one-second linear tween: 0.01 / 1.0.
    EXPECT_NEAR(second, 0.01f, 1e-5f);
}

TEST_F(TweenBasics, KillAllStopsEveryTweenEvenFromACallback) {
    int completions = 0;
    for (int i = 0; i < 3; ++i) {
        Tween::Value(engine(), 0.0f, 1.0f, 1.0, [](float) {}).OnComplete([&] { ++completions; });
    }
    // A callback that clears everything while the system is advancing.
    Tween::Value(engine(), 0.0f, 1.0f, 0.01, [](float) {}).OnUpdate([&] { tweens().KillAll(); });
    Run(0.1);
    EXPECT_EQ(tweens().count(), 0u);
    // The three long tweens are killed without completing; a KillAll that finished them would
    // count 3.
    EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace rg
