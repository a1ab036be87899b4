/*
 * Turns presses, drags and taps into queued touch 0 events, and lifts a finger already down before
 * the next press, so downs and ups alternate.
 */
#include "app/BotFinger.h"

#include "engine/platform/Input.h"

namespace rg::app {

void BotFinger::Press(const Vec2& position) {
    Release();
    position_ = position;
    down_ = true;
    input_.Queue({InputEvent::Kind::PointerDown, 0, position_});
}

void BotFinger::Move(const Vec2& delta) {
    if (!down_) {
        return;
    }
    position_ += delta;
    input_.Queue({InputEvent::Kind::PointerMove, 0, position_});
}

void BotFinger::Release() {
    if (!down_) {
        return;
    }
    down_ = false;
    // An early lift ends the tap too, or Step would lift a later press.
    tapPending_ = false;
    input_.Queue({InputEvent::Kind::PointerUp, 0, position_});
}

void BotFinger::Tap(const Vec2& position) {
    Press(position);
    tapPending_ = true;
}

void BotFinger::Step() {
    if (tapPending_) {
        Release();
    }
}

}  // namespace rg::app
