#include "engine/platform/InputNames.h"

#include <SDL_keyboard.h>

#include <utility>
#include <vector>

namespace rg {

namespace {

std::string Lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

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
    // SDL's own lookup compares the name with every button's name, case aside, on each call;
    // the controls ask for each binding's button every frame. The same comparison over the
    // names lowered once: a name of another length costs one comparison of sizes.
    static const std::vector<std::pair<std::string, SDL_GameControllerButton>> kButtons = [] {
        std::vector<std::pair<std::string, SDL_GameControllerButton>> buttons;
        for (int b = 0; b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT; ++b) {
            const auto button = static_cast<SDL_GameControllerButton>(b);
            if (const char* n = SDL_GameControllerGetStringForButton(button)) {
                buttons.emplace_back(Lowered(n), button);
            }
        }
        return buttons;
    }();
    const std::string lowered = Lowered(name);
    for (const auto& [buttonName, button] : kButtons) {
        if (buttonName == lowered) {
            return button;
        }
    }
    return std::nullopt;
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
