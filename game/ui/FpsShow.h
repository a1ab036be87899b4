#pragma once
// The frame-rate overlay: a label over everything with the frames per second measured on the wall
// clock over one-second windows (slow motion does not change it), and beside it the mean and worst
// frame time of that window. One overlay lives for the whole run; a second one removes itself.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Record.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"
#include "engine/platform/Screen.h"

namespace rg::game::UI {

/// How the overlay's label looks.
struct FpsTextStyle {
    float fontSize = 24;  ///< pixels
    Color color{1, 1, 0.4f, 1};
    static void Describe(RecordBuilder<FpsTextStyle>& r) {
        r.Field("fontSize", &FpsTextStyle::fontSize).Field("color", &FpsTextStyle::color);
    }
};

class FpsShow : public Component {
    RG_COMPONENT(FpsShow)
  public:
    /// Wall-clock ticks of 100 ns to whole milliseconds.
    static int64_t TickToMilliSec(int64_t tick) { return tick / 10000; }
    /// Return the live overlay, or null.
    static FpsShow* Instance() { return mInstance.get(); }
    /// Return the last measured rate (shared by every overlay).
    static int64_t LastFps() { return mLastFps; }

    /// Frame rate to ask the application for; 0 or less asks for nothing.
    int mTargetFps = 0;
    /// Whether the overlay is wanted; when false it removes itself.
    bool mIsShow = true;
    /// Kept with the overlay's data; nothing reads it.
    bool mIsShowQuality = false;
    FpsTextStyle mStyle;
    /// Where the label's upper-left corner goes, as fractions of the screen's width and height
    /// measured from the top-left corner.
    Vec2 Position{0.02f, 0.01f};
    /// The wall clock in ticks of 100 ns (replaceable so a test can drive it).
    std::function<int64_t()> clock = SteadyTicks;

    /// Return the label's text: the rate with one decimal place, then the frame times.
    std::string LabelText() const;
    /// Return the label's rectangle in pixels, from the top-left as the position is given.
    const PixelRect& labelRect() const { return mPosition; }
    /// Mean and worst frame time of the last full window, in milliseconds.
    double meanFrameMs() const { return meanFrameMs_; }
    double worstFrameMs() const { return worstFrameMs_; }

    static int64_t SteadyTicks();

  protected:
    // The overlay measures the wall clock, so it goes on while the game is paused.
    bool RunsWhilePaused() const override { return true; }
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnDestroy() override;

  private:
    inline static Ref<FpsShow> mInstance;
    inline static int64_t mLastFps = 0;

    PixelRect mPosition;
    int64_t mFrameCount = 0;
    int64_t mLastFrameTime = 0;  // ms; 0: the window has not started

    bool removed_ = false;    // switched off or a duplicate: does nothing until it is gone
    int64_t lastTick_ = -1;   // the previous frame's tick, for frame times
    double windowSumMs_ = 0;  // frame times of the current window
    double windowWorstMs_ = 0;
    int64_t windowFrames_ = 0;
    double meanFrameMs_ = 0;
    double worstFrameMs_ = 0;
};

}  // namespace rg::game::UI
