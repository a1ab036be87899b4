/*
 * Tests the frame-rate overlay and the key that toggles it, on an engine whose interface is
 * headless. Each test makes an overlay with its fields preset, runs frames, with the overlay's
 * clock replaced where time matters, and then reads the measured rate, the label text or the
 * number of labels asked for. The overlay keeps one shared instance, so the order of creation
 * matters: the first one shown stays and a later one removes itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/FpsShow.h"
#include "game/ui/FpsShowSwitch.h"
#include "support/EngineFixture.h"

namespace rg::game::UI {
namespace {

// Reads, after every other after-frame hook of the frame, how many labels were asked for.
class LabelProbe : public Component {
  public:
    size_t labels = 0;

  protected:
    // The count is copied during the frame, at its end, when the overlays have already asked for
    // their labels.
    void OnAfterFrame() override { labels = engine().GetSystem<UiSystem>()->labelCount(); }
};

// The overlay on the headless interface, with a wall clock the test moves by hand.
class FpsShowTest : public rg::test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().scenes().CreateScene("Start");
        engine().AddSystem(std::make_unique<Screen>(1080, 1920));
        input = &engine().AddSystem(std::make_unique<Input>());
        ui = &engine().AddSystem(std::make_unique<UiSystem>());
        resources = &engine().AddSystem(std::make_unique<Resources>());
    }
    // Made after the overlays it watches, so its after-frame hook runs last.
    size_t LabelsLastFrame() {
        // The first call creates the probe and runs one extra frame to fill it. Later calls run no
        // frame and return the count of the last frame that ran.
        if (!probe) {
            probe = &engine().CreateObject("Probe").AddComponent<LabelProbe>();
            Frames(1);
        }
        return probe->labels;
    }

    // The construction scope is held until the return, so the creation hook runs with both fields
    // in place. An overlay that is switched off or a duplicate may be gone after the next frame,
    // so its reference should not be used then.
    FpsShow& MakeOverlay(bool show = true, int targetFps = 0) {
        // Fields are set before the creation hook runs, as a template would.
        auto scope = engine().BeginConstruction();
        GameObject& object = engine().CreateObject("Overlay");
        FpsShow& overlay = object.AddComponent<FpsShow>();
        overlay.mIsShow = show;
        overlay.mTargetFps = targetFps;
        return overlay;
    }
    // Run one frame with the wall clock at `ms` milliseconds.
    void FrameAt(FpsShow& overlay, double ms) {
        // The clock counts 10,000 ticks to the millisecond. The time is captured by value, so
        // every reading within the frame gives the same tick.
        overlay.clock = [ms] { return static_cast<int64_t>(ms * 10000.0); };
        Frames(1);
    }

    LabelProbe* probe = nullptr;
    Input* input = nullptr;
    UiSystem* ui = nullptr;
    Resources* resources = nullptr;
};

TEST_F(FpsShowTest, RateIsFramesOverTheWallClockWindow) {
    FpsShow& overlay = MakeOverlay();
    // 15,009,999 ticks are just under 1501 ms; the part of a millisecond is cut off, not rounded.
    EXPECT_EQ(FpsShow::TickToMilliSec(15'009'999), 1500);
    FrameAt(overlay, 5000);
    EXPECT_EQ(overlay.LabelText().substr(0, 8), "0.0 fps ") << "nothing measured yet";
    // 44 frames 20 ms apart, then one long frame: 45 frames in 1500 ms.
    for (int i = 1; i < 44; ++i) {
        // The last of these 43 frames is at 5860 ms, so the window is 860 ms old and no rate is
        // published.
        FrameAt(overlay, 5000 + 20.0 * i);
    }
    EXPECT_EQ(FpsShow::LastFps(), 0) << "the window is not a second old yet";
    // This frame comes 640 ms after the one at 5860 and closes the window. The opening frame, the
    // 43 and this one make 45 frames in 1500 ms, which is 30 fps, while the mean is taken over the
    // 44 gaps between them: about 34.1 ms.
    FrameAt(overlay, 6500);
    EXPECT_EQ(FpsShow::LastFps(), 30);
    EXPECT_NEAR(overlay.meanFrameMs(), 1500.0 / 44.0, 1e-9);
    EXPECT_DOUBLE_EQ(overlay.worstFrameMs(), 640.0);
    EXPECT_EQ(overlay.LabelText(), "30.0 fps  34.1 ms avg  640.0 ms max");

    // The next window starts at the frame that closed the last one.
    for (int i = 1; i <= 60; ++i) {
        // The last frame falls at 7500 ms, so a window of exactly 1000 ms is enough to close. The
        // frame at 6500 was counted in the old window, which leaves 60 here.
        FrameAt(overlay, 6500 + 1000.0 * i / 60.0);
    }
    EXPECT_EQ(FpsShow::LastFps(), 60);
    EXPECT_EQ(overlay.LabelText().substr(0, 9), "60.0 fps ");
    EXPECT_EQ(LabelsLastFrame(), 1u) << "drawn over everything each frame";
}

TEST_F(FpsShowTest, LabelSitsAtItsScreenFraction) {
    FpsShow& overlay = MakeOverlay();
    // On the 1080 by 1920 screen the corner is at 21.6 and 19.2; the size does not scale with the
    // screen.
    const PixelRect& rect = overlay.labelRect();
    EXPECT_FLOAT_EQ(rect.x, 0.02f * 1080);
    EXPECT_FLOAT_EQ(rect.y, 0.01f * 1920);
    EXPECT_FLOAT_EQ(rect.width, 1000);
    EXPECT_FLOAT_EQ(rect.height, 500);
}

TEST_F(FpsShowTest, OneOverlayLivesAcrossSceneLoads) {
    Scene& level = engine().scenes().CreateScene("Level01");
    // The overlay is made while the level is active, so finding it in "Start" shows that it moved
    // itself.
    engine().scenes().SetActiveScene(level);
    FpsShow& first = MakeOverlay();
    EXPECT_EQ(FpsShow::Instance(), &first);
    EXPECT_EQ(first.gameObject().scene().name(), "Start") << "kept in the scene that stays";
    FpsShow& second = MakeOverlay();
    // The duplicate is still there until a frame has run.
    Frames(1);
    EXPECT_EQ(FpsShow::Instance(), &first);
    EXPECT_EQ(engine().FindAll<FpsShow>().size(), 1u) << "the duplicate removed itself";

    engine().scenes().Unload(level);
    Frames(2);
    ASSERT_EQ(FpsShow::Instance(), &first);
    EXPECT_EQ(LabelsLastFrame(), 1u);
    (void)second;
}

TEST_F(FpsShowTest, SwitchedOffDrawsNothingAndAsksNoRate) {
    MakeOverlay(false, 30);
    Frames(2);
    EXPECT_EQ(FpsShow::Instance(), nullptr);
    EXPECT_EQ(LabelsLastFrame(), 0u);
    // The hidden overlay carried a target of 30, and the engine's rate is still 60.
    EXPECT_DOUBLE_EQ(engine().targetFrameRate(), 60);

    MakeOverlay(true, 30);
    Frames(1);
    EXPECT_DOUBLE_EQ(engine().targetFrameRate(), 30);
}

TEST_F(FpsShowTest, F3TogglesTheShippedOverlay) {
    FpsShowSwitch& toggle = engine().CreateObject("FpsShowSwitch").AddComponent<FpsShowSwitch>();
    Frames(1);
    EXPECT_FALSE(toggle.shown());
    input->Queue({InputEvent::Kind::KeyDown, 0, {}, Key::F3});
    Frames(2);
    ASSERT_TRUE(toggle.shown());
    EXPECT_EQ(LabelsLastFrame(), 1u);
    input->Queue({InputEvent::Kind::KeyDown, 0, {}, Key::F3});
    Frames(2);
    EXPECT_FALSE(toggle.shown());
    EXPECT_EQ(LabelsLastFrame(), 0u);
    // Two calls in a row must still leave a single overlay.
    toggle.Show();
    toggle.Show();
    Frames(1);
    EXPECT_EQ(engine().FindAll<FpsShow>().size(), 1u);
}

}  // namespace
}  // namespace rg::game::UI
