#pragma once
// The names keys and pad controls go by in settings files and scripts: SDL's own ("Space",
// "Escape", "1", "Left"; "a", "start", "rightshoulder", "dpdown"; "rightx", "righttrigger").
#include <SDL_gamecontroller.h>

#include <optional>
#include <string>

#include "engine/platform/Input.h"

namespace rg {

/// Return the key's name, or an empty string for a key SDL has no name for.
std::string KeyName(Key key);
/// Return the key named `name` (SDL's names, letters in either case), if any.
std::optional<Key> KeyNamed(const std::string& name);
/// Return the pad button's name ("a", "start", ...).
std::string PadButtonName(SDL_GameControllerButton button);
/// Return the classic pad button named `name` (the face buttons, back, guide, start, the
/// sticks' clicks, the shoulders and the d-pad), if any.
std::optional<SDL_GameControllerButton> PadButtonNamed(const std::string& name);
/// Return the pad axis's name ("rightx", "righttrigger", ...).
std::string PadAxisName(SDL_GameControllerAxis axis);
/// Return the pad axis named `name`, if any.
std::optional<SDL_GameControllerAxis> PadAxisNamed(const std::string& name);

}  // namespace rg
