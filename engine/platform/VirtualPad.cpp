/*
 * Attaches a simulated controller to SDL and feeds it axis and button values, so input code reads
 * them through SDL's usual controller calls. The constructor attaches the device and opens a
 * joystick handle, which both setters write through and the destructor closes before detaching.
 * Values set take effect at SDL's next joystick update. In the other direction, SDL calls back for
 * rumbles, which are counted.
 */
#include "engine/platform/VirtualPad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace rg {

// Each call counts once whatever the strengths, zero included; returning 0 reports success to SDL.
int VirtualPad::Rumble(void* self, Uint16 /*low*/, Uint16 /*high*/) {
    ++static_cast<VirtualPad*>(self)->rumbles_;
    return 0;
}

VirtualPad::VirtualPad() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        throw std::runtime_error(std::string("no game-controller support: ") + SDL_GetError());
    }
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    // Button ids run from 0, so the last one plus one is the count; buttons past the d-pad don't
    // exist on this pad.
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.name = "railguard virtual pad";
    desc.userdata = this;
    desc.Rumble = &VirtualPad::Rumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        // Copied first, as later SDL calls may overwrite the message. The destructor doesn't run
        // after a throwing constructor, so each failure path undoes its own steps.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        throw std::runtime_error("the virtual pad cannot be attached: " + why);
    }
    // Our own handle, so the values set below reach SDL before the game opens the pad.
    joystick_ = SDL_JoystickOpen(index);
    if (!joystick_) {
        const std::string why = SDL_GetError();
        SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        throw std::runtime_error("the virtual pad cannot be opened: " + why);
    }
    // Triggers rest at the bottom of their range, which SDL's controller layer reads as 0.
    for (SDL_GameControllerAxis trigger :
         {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
        SetAxis(trigger, 0);
    }
}

VirtualPad::~VirtualPad() {
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    // Detaching takes a device index, which shifts as other devices come and go, so the current
    // one is found by the stable instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void VirtualPad::SetAxis(SDL_GameControllerAxis axis, float value) {
    const bool trigger =
        axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    value = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    // SDL maps a virtual trigger's full joystick range -32768..32767 onto 0..32767.
    const float raw = trigger ? value * 65535.0f - 32768.0f : value * 32767.0f;
    // A trigger at 0 gives -32768, at 0.5 gives -1 and at 1 gives 32767; a stick at -1 gives
    // -32767.
    SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(std::lround(raw)));
}

void VirtualPad::SetButton(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
}

}  // namespace rg
