#pragma once
// Touch 0 of the input system as a program moves it: presses, drags, releases and taps, queued
// the way the platform queues a real finger's events.
#include "engine/math/Types.h"

namespace rg {
class Input;
}  // namespace rg

namespace rg::app {

class BotFinger {
  public:
    /// Drive touch 0 of `input`.
    explicit BotFinger(Input& input) : input_(input) {}

    /// Put the finger down at `position` (pixels, origin lower-left); a finger already down is
    /// lifted first.
    void Press(const Vec2& position);
    /// Drag the finger by `delta` pixels (ignored while it is up).
    void Move(const Vec2& delta);
    /// Lift the finger where it is (ignored while it is up).
    void Release();
    /// Press at `position` now and lift there on the next call of Step.
    void Tap(const Vec2& position);
    /// Call once a frame before the input is read: finishes a tap begun in the previous frame.
    void Step();

    /// Return whether the finger is down.
    bool down() const { return down_; }
    /// Return whether a tap is waiting for its release.
    bool tapping() const { return tapPending_; }
    /// Return the finger's position in pixels.
    Vec2 position() const { return position_; }

  private:
    Input& input_;
    Vec2 position_{0, 0};
    bool down_ = false;
    bool tapPending_ = false;
};

}  // namespace rg::app
