/*
 * Tracks the drawable size, refreshed from the window each frame when there is one.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

#include "engine/platform/Window.h"

namespace rg {

Screen::Screen(Window& window) : window_(&window) {
    const auto size = window.drawableSize();
    width_ = size.x;
    height_ = size.y;
}

void Screen::BeginFrame(const Time& /*time*/) {
    if (window_) {
        const auto size = window_->drawableSize();
        SetSize(size.x, size.y);
    }
}

void Screen::SetSize(int width, int height) {
    // At least one pixel each way, so aspect ratios never divide by zero.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

}  // namespace rg
