#pragma once
// SDL's virtual game controller, for scripted runs: attached on construction, its axes and
// buttons set by SDL's names ("rightx", "righttrigger", "a", "start", ...), and read back by the
// input system exactly as a real pad is. Its rumbles are counted. Detached on destruction.
#include <SDL_gamecontroller.h>

namespace rg {

class VirtualPad {
  public:
    /// Attach the pad; throws std::runtime_error with SDL's reason when it cannot.
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    /// Set the axis to `value`: sticks -1..1, triggers 0..1.
    void SetAxis(SDL_GameControllerAxis axis, float value);
    void SetButton(SDL_GameControllerButton button, bool down);
    /// Return the rumbles the game asked of this pad.
    int rumbles() const { return rumbles_; }

  private:
    static int Rumble(void* self, Uint16 low, Uint16 high);

    SDL_Joystick* joystick_ = nullptr;
    int rumbles_ = 0;
};

}  // namespace rg
