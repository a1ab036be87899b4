#pragma once
// The first game controller SDL's game-controller layer knows of, read as events: each frame its
// axes and buttons are compared with the frame before and every change becomes an InputEvent
// (PadAxis, PadButton), so a real pad, SDL's virtual one and a replay all reach the game the same
// way. Plugging a pad in or out is noticed between frames; a pad that goes lets go of everything.
#include <SDL_gamecontroller.h>

#include <array>
#include <vector>

#include "engine/platform/Input.h"

namespace rg {

class GamePad {
  public:
    /// Start SDL's game-controller subsystem (a failure leaves the pad silent, with one line).
    GamePad();
    ~GamePad();
    GamePad(const GamePad&) = delete;
    GamePad& operator=(const GamePad&) = delete;

    /// Append the changes since the last call to `out`.
    void Poll(std::vector<InputEvent>& out);
    bool connected() const { return controller_ != nullptr; }

  private:
    void Open();
    void LetGo(std::vector<InputEvent>& out);

    bool started_ = false;
    SDL_GameController* controller_ = nullptr;
    std::array<float, SDL_CONTROLLER_AXIS_MAX> axes_{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons_{};
};

/// Return the pad axis's value as SDL reports it, scaled: sticks -1..1, triggers 0..1.
float PadAxisValue(Sint16 raw);

}  // namespace rg
