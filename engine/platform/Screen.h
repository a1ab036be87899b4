#pragma once
// The size of the drawable area in pixels and its safe area. Screen coordinates have their origin
// at the lower-left corner with y up, the same as world-to-screen projection and touch positions.
#include "engine/core/FrameSystem.h"
#include "engine/math/Types.h"

namespace rg {

class Window;

/// A rectangle in pixels: lower-left corner and size.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    /// Return whether a point lies inside (edges included on the lower-left side).
    bool Contains(const Vec2& p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
};

class Screen : public FrameSystem {
  public:
    /// A screen of a fixed size (headless runs), in pixels.
    explicit Screen(int width = 540, int height = 960) : width_(width), height_(height) {}
    /// A screen that follows a window's drawable size every frame.
    explicit Screen(Window& window);

    int order() const override { return -200; }
    void BeginFrame(const Time& time) override;

    /// Width of the drawable area in pixels.
    int width() const { return width_; }
    /// Height of the drawable area in pixels.
    int height() const { return height_; }
    /// Return the area not covered by cut-outs; the whole screen on a desktop.
    PixelRect safeArea() const {
        return safeArea_.width > 0 ? safeArea_ : PixelRect{0, 0, float(width_), float(height_)};
    }
    /// Set the size in pixels (headless runs and tests).
    void SetSize(int width, int height);
    /// Set a safe area smaller than the screen (tests of cut-out handling).
    void SetSafeArea(const PixelRect& area) { safeArea_ = area; }

  private:
    Window* window_ = nullptr;
    int width_;
    int height_;
    PixelRect safeArea_{};
};

}  // namespace rg
