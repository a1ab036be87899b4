#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "support/EngineFixture.h"

namespace rg::test {
namespace {

class Host : public Component {
  public:
    std::function<void()> onFrame;

  protected:
    void OnFrame() override {
        if (onFrame) {
            onFrame();
        }
    }
};

TimerOptions RealTime() {
    TimerOptions o;
    o.clock = TimeKind::Real;
    return o;
}

TimerOptions OwnedBy(const GameObject& owner) {
    TimerOptions o;
    o.owner = &owner;
    return o;
}

class TimersTest : public EngineTest {
  protected:
    /// Return a callback that records the frame it was called on.
    std::function<void()> Record(std::vector<uint64_t>& frames) {
        return [this, &frames] { frames.push_back(engine().time().frameCount); };
    }
};

TEST_F(TimersTest, FireOnTheFrameTheirTimeHasPassed) {
    // Each timer is made before the first frame; frames last 1/60 s.
    const struct {
        const char* name;
        std::function<Subscription(TimerService&, std::function<void()>)> make;
        std::vector<uint64_t> expected;  // frames it fired on, within 130 frames
    } cases[] = {
        {"one-shot after 1 s", [](auto& t, auto fn) { return t.After(1.0, fn); }, {60}},
        {"one-shot after 0 s fires on the next frame",
         [](auto& t, auto fn) { return t.After(0, fn); },
         {1}},
        {"repeating every 0.5 s, first after one period",
         [](auto& t, auto fn) { return t.Every(0.5, fn); },
         {30, 60, 90, 120}},
        {"after 3 frames", [](auto& t, auto fn) { return t.AfterFrames(3, fn); }, {3}},
        {"after 0 frames still waits one",
         [](auto& t, auto fn) { return t.AfterFrames(0, fn); },
         {1}},
        {"real time", [](auto& t, auto fn) { return t.After(1.0, fn, RealTime()); }, {60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        std::vector<uint64_t> fired;
        c.make(engine().timers(), Record(fired));
        Frames(130);
        EXPECT_EQ(fired, c.expected);
    }
}

TEST_F(TimersTest, TimersMadeInsideAFrameCountFromThatFrame) {
    // Made from a per-frame hook, before the frame's timers advance: no time has passed yet.
    Host& host = engine().CreateObject("host").AddComponent<Host>();
    std::vector<uint64_t> second, nextFrame, nested;
    Frames(10);
    host.onFrame = [&] {
        engine().timers().After(1.0, Record(second));
        engine().timers().AfterFrames(1, Record(nextFrame));
        // Made while a timer fires: counts from this frame too.
        engine().timers().After(0, [&] { engine().timers().AfterFrames(1, Record(nested)); });
        host.onFrame = nullptr;
    };
    Frames(80);
    EXPECT_EQ(nextFrame, (std::vector<uint64_t>{12}));
    EXPECT_EQ(second, (std::vector<uint64_t>{71}));
    EXPECT_EQ(nested, (std::vector<uint64_t>{13}));
}

TEST_F(TimersTest, ScaledTimersFollowTheTimeScaleAndRealOnesDoNot) {
    std::vector<uint64_t> scaled, real;
    engine().timers().After(1.0, Record(scaled));
    engine().timers().After(1.0, Record(real), RealTime());
    engine().SetTimeScale(0);
    Frames(100);
    EXPECT_TRUE(scaled.empty());
    EXPECT_EQ(real, (std::vector<uint64_t>{60}));
    engine().SetTimeScale(2);
    Frames(40);
    EXPECT_EQ(scaled, (std::vector<uint64_t>{130}));
}

TEST_F(TimersTest, RepeatingTimerCatchesUpButNotWithoutBound) {
    int fired = 0;
    engine().timers().Every(0.1, [&] { ++fired; });
    Frames(1, 0.25);
    EXPECT_EQ(fired, 2);
    Frames(1, 0.05);
    EXPECT_EQ(fired, 3);  // 0.30 s: the third period ends
    // A huge real-time stall does not fire a fast timer thousands of times at once.
    int fast = 0;
    engine().timers().Every(
        1e-6, [&] { ++fast; }, RealTime());
    Frames(1, 100.0);
    EXPECT_GT(fast, 0);
    EXPECT_LE(fast, 100);
}

TEST_F(TimersTest, DisposeIsIdempotentAndSafeAfterTheTargetIsGone) {
    int fired = 0;
    Subscription sub = engine().timers().After(0.5, [&] { ++fired; });
    Subscription copy = sub;
    EXPECT_TRUE(sub.active());
    sub.Dispose();
    sub.Dispose();
    copy.Dispose();  // a copy shares the subscription
    EXPECT_FALSE(copy.active());
    Frames(60);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(engine().timers().count(), 0u);

    // Disposed after it fired, and after the engine (and its timers) are gone.
    Subscription done = engine().timers().After(0, [&] { ++fired; });
    Frames(1);
    EXPECT_EQ(fired, 1);
    done.Dispose();
    Subscription late = engine().timers().Every(1, [&] { ++fired; });
    engine_.reset();
    late.Dispose();
    late.Dispose();
    Subscription().Dispose();  // an empty handle
}

TEST_F(TimersTest, TimerWithAnOwnerEndsSilentlyWhenItIsDestroyed) {
    GameObject& owner = engine().CreateObject("owner");
    int fired = 0;
    Subscription sub = engine().timers().Every(
        0.1, [&] { ++fired; }, OwnedBy(owner));
    Frames(12);
    EXPECT_EQ(fired, 2);
    engine().Destroy(owner);
    Frames(30);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(engine().timers().count(), 0u);
    sub.Dispose();  // after its target died
}

TEST_F(TimersTest, TimerDisposedByAnotherInTheSameFrameDoesNotFire) {
    int fired = 0;
    Subscription victim;
    engine().timers().After(0.1, [&] { victim.Dispose(); });
    victim = engine().timers().After(0.1, [&] { ++fired; });
    Frames(10);
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace rg::test
