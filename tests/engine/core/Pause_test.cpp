// A paused engine: the clock, physics, tweens, timers, routines and game hooks stand still, and
// resuming carries on exactly as if the pause had never been.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace rg::test {
namespace {

// Counts its own frame hooks. The flag decides whether the hook also runs during a pause, so one
// class serves as both the paused game object and the control that must keep running.
class Counter : public Component {
  public:
    explicit Counter(bool whilePaused) : whilePaused_(whilePaused) {}
    int frames = 0;

  protected:
    void OnFrame() override { ++frames; }
    bool RunsWhilePaused() const override { return whilePaused_; }

  private:
    bool whilePaused_;
};

// Endless on purpose: n goes up once per resumed frame and not on the start itself, so it counts
// the frames on which routines advanced.
Routine CountFrames(int& n) {
    for (;;) {
        co_await NextFrame{};
        ++n;
    }
}

// Everything a pause must hold, built on one engine.
struct World {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineSettings{.seed = 1});
    Rigidbody* body = nullptr;
    float tweened = 0;
    int timerFired = 0;
    int routineSteps = 0;
    Counter* game = nullptr;
    Counter* control = nullptr;

    // The tween and timer callbacks hold this, and the routine holds a reference to routineSteps,
    // so a World must stay at one address while its engine runs.
    World() {
        engine->AddSystem(std::make_unique<PhysicsWorld>());
        engine->AddSystem(std::make_unique<TweenSystem>());
        GameObject& box = engine->CreateObject("Box");
        box.transform().SetPosition(Vec3(0, 10, 0));
        box.AddComponent<BoxCollider>().SetSize(Vec3(0.5f));
        body = &box.AddComponent<Rigidbody>();
        engine->SetTimeScale(0.5);  // slow motion: the pause must hold scaled time too
        // The 90 unpaused frames of a run make 1.5 s of real time, or 0.75 s at half speed, so
        // this 2 s tween is still under way when the results are compared.
        Tween::Value(*engine, 0.0f, 1.0f, 2.0, [this](float v) { tweened = v; });
        engine->timers().Every(0.1, [this] { ++timerFired; });
        game = &box.AddComponent<Counter>(false);
        control = &box.AddComponent<Counter>(true);
        // Hosted by the counter that stops during a pause, not by control.
        game->StartRoutine(CountFrames(routineSteps));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Frame(1.0 / 60.0);
        }
    }
};

// The end state is copied out by value, because the World it came from is gone once RunWorld
// returns.
struct Final {
    Vec3 position{0};
    double time = 0;
    float tweened = 0;
    int fired = 0, steps = 0, hooks = 0;
};

// Run 30 frames, optionally a 200-frame pause (checking that nothing moves), then 60 frames.
Final RunWorld(bool withPause) {
    // Each run builds its own engine with the same seed and scene, so the pause is the one
    // difference between them.
    World w;
    w.Frames(30);
    if (withPause) {
        const float height = w.body->transform().position().y;
        const double time = w.engine->time().time;
        const double realTime = w.engine->time().unscaledTime;
        const float tweened = w.tweened;
        const int fired = w.timerFired, steps = w.routineSteps, hooks = w.game->frames;
        const int controlHooks = w.control->frames;
        EXPECT_LT(height, 10.0f);  // it was falling
        // Together with the height check this proves that things were moving before the pause;
        // otherwise the freeze checks could pass on a world that never started.
        EXPECT_GT(tweened, 0.0f);

        w.engine->SetPaused(true);
        w.Frames(200);
        EXPECT_TRUE(w.engine->time().paused);
        EXPECT_FLOAT_EQ(w.body->transform().position().y, height);
        EXPECT_EQ(w.engine->time().time, time);
        // Unscaled time is held as well, so a pause is more than a time scale of 0.
        EXPECT_EQ(w.engine->time().unscaledTime, realTime);
        EXPECT_EQ(w.tweened, tweened);
        EXPECT_EQ(w.timerFired, fired);
        EXPECT_EQ(w.routineSteps, steps);
        EXPECT_EQ(w.game->frames, hooks);
        EXPECT_EQ(w.control->frames, controlHooks + 200);  // the pause control still listens
        w.engine->SetPaused(false);
    }
    w.Frames(60);
    return {w.body->transform().position(),
            w.engine->time().time,
            w.tweened,
            w.timerFired,
            w.routineSteps,
            w.game->frames};
}

TEST(PauseTest, APauseFreezesTheGameAndResumesExactlyWhereItStood) {
    const Final straight = RunWorld(false);
    const Final paused = RunWorld(true);
    // Compared exactly, with no tolerance: the 200 paused frames may not leave even a rounding
    // difference behind.
    EXPECT_EQ(paused.position, straight.position);
    EXPECT_EQ(paused.time, straight.time);
    EXPECT_EQ(paused.tweened, straight.tweened);
    EXPECT_EQ(paused.fired, straight.fired);
    EXPECT_EQ(paused.steps, straight.steps);
    EXPECT_EQ(paused.hooks, straight.hooks);
    // Guards the timer comparison above, which would also pass if neither run had fired at all.
    EXPECT_GT(straight.fired, 0);
}

}  // namespace
}  // namespace rg::test
