/*
 * Times frames with a replaceable clock and draws the result as a text label. OnCreate either
 * claims the shared instance slot or marks this component removed, which turns the later frame
 * callbacks into no-ops. OnFrame gathers frame times and publishes them when a window closes;
 * OnAfterFrame draws the last published figures, so the text holds still between windows.
 */
#include "game/ui/FpsShow.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace rg::game::UI {

RG_REGISTER_COMPONENT(FpsShow, "FpsShow") {
    t.Field("mTargetFps", &FpsShow::mTargetFps, 0, 1000);
    t.Field("mIsShow", &FpsShow::mIsShow);
    t.Field("mIsShowQuality", &FpsShow::mIsShowQuality);
    t.Field("mStyle", &FpsShow::mStyle);
    t.Field("Position", &FpsShow::Position);
}

namespace {

// The label's box, as large as the overlay needs on any screen.
constexpr float kLabelWidth = 1000;
constexpr float kLabelHeight = 500;

}  // namespace

int64_t FpsShow::SteadyTicks() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FpsShow::OnCreate() {
    // Decided before the shared state below is touched, so a duplicate neither takes the slot nor
    // resets the live overlay's rate.
    if (!mIsShow || (mInstance && mInstance.get() != this)) {
        removed_ = true;
        engine().Destroy(gameObject());
        return;
    }
    mInstance = Ref<FpsShow>(this);
    mLastFps = 0;  // a new overlay shows 0.0 until its first full second
    engine().scenes().KeepAcrossLoads(gameObject());
    const Screen* screen = engine().GetSystem<Screen>();
    const float width = screen ? float(screen->width()) : 0;
    const float height = screen ? float(screen->height()) : 0;
    mPosition = {Position.x * width, Position.y * height, kLabelWidth, kLabelHeight};
}

void FpsShow::OnFirstFrame() {
    if (removed_) {
        return;
    }
    engine().scenes().KeepAcrossLoads(gameObject());
    if (mTargetFps > 0) {
        engine().SetTargetFrameRate(mTargetFps);
    }
}

void FpsShow::OnFrame() {
    if (removed_) {
        return;
    }
    const int64_t tick = clock();
    // The first frame has no predecessor, so it adds to mFrameCount but not to the frame times.
    if (lastTick_ >= 0) {
        const double frameMs = double(tick - lastTick_) / 10000.0;
        windowSumMs_ += frameMs;
        windowWorstMs_ = std::max(windowWorstMs_, frameMs);
        ++windowFrames_;
    }
    lastTick_ = tick;

    mFrameCount += 1;
    const int64_t now = TickToMilliSec(tick);
    if (mLastFrameTime == 0) {
        mLastFrameTime = now;
    }
    if (now - mLastFrameTime < 1000) {
        return;
    }
    // The window closes on the first frame at or past 1000 ms, so its real length is the divisor:
    // 45 frames in 1125 ms give 40.
    mLastFps = static_cast<int64_t>(float(mFrameCount) / (float(now - mLastFrameTime) / 1000.0f));
    mFrameCount = 0;
    mLastFrameTime = now;
    meanFrameMs_ = windowFrames_ > 0 ? windowSumMs_ / double(windowFrames_) : 0;
    worstFrameMs_ = windowWorstMs_;
    windowSumMs_ = 0;
    windowWorstMs_ = 0;
    windowFrames_ = 0;
}

void FpsShow::OnAfterFrame() {
    if (removed_) {
        return;
    }
    auto* ui = engine().GetSystem<UiSystem>();
    const Screen* screen = engine().GetSystem<Screen>();
    if (!ui || !screen) {
        return;
    }
    // The label's rectangle is kept from the top-left; the interface draws from the lower-left.
    const PixelRect drawn{mPosition.x, float(screen->height()) - mPosition.y - mPosition.height,
                          mPosition.width, mPosition.height};
    // On a screen 1080 high with Position.y at 0.01, the box starts 10.8 below the upper edge, and
    // its lower edge lands at 1080 - 10.8 - 500 = 569.2.
    ui->Label(drawn, LabelText(), mStyle.fontSize, mStyle.color, TextAlignment::UpperLeft);
}

void FpsShow::OnDestroy() {
    // A duplicate is destroyed too, and must not empty the slot the live overlay holds.
    if (mInstance.get() == this) {
        mInstance = {};
    }
}

std::string FpsShow::LabelText() const {
    return fmt::format("{:.1f} fps  {:.1f} ms avg  {:.1f} ms max", double(mLastFps), meanFrameMs_,
                       worstFrameMs_);
}

}  // namespace rg::game::UI
