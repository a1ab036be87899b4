/*
 * Checks timed effects by stepping the engine frame by frame: first a timer that calls back with
 * elapsed and frame time, then a camera shake with its screen jitter. The timer tests record the
 * calls they receive and compare counts and times. The shake tests build the full player rig and
 * take the largest value seen over a run of frames, since a single frame may catch the motion near
 * zero. Later checks wait for the effect to settle.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Rotation.h"
#include "engine/platform/Haptics.h"
#include "game/core/Comfort.h"
#include "game/effects/CameraShake.h"
#include "game/effects/LerpTools.h"
#include "game/player/RigFixture.h"

namespace rg::test {
namespace {

using game::LerpTools;

class LerpToolsTest : public EngineTest {
  protected:
    struct Call {
        float elapsed;
        float frameTime;
    };
    LerpTools& Spawn(float seconds) {
        // The callback holds the fixture by pointer and appends to calls_, so a test reads its
        // results there after running frames.
        return LerpTools::Spawn(seconds, [this](float e, float dt) { calls_.push_back({e, dt}); });
    }
    std::vector<Call> calls_;
};

TEST_F(LerpToolsTest, CallsEveryFrameUpToAndIncludingTheLastThenGoes) {
    // 1/64 is exact in binary, so three steps add up to the duration without rounding and the
    // third frame is the last. The two extra frames would expose a further call.
    constexpr double kStep = 1.0 / 64.0;
    Ref<LerpTools> tools(&Spawn(3 * kStep));
    Frames(5, kStep);
    ASSERT_EQ(calls_.size(), 3u);
    EXPECT_FLOAT_EQ(calls_[0].elapsed, kStep);
    EXPECT_FLOAT_EQ(calls_[2].elapsed, 3 * kStep);
    EXPECT_FLOAT_EQ(calls_[2].frameTime, kStep);
    EXPECT_FALSE(tools) << "its object is destroyed";
}

TEST_F(LerpToolsTest, ZeroDurationCallsOnceOnItsFirstFrame) {
    Spawn(0);
    EXPECT_TRUE(calls_.empty()) << "nothing before the first frame";
    Frames(3);
    EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(LerpToolsTest, StandsStillAtTimeScaleZero) {
    Spawn(0.1f);
    engine().SetTimeScale(0);
    Frames(30);
    // Calls may still come while time stands still, so only their elapsed time is checked and not
    // their number.
    for (const Call& c : calls_) {
        EXPECT_EQ(c.elapsed, 0);
    }
    engine().SetTimeScale(1);
    // Ten frames at 60 per second are about 0.167 s, enough to pass the 0.1 s duration once time
    // runs again.
    Frames(10);
    EXPECT_GE(calls_.back().elapsed, 0.1f);
}

TEST_F(LerpToolsTest, DisposeIsIdempotentAndSafeOnceGone) {
    LerpTools& tools = Spawn(1);
    Ref<LerpTools> handle(&tools);
    Frames(1);
    tools.Dispose();
    tools.Dispose();
    Frames(3);
    EXPECT_EQ(calls_.size(), 1u) << "no calls after an early dispose";
    EXPECT_FALSE(handle);
    LerpTools::Dispose(handle);  // its object is gone
    EXPECT_FALSE(handle);
}

TEST_F(LerpToolsTest, CallbackMayDisposeItsOwnTimer) {
    Ref<LerpTools> handle;
    int calls = 0;
    // The lambda captures handle by reference because it is assigned only after Spawn returns.
    // That works since no call comes before the first frame.
    handle = Ref<LerpTools>(&LerpTools::Spawn(1, [&](float, float) {
        ++calls;
        LerpTools::Dispose(handle);
    }));
    Frames(4);
    EXPECT_EQ(calls, 1);
}

class CameraShakeTest : public RigTest {
  protected:
    void SetUp() override {
        // The base set-up must run first: MakeRig loads the player template through the resources
        // and links it registers.
        RigTest::SetUp();
        shake_ = MakeRig().cameraShake.get();
    }
    game::CameraShake* shake_ = nullptr;
};

TEST_F(CameraShakeTest, ShakeTurnsTheCameraAndComesBackWithAMediumPulse) {
    // Starts away from the origin so that the reset to zero made by Shake can be seen.
    shake_->transform().SetLocalPosition(Vec3(1, 2, 3));
    shake_->Shake(0.3f);
    EXPECT_EQ(shake_->transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(Haptics::Of(engine()).counts().medium, 1);
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        largest = std::max(largest, AngleBetween(shake_->transform().localRotation(), Quat()));
    }
    EXPECT_GT(largest, 0.01f);
    // Three axes at 0.3 each combine to about 0.52, just under this limit.
    EXPECT_LT(largest, 0.6f) << "within the strength on each axis";
    Seconds(1);
    EXPECT_LT(AngleBetween(shake_->transform().localRotation(), Quat()), 1e-3f);
}

TEST_F(CameraShakeTest, ReducedFlashingMakesTheShakeAndTheJitterSmaller) {
    game::Comfort& comfort = engine().AddSystem(std::make_unique<game::Comfort>());
    struct Largest {
        float turn = 0, jitter = 0;
    };
    // Waits 1.5 s after sampling so that the second measurement starts from a camera at rest and
    // not from the tail of the first.
    auto measure = [&](bool reduced) {
        comfort.reduceFlashing = reduced;
        Largest out;
        shake_->Shake(2.0f);
        shake_->EffectShake();
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            out.turn =
                std::max(out.turn, AngleBetween(shake_->transform().localRotation(), Quat()));
            out.jitter = std::max(out.jitter, std::abs(shake_->material->GetFloat("_offsetX")));
        }
        Seconds(1.5);
        return out;
    };
    const Largest full = measure(false);
    const Largest calm = measure(true);
    EXPECT_GT(calm.turn, 0.0f);
    EXPECT_LT(calm.turn, full.turn * 0.5f);
    EXPECT_GT(calm.jitter, 0.0f);
    EXPECT_LE(calm.jitter,
              game::CameraShake::kJitterStrength * game::Comfort::kReducedShake + 1e-5f);
    EXPECT_LT(calm.jitter, full.jitter);
}

TEST_F(CameraShakeTest, SecondShakeRestartsTheFirst) {
    shake_->Shake(0.3f);
    Seconds(0.8);
    shake_->Shake(0.3f);
    // This is 1.3 s after the first shake began, so a tween still playing can only be due to the
    // second one.
    Seconds(0.5);
    EXPECT_TRUE(shake_->tweener.IsPlaying()) << "runs its own full second";
}

TEST_F(CameraShakeTest, JitterEnablesThePassOnlyWhileItRuns) {
    game::CameraEffect& pass = *shake_->cameraEffect.get();
    EXPECT_FALSE(pass.enabled());
    shake_->EffectShake();
    EXPECT_TRUE(pass.enabled());
    float largest = 0;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        largest = std::max(largest, std::abs(shake_->material->GetFloat("_offsetX")));
    }
    EXPECT_GT(largest, 0.0f);
    EXPECT_LE(largest, 0.03f + 1e-5f);
    shake_->EffectShake();  // restarts: stays enabled until the new jitter ends
    // Seconds rounds to whole frames: 0.08 gives 5 and the later 0.1 gives 6. The pass must
    // therefore still be on 5 frames after the restart and off by 11.
    Seconds(0.08);
    EXPECT_TRUE(pass.enabled());
    Seconds(0.1);
    EXPECT_FALSE(pass.enabled());
}

}  // namespace
}  // namespace rg::test
