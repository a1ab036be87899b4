#include "engine/platform/InputNames.h"

#include <SDL_keyboard.h>

namespace rg {

std::string KeyName(Key key) {
    const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(key));
    return name ? name : "";
}

std::optional<Key> KeyNamed(const std::string& name) {
    if (name.empty()) {
        return std::nullopt;
    }
    const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    if (code == SDLK_UNKNOWN) {
        return std::nullopt;
    }
    return static_cast<Key>(code);
}

std::string PadButtonName(SDL_GameControllerButton button) {
    const char* name = SDL_GameControllerGetStringForButton(button);
    return name ? name : "";
}

std::optional<SDL_GameControllerButton> PadButtonNamed(const std::string& name) {
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID || button > SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
        return std::nullopt;
    }
    return button;
}

std::string PadAxisName(SDL_GameControllerAxis axis) {
    const char* name = SDL_GameControllerGetStringForAxis(axis);
    return name ? name : "";
}

std::optional<SDL_GameControllerAxis> PadAxisNamed(const std::string& name) {
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
    if (axis == SDL_CONTROLLER_AXIS_INVALID) {
        return std::nullopt;
    }
    return axis;
}

}  // namespace rg
