/*
 * Checks when routines run and resume, measured in engine frames. The tests start routines on a
 * host component, which runs them up to their first wait, then advance the engine and compare the
 * recorded frame numbers, log lines or step counts. Later tests cover nesting, waiting on another
 * routine, scene loads, and what becomes of a routine whose host is destroyed. Routines write
 * their results through references, so the test locals they refer to must stay alive for as long
 * as the routine can resume.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/EngineFixture.h"

namespace rg::test {
namespace {

// Owns the routines under test, and lets a test run code from inside a frame through a replaceable
// hook.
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

// Records the frame on which each step of a routine ran.
struct Steps {
    std::vector<uint64_t> frames;
    bool ended = false;
};

// Brackets one wait with two frame numbers: the first is taken as the routine starts, the second
// once the inner routine has ended. The factory is taken by value so that it lives in the
// coroutine frame, along with whatever it captured, until the wait is over.
Routine Wait(Steps& steps, std::function<Routine()> wait) {
    steps.frames.push_back(Engine::Current().time().frameCount);
    co_await wait();
    steps.frames.push_back(Engine::Current().time().frameCount);
    steps.ended = true;
}

// Wraps a single wait in a routine of its own, as do the two below, so that different kinds of
// wait fit the one factory type that Wait accepts.
Routine AwaitSeconds(double s) {
    co_await WaitSeconds{s};
}
Routine AwaitRealSeconds(double s) {
    co_await WaitRealSeconds{s};
}
Routine AwaitNextFrame() {
    co_await NextFrame{};
}

class RoutineTest : public EngineTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first, since the next line already uses the engine.
        EngineTest::SetUp();
        host = &engine().CreateObject("host").AddComponent<Host>();
    }
    /// Start a routine that records the frame it began and the frame it resumed after `wait`.
    RoutineHandle Start(Steps& steps, std::function<Routine()> wait) {
        return host->StartRoutine(Wait(steps, std::move(wait)));
    }
    Host* host = nullptr;
};

TEST_F(RoutineTest, StartingRunsAtOnceUpToTheFirstWait) {
    Frames(2);
    Steps s;
    const RoutineHandle h = Start(s, [] { return AwaitNextFrame(); });
    // No frame has run since Start, so this entry was recorded inside the call itself.
    EXPECT_EQ(s.frames, (std::vector<uint64_t>{2}));
    EXPECT_FALSE(h.done());
    // The wait ends on frame 3. The routine then finishes in that same frame and is no longer
    // counted by the engine.
    Frames(1);
    EXPECT_EQ(s.frames, (std::vector<uint64_t>{2, 3}));
    EXPECT_TRUE(h.done());
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(RoutineTest, WaitsEndOnTheFrameTheirTimeHasPassed) {
    // 60 frames of 1/60 s; each case starts after frame 0 (before the first frame).
    const struct {
        const char* name;
        std::function<Routine()> wait;
        uint64_t resumeFrame;
    } cases[] = {
        {"next frame", [] { return AwaitNextFrame(); }, 1},
        {"0 s still waits a frame", [] { return AwaitSeconds(0); }, 1},
        {"negative seconds wait a frame", [] { return AwaitSeconds(-1); }, 1},
        {"1 s of scaled time", [] { return AwaitSeconds(1); }, 60},
        {"half a second", [] { return AwaitSeconds(0.5); }, 30},
        {"1 s of real time", [] { return AwaitRealSeconds(1); }, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Steps s;
        Start(s, c.wait);
        // Longer than the slowest case, which needs 60 frames, so each routine has finished with s
        // before the next pass replaces it.
        Frames(90);
        ASSERT_EQ(s.frames.size(), 2u);
        // Compared as a difference, because the cases share one engine: the second case starts at
        // frame 90, not 0.
        EXPECT_EQ(s.frames[1] - s.frames[0], c.resumeFrame);
    }
}

TEST_F(RoutineTest, WaitsStartedInsideAFrameCountFromThatFrame) {
    // Started from a per-frame hook (before routines resume): next frame is the next frame, and a
    // second of scaled time is sixty frames on, exactly as when started from another routine.
    Frames(5);
    Steps next, second, zero;
    host->onFrame = [&] {
        Start(next, [] { return AwaitNextFrame(); });
        Start(second, [] { return AwaitSeconds(1); });
        Start(zero, [] { return AwaitSeconds(0); });
        // Clears the hook so that the routines are started once. This has to be the last
        // statement, because the assignment destroys the lambda that is running, together with its
        // captures.
        host->onFrame = nullptr;
    };
    Frames(70);
    EXPECT_EQ(next.frames, (std::vector<uint64_t>{6, 7}));
    EXPECT_EQ(zero.frames, (std::vector<uint64_t>{6, 7}));
    // Started on frame 6, so 60 frames of 1/60 s end on frame 66.
    EXPECT_EQ(second.frames, (std::vector<uint64_t>{6, 66}));
}

TEST_F(RoutineTest, ScaledSecondsFollowTimeScaleChanges) {
    Steps scaled, real;
    Start(scaled, [] { return AwaitSeconds(1); });
    Start(real, [] { return AwaitRealSeconds(1); });
    Frames(30);  // 0.5 s
    engine().SetTimeScale(0.5);
    Frames(30);  // 0.25 s of scaled time, 0.5 s real
    ASSERT_TRUE(real.ended) << "real time ignores the time scale";
    EXPECT_EQ(real.frames[1], 60u);
    EXPECT_FALSE(scaled.ended);
    // So far 0.5 s + 0.25 s = 0.75 s of scaled time has passed, leaving 0.25 s to wait.
    engine().SetTimeScale(0);
    Frames(120);
    EXPECT_FALSE(scaled.ended) << "time scale 0 stops scaled waits";
    engine().SetTimeScale(0.5);
    Frames(30);  // the last 0.25 s
    ASSERT_TRUE(scaled.ended);
    // 30 + 30 + 120 + 30 frames: the 120 at scale 0 count as frames but add nothing to the wait.
    EXPECT_EQ(scaled.frames[1], 210u);
}

TEST_F(RoutineTest, ConditionIsTestedOncePerFrameFromTheNextFrame) {
    int tests = 0;
    bool open = true;  // already true: still waits a frame
    Steps s;
    Start(s, [&] {
        // The references are passed as parameters rather than captured: parameters are kept in the
        // coroutine frame, while captures would belong to this temporary lambda, which is gone by
        // the time the routine resumes.
        return [](int& tests, bool& open) -> Routine {
            co_await WaitUntil{[&] {
                ++tests;
                return open;
            }};
        }(tests, open);
    });
    // Starting the wait does not test the condition, even though it is already true.
    EXPECT_EQ(tests, 0);
    Frames(1);
    EXPECT_TRUE(s.ended);
    EXPECT_EQ(tests, 1);

    Steps later;
    open = false;
    tests = 0;
    Start(later, [&] {
        return [](int& tests, bool& open) -> Routine {
            co_await WaitUntil{[&] {
                ++tests;
                return open;
            }};
        }(tests, open);
    });
    Frames(4);
    EXPECT_EQ(tests, 4);
    EXPECT_FALSE(later.ended);
    open = true;
    Frames(3);
    // Four failed tests plus the one that passed; the two frames after that no longer call the
    // condition.
    EXPECT_EQ(tests, 5);
    EXPECT_TRUE(later.ended);
}

Routine WaitForAll(const int& a, const int& b, const int& c, const bool& open, bool& resumed) {
    // Four references: too big for std::function's inline buffer, so the condition is on the
    // heap, and a wait that destroyed it twice would free it twice.
    co_await WaitUntil{[&a, &b, &c, &open] { return open && a + b + c == 3; }};
    resumed = true;
}

TEST_F(RoutineTest, ConditionHeldOnTheHeapIsFreedOnce) {
    // The sum is already 3, so open alone decides when the wait ends.
    const int a = 1, b = 1, c = 1;
    bool open = false, resumed = false;
    const RoutineHandle h = host->StartRoutine(WaitForAll(a, b, c, open, resumed));
    // Lets the condition fail on two frames first, so the stored copy is used repeatedly before it
    // is released.
    Frames(2);
    open = true;
    Frames(1);
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(h.done());
}

Routine Child(std::vector<std::string>& log, double seconds) {
    log.push_back("child begins");
    co_await WaitSeconds{seconds};
    log.push_back("child ends");
}

// The two children cover a timed wait and a zero wait. Since the second one still takes a frame,
// the two resume lines must show different frame numbers.
Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent begins");
    co_await Child(log, 0.5);
    log.push_back("parent resumes at " + std::to_string(Engine::Current().time().frameCount));
    co_await Child(log, 0);
    log.push_back("parent resumes at " + std::to_string(Engine::Current().time().frameCount));
}

// The co_return is what makes this function a coroutine, as it has no wait of its own.
Routine Instant(std::vector<std::string>& log) {
    log.push_back("instant");
    co_return;
}

Routine ParentOfInstant(std::vector<std::string>& log) {
    co_await Instant(log);
    log.push_back("after instant");
}

Routine GrandParent(std::vector<std::string>& log) {
    co_await Parent(log);
    log.push_back("grandparent resumes at " + std::to_string(Engine::Current().time().frameCount));
}

TEST_F(RoutineTest, NestedRoutinesResumeTheirParentOnTheFrameTheyEnd) {
    std::vector<std::string> log;
    const RoutineHandle h = host->StartRoutine(GrandParent(log));
    // Starting the outermost routine runs down through all three levels until the innermost one
    // waits.
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
    Frames(40);
    // The first child's 0.5 s ends on frame 30, where the parent resumes and starts the second
    // child at once. That one waits a single frame, so on frame 31 the child, the parent and the
    // grandparent all finish, from the inside out.
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins", "child ends",
                                             "parent resumes at 30", "child begins", "child ends",
                                             "parent resumes at 31", "grandparent resumes at 31"}));
    EXPECT_TRUE(h.done());
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(RoutineTest, NestedRoutineThatNeverWaitsContinuesAtOnce) {
    std::vector<std::string> log;
    const RoutineHandle h = host->StartRoutine(ParentOfInstant(log));
    // Both lines are there without a frame having run: awaiting a routine that has already
    // finished does not suspend its parent.
    EXPECT_EQ(log, (std::vector<std::string>{"instant", "after instant"}));
    EXPECT_TRUE(h.done());
}

// The second step exposes a waiter that is advanced twice in one frame: it would record the same
// number twice instead of two successive ones.
Routine WaitOther(RoutineHandle other, Steps& steps) {
    co_await WaitRoutine{other};
    steps.frames.push_back(Engine::Current().time().frameCount);
    co_await NextFrame{};
    steps.frames.push_back(Engine::Current().time().frameCount);
}

TEST_F(RoutineTest, WaitingOnAnotherRoutineResumesOnceItEnds) {
    // Whether the waiter was started before or after the routine it waits on, it resumes on the
    // frame that routine ends, and still advances at most one step per frame.
    for (bool waiterFirst : {true, false}) {
        SCOPED_TRACE(waiterFirst ? "waiter started first" : "waiter started second");
        // Both passes expect frames 30 and 31, so each needs a frame count that starts again from
        // 0, and a host created in the restarted engine.
        Restart();
        host = &engine().CreateObject("host").AddComponent<Host>();
        Steps waiter;
        if (waiterFirst) {
            // A routine whose end the waiter awaits, started through a forwarding routine.
            auto target = std::make_shared<RoutineHandle>();
            // The waiter starts before its target exists, so the handle travels in a shared box
            // that is filled just afterwards. The NextFrame at the top is needed because
            // StartRoutine runs the body at once, when the box still holds an empty handle; by the
            // next frame it holds the real one.
            host->StartRoutine([](std::shared_ptr<RoutineHandle> t, Steps& w) -> Routine {
                co_await NextFrame{};
                co_await WaitRoutine{*t};
                w.frames.push_back(Engine::Current().time().frameCount);
                co_await NextFrame{};
                w.frames.push_back(Engine::Current().time().frameCount);
            }(target, waiter));
            *target = host->StartRoutine(AwaitSeconds(0.5));
        } else {
            const RoutineHandle target = host->StartRoutine(AwaitSeconds(0.5));
            host->StartRoutine(WaitOther(target, waiter));
        }
        Frames(40);
        // The target's 0.5 s ends on frame 30, and the step after it comes one frame later.
        EXPECT_EQ(waiter.frames, (std::vector<uint64_t>{30, 31}));
    }
    // An ended (or never started) routine is waited on not at all.
    Steps s;
    host->StartRoutine(WaitOther(RoutineHandle{}, s));
    // The first step ran inside StartRoutine; the second is held back by its NextFrame, and no
    // frame has run yet.
    EXPECT_EQ(s.frames.size(), 1u);
}

TEST_F(RoutineTest, RoutineEndsWithItsDestroyedHost) {
    // The routine's locals are destroyed with it, so a guard object tells when its frame went.
    auto alive = std::make_shared<int>(0);
    // The shared pointer is moved into the routine's parameter below, which leaves the coroutine
    // frame as its sole owner. The weak pointer therefore expires when that frame is destroyed.
    std::weak_ptr<int> watch = alive;
    int steps = 0;
    const RoutineHandle h =
        host->StartRoutine([](std::shared_ptr<int> keep, int& steps) -> Routine {
            (void)keep;
            for (;;) {
                ++steps;
                co_await NextFrame{};
            }
        }(std::move(alive), steps));
    Frames(3);
    // One step on starting, plus one for each of the three frames.
    EXPECT_EQ(steps, 4);
    engine().Destroy(host->gameObject());
    // Destroy does not end the routine on the spot; it gets one more step in the coming frame.
    EXPECT_FALSE(h.done());
    Frames(1);
    EXPECT_EQ(steps, 5) << "the host lives to the end of the frame";
    EXPECT_TRUE(h.done());
    EXPECT_TRUE(watch.expired()) << "the routine's frame was freed";
    Frames(3);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(RoutineTest, DestroyingTheHostFromInsideItsRoutineIsSafe) {
    int after = 0;
    host->StartRoutine([](Host& h, int& after) -> Routine {
        co_await NextFrame{};
        // The routine goes on running after this call and reaches its next wait. The host then
        // goes at the end of the frame and takes the suspended routine with it, so the increment
        // below is not reached.
        Engine::Current().Destroy(h.gameObject());
        co_await NextFrame{};
        ++after;
    }(*host, after));
    Frames(5);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(RoutineTest, SceneLoadWaitEndsWhenTheLoadIsDone) {
    // The loader names its object after the scene, so finding "Level" at the end shows both that
    // the loader ran and which scene the object went into.
    engine().scenes().SetLoader([](Scene& scene) { Engine::Current().CreateObject(scene.name()); });
    Steps s;
    auto load = engine().scenes().LoadAdditiveAsync("Level");
    // The load is captured by value and then handed on as a parameter, so the coroutine frame
    // holds its own shared pointer while it waits.
    Start(s, [load] {
        return [](std::shared_ptr<SceneLoad> l) -> Routine { co_await WaitLoad(l); }(load);
    });
    Frames(1);
    EXPECT_TRUE(load->done);
    EXPECT_TRUE(s.ended);
    // The load finishes during frame 1 and the waiting routine resumes in that same frame, not one
    // later.
    EXPECT_EQ(s.frames[1], 1u);
    ASSERT_NE(load->scene, nullptr);
    EXPECT_EQ(engine().Find("Level")->scene().name(), "Level");
}

}  // namespace
}  // namespace rg::test
