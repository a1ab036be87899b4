#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "support/EngineFixture.h"
#include "tests/engine/core/HookLog.h"

namespace rg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A frame system that marks its steps in the same log as the components' hooks.
class MarkerSystem : public FrameSystem {
  public:
    explicit MarkerSystem(HookLog& log) : log_(&log) {}
    void BeginFrame(const Time&) override { log_->push_back("system:BeginFrame"); }
    void PhysicsStep(double) override { log_->push_back("system:PhysicsStep"); }
    void Advance(const Time&) override { log_->push_back("system:Advance"); }
    void Render(const Time&) override { log_->push_back("system:Render"); }
    void EndFrame(const Time&) override { log_->push_back("system:EndFrame"); }

  private:
    HookLog* log_;
};

// Waits before it logs, so starting it writes nothing and the first line appears in the next
// frame's routine step. It never ends by itself.
Routine LogEveryFrame(HookLog& log) {
    for (;;) {
        co_await NextFrame{};
        log.push_back("routine");
    }
}

class FrameLoopTest : public EngineTest {
  protected:
    // The object's name is also the prefix of its log lines, which is what LinesOf filters on.
    Recorder& Make(const std::string& name, Transform* parent = nullptr) {
        return engine().CreateObject(name, parent).AddComponent<Recorder>(log, name);
    }
    /// Return the lines of `log` that start with `prefix`.
    HookLog LinesOf(const std::string& prefix) const {
        HookLog out;
        // rfind with start position 0 can match only at the beginning, so this is a starts-with
        // test.
        std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        return out;
    }
    size_t IndexOf(const std::string& line) const {
        // Gives log.size() when the line is absent, so a missing line compares as later than the
        // ones present.
        return static_cast<size_t>(std::find(log.begin(), log.end(), line) - log.begin());
    }
    HookLog log;
};

TEST_F(FrameLoopTest, OneFrameRunsItsStepsInOrder) {
    engine().AddSystem(std::make_unique<MarkerSystem>(log));
    Recorder& a = Make("a");
    Recorder& b = Make("b");
    Make("c", &b.transform());
    a.StartRoutine(LogEveryFrame(log));
    // The interval equals the frame time used below, so the timer is due exactly once in that
    // frame.
    engine().timers().Every(0.02, [this] { log.push_back("timer"); });
    // Destroys b in the middle of the frame, before b's own frame hook has run. The expected list
    // shows that b and its child c still finish the frame, and are then disabled and destroyed
    // before EndFrame.
    a.onFrame = [&] { engine().Destroy(b.gameObject()); };
    EXPECT_THAT(
        log, ElementsAre("a:Create", "a:Enable", "b:Create", "b:Enable", "c:Create", "c:Enable"));
    log.clear();

    Frames(1, 0.02);  // exactly one physics step

    EXPECT_THAT(
        log,
        ElementsAreArray<std::string>({
            "system:BeginFrame", "a:FirstFrame",  "b:FirstFrame",   "c:FirstFrame",
            "a:PhysicsStep",     "b:PhysicsStep", "c:PhysicsStep",  "system:PhysicsStep",
            "a:Frame",           "b:Frame",       "c:Frame",  // b is destroyed only at frame end
            "routine",           "timer",         "system:Advance", "a:AfterFrame",
            "b:AfterFrame",      "c:AfterFrame",  "system:Render",  "c:Disable",
            "c:Destroy",         "b:Disable",     "b:Destroy",  // children first
            "system:EndFrame",
        }));
}

TEST_F(FrameLoopTest, ComponentCreatedDuringAFrameStartsInTheNextOne) {
    // Made in the middle of per-frame hooks and in the middle of a physics step: neither runs
    // any more hooks that frame, and each runs its first-frame hook before its first step.
    Recorder& host = Make("host");
    // Lets the host get its own first frame over with before the hooks that create objects are
    // set.
    Frames(1);
    host.onFrame = [&] {
        Make("late");
        host.onFrame = nullptr;
    };
    // The hook clears itself because the frame below has two physics steps; otherwise the second
    // step would make another bullet.
    host.onPhysicsStep = [&] {
        Make("bullet");
        host.onPhysicsStep = nullptr;
    };
    log.clear();
    Frames(1, 0.04);  // two physics steps: the bullet is made in the first
    EXPECT_THAT(LinesOf("late"), ElementsAre("late:Create", "late:Enable"));
    EXPECT_THAT(LinesOf("bullet"), ElementsAre("bullet:Create", "bullet:Enable"));

    log.clear();
    // One physics step long, so each newcomer shows exactly one line per hook.
    Frames(1, 0.02);
    EXPECT_THAT(LinesOf("late"), ElementsAre("late:FirstFrame", "late:PhysicsStep", "late:Frame",
                                             "late:AfterFrame"));
    EXPECT_THAT(LinesOf("bullet"), ElementsAre("bullet:FirstFrame", "bullet:PhysicsStep",
                                               "bullet:Frame", "bullet:AfterFrame"));
    // Both first-frame hooks run before anyone's physics step of that frame.
    EXPECT_LT(IndexOf("bullet:FirstFrame"), IndexOf("host:PhysicsStep"));
}

// Steps only some hooks; the engine learns which and stops calling the others.
class FrameOnly : public Component {
  public:
    FrameOnly(HookLog& log, std::string name) : log_(&log), name_(std::move(name)) {}

  protected:
    void OnFrame() override { log_->push_back(name_ + ":Frame"); }
    // Shared with InheritsFrame, which logs its extra hook through it.
    void Write(const char* hook) { log_->push_back(name_ + ":" + hook); }

  private:
    HookLog* log_;
    std::string name_;
};

// Inherits its frame step from its base and adds an after-frame step.
class InheritsFrame : public FrameOnly {
  public:
    using FrameOnly::FrameOnly;

  protected:
    void OnAfterFrame() override { Write("AfterFrame"); }
};

// Recorders a and d have all the hooks, b has only the frame hook, and c has an inherited frame
// hook plus an after-frame hook. Whatever the engine learns about missing hooks must leave c's
// inherited one in place and keep the order a, b, c, d within each step.
TEST_F(FrameLoopTest, StepsSkipOnlyTheHooksAComponentLacksAndKeepCreationOrder) {
    Recorder& a = Make("a");
    engine().CreateObject("b").AddComponent<FrameOnly>(log, "b");
    engine().CreateObject("c").AddComponent<InheritsFrame>(log, "c");
    Make("d");
    const HookLog steps{"a:PhysicsStep", "d:PhysicsStep", "a:Frame",      "b:Frame",     "c:Frame",
                        "d:Frame",       "a:AfterFrame",  "c:AfterFrame", "d:AfterFrame"};
    // Uses up the first-frame hooks, whose lines are not in the expected steps.
    Frames(1, 0.02);
    // The same every frame, also once the engine has dropped the hooks nobody overrides.
    for (int frame = 0; frame < 3; ++frame) {
        log.clear();
        Frames(1, 0.02);
        EXPECT_EQ(log, steps) << "frame " << frame;
    }

    // A destroyed component leaves the steps; one made after it (which may reuse its slot) comes
    // last.
    engine().Destroy(a.gameObject());
    // The destruction is carried out at the end of this frame, so e is made after a's place has
    // been freed.
    Frames(1, 0.02);
    Make("e");
    // Takes e past its first frame before the log is cleared.
    Frames(1, 0.02);
    log.clear();
    Frames(1, 0.02);
    EXPECT_THAT(log, ElementsAreArray<std::string>({"d:PhysicsStep", "e:PhysicsStep", "b:Frame",
                                                    "c:Frame", "d:Frame", "e:Frame", "c:AfterFrame",
                                                    "d:AfterFrame", "e:AfterFrame"}));
}

// Registered types: the engine reads from their declarations which steps they lack. One that
// overrides its frame step where the engine cannot name it (privately), one that takes no step,
// and a type derived from that one without registering itself that adds a frame step.
class PrivateFrame : public Component {
    RG_COMPONENT(PrivateFrame)
  public:
    HookLog* log = nullptr;

  private:
    void OnFrame() override { log->push_back("private:Frame"); }
};
RG_REGISTER_COMPONENT(PrivateFrame, "FrameLoopTestPrivateFrame") {}

class NoSteps : public Component {
    RG_COMPONENT(NoSteps)
  public:
    HookLog* log = nullptr;
};
RG_REGISTER_COMPONENT(NoSteps, "FrameLoopTestNoSteps") {}

class StepsBelowNoSteps : public NoSteps {
  protected:
    void OnAfterFrame() override { log->push_back("below:AfterFrame"); }
};

TEST_F(FrameLoopTest, RegisteredTypesRunExactlyTheStepsTheyOverride) {
    EXPECT_EQ(engine().CreateObject("none").AddComponent<NoSteps>().stepsNotOverridden(), 7);
    auto& hidden = engine().CreateObject("private").AddComponent<PrivateFrame>();
    hidden.log = &log;
    auto& below = engine().CreateObject("below").AddComponent<StepsBelowNoSteps>();
    below.log = &log;
    EXPECT_EQ(below.stepsNotOverridden(), 0);  // unknown: its own steps are not NoSteps'
    Frames(2, 0.02);
    EXPECT_THAT(
        log, ElementsAre("private:Frame", "below:AfterFrame", "private:Frame", "below:AfterFrame"));
}

TEST_F(FrameLoopTest, FirstFrameRunsOnceAndBeforeAnyPhysicsStep) {
    Recorder& r = Make("r");
    Frames(3, 0.02);
    // Switching off and on again must not bring the first-frame hook back.
    r.SetEnabled(false);
    Frames(1, 0.02);
    r.SetEnabled(true);
    Frames(1, 0.02);
    const HookLog lines = LinesOf("r:");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "r:FirstFrame"), 1);
    // Index 2, because Create and Enable take places 0 and 1.
    EXPECT_EQ(lines[2], "r:FirstFrame");  // after Create and Enable
    EXPECT_EQ(lines[3], "r:PhysicsStep");
    // Three frames before the pause, none during it and one after.
    EXPECT_EQ(r.frames, 4);  // no step while disabled
}

TEST_F(FrameLoopTest, InactiveObjectsAndDisabledComponentsRunNoHooks) {
    GameObject& parent = engine().CreateObject("parent");
    parent.SetActive(false);
    Recorder& child = Make("child", &parent.transform());
    Frames(2, 0.02);
    EXPECT_TRUE(log.empty()) << "an object inactive in the hierarchy is not even created";

    parent.SetActive(true);
    // Activating the parent runs the held-back hooks at once, without waiting for a frame.
    EXPECT_THAT(log, ElementsAre("child:Create", "child:Enable"));
    Frames(1, 0.02);
    parent.SetActive(false);
    Frames(1, 0.02);
    EXPECT_EQ(child.frames, 1);
    // Nothing follows Disable, although a whole frame ran after it.
    EXPECT_EQ(log.back(), "child:Disable");
}

// One run of equal frames. Where neither cap applies, the expected steps are frames * frameTime *
// timeScale / stepLength, for example 60 * (1/60) * 0.1 / 0.02 = 5.
struct StepCase {
    const char* name;
    double timeScale;
    double stepLength;  // seconds
    double frameTime;   // seconds of real time per frame
    int frames;
    int expectedSteps;
};

TEST_F(FrameLoopTest, PhysicsStepCountFollowsScaledTime) {
    // Worked cases: a 1 s frame counts as 1/3 s, which would be 16 steps of 0.02 s, but at most 8
    // run. With 0.001 s steps a 60 Hz frame also wants 16 and gets 8, so ten frames give 80. Step
    // lengths of 0 and 1e-5 give no steps, which keeps a frame from looping without end.
    const StepCase cases[] = {
        {"scale 1: 1 s of 60 Hz frames", 1.0, 0.02, 1.0 / 60, 60, 50},
        {"scale 0.1: a tenth as many", 0.1, 0.02, 1.0 / 60, 60, 5},
        {"scale 0: none, and the frame returns", 0.0, 0.02, 1.0 / 60, 60, 0},
        {"scale 2: twice as many", 2.0, 0.02, 1.0 / 60, 60, 100},
        {"step length 0: time stands still", 1.0, 0.0, 1.0 / 60, 60, 0},
        {"step length at the guard", 1.0, 1e-5, 1.0 / 60, 10, 0},
        {"a long frame counts for 1/3 s and is capped at 8 steps", 1.0, 0.02, 1.0, 1, 8},
        {"tiny steps are capped every frame", 1.0, 0.001, 1.0 / 60, 10, 80},
        {"a stall is dropped, not owed", 1.0, 0.02, 5.0, 3, 24},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine per case, so that leftover time, scale and step length do not carry over.
        Restart();
        Recorder& r = Make("r");
        engine().SetTimeScale(c.timeScale);
        engine().SetStepLength(c.stepLength);
        Frames(c.frames, c.frameTime);
        EXPECT_EQ(r.physicsSteps, c.expectedSteps);
        // Frame hooks run once per frame, however many physics steps it had, even none.
        EXPECT_EQ(r.frames, c.frames);
    }
}

TEST_F(FrameLoopTest, DroppedTimeIsNotRunLater) {
    Recorder& r = Make("r");
    Frames(1, 2.0);
    ASSERT_EQ(r.physicsSteps, 8);
    Frames(1, 1.0 / 60);
    // One 60 Hz frame is 0.0167 s, less than a 0.02 s step. Had the remainder of the capped 1/3 s
    // been kept (about 0.0133 s), the sum would reach 0.03 s and a ninth step would run here
    // already.
    EXPECT_EQ(r.physicsSteps, 8);
    Frames(1, 1.0 / 60);
    // Two such frames make 0.0333 s, enough for one step.
    EXPECT_EQ(r.physicsSteps, 9);
}

TEST_F(FrameLoopTest, FrameTimeIsScaledCappedAndReadsTheStepInsidePhysics) {
    Recorder& r = Make("r");
    // The cap comes before the scale: 2 s at scale 0.5 is cut to 1/3 s and then halved to 1/6 s.
    // Scaling first would give 1 s, cut to 1/3 s.
    const struct {
        double scale, real, scaled;
    } cases[] = {
        {1.0, 1.0 / 60, 1.0 / 60}, {0.5, 0.1, 0.05},
        {0.0, 0.1, 0.0},           {1.0, 2.0, 1.0 / 3},  // a stall counts for at most 1/3 s
        {0.5, 2.0, 1.0 / 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " x " << c.real);
        engine().SetTimeScale(c.scale);
        // The clocks run on from case to case, so only their growth is compared.
        const double before = engine().time().time;
        const double realBefore = engine().time().unscaledTime;
        Frames(1, c.real);
        EXPECT_DOUBLE_EQ(engine().time().deltaTime, c.scaled);
        // Unscaled time is neither scaled nor capped.
        EXPECT_DOUBLE_EQ(engine().time().unscaledDeltaTime, c.real);
        EXPECT_NEAR(engine().time().time - before, c.scaled, 1e-12);
        EXPECT_NEAR(engine().time().unscaledTime - realBefore, c.real, 1e-12);
    }
    // Recorder reads Delta() inside its physics hook, where it gives the step length and not the
    // frame's delta.
    EXPECT_DOUBLE_EQ(r.lastStepDelta, 0.02);
}

TEST_F(FrameLoopTest, TimeScaleAndStepLengthAreIndependentAndClamped) {
    engine().SetTimeScale(0.25);
    // Slowing time leaves the step length alone; fewer steps run instead of shorter ones.
    EXPECT_DOUBLE_EQ(engine().stepLength(), 0.02);
    engine().SetTimeScale(-3);
    EXPECT_EQ(engine().timeScale(), 0.0);
    engine().SetStepLength(-1);
    EXPECT_EQ(engine().stepLength(), 0.0);
    engine().SetTimeScale(std::nan(""));
    EXPECT_EQ(engine().timeScale(), 0.0);
    Frames(3, -1.0);  // a negative frame time counts as none, and so does NaN
    Frames(1, std::nan(""));
    EXPECT_EQ(engine().time().unscaledTime, 0.0);
    // Three frames plus one: frames without any time are still counted.
    EXPECT_EQ(engine().time().frameCount, 4u);
}

}  // namespace
}  // namespace rg::test
