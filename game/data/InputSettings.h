#pragma once
// The controls' settings: how the mouse aims (as a finger, the default, or as a desktop player
// expects: the view follows the mouse and the left button fires), the mouse's and the stick's
// sensitivity, inverted looking up and down, and which key and which pad button does what. They
// are part of settings.json; a value that is missing takes its default, one that is broken takes
// its default with a warning.
#include <array>
#include <cstddef>
#include <string>

#include "engine/content/JsonDocument.h"
#include "engine/platform/Input.h"

namespace rg::game {

/// How the mouse drives the fight.
enum class AimMode {
    Touch,    ///< as a finger: a press aims and fires, dragging turns the view
    Desktop,  ///< the captured mouse turns the view without a button; the left button fires
};

/// What a key or a pad button can be bound to.
enum class ControlAction {
    Rifle,           ///< take the first weapon (the button order of the battle HUD)
    Gatling,         ///< the second
    Rocket,          ///< the third
    NextWeapon,      ///< the next weapon along the buttons
    PreviousWeapon,  ///< the one before
    Fire,            ///< hold to aim and fire
    Pause,           ///< open or close the pause window
    TurnLeft,
    TurnRight,
    TurnUp,
    TurnDown,
};
inline constexpr std::size_t kControlActionCount = 11;

/// Return the action's name in settings.json ("rifle", "next_weapon", ...).
const char* ControlActionName(ControlAction action);

/// A key and a pad control for one action. `key` 0 and an empty `pad` mean unbound; `pad` is an
/// SDL button name, or for Fire also a trigger's axis name ("righttrigger").
struct ControlBinding {
    Key key = static_cast<Key>(0);
    std::string pad;
    friend bool operator==(const ControlBinding&, const ControlBinding&) = default;
};

struct InputSettings {
    static constexpr float kMinSensitivity = 0.1f;
    static constexpr float kMaxSensitivity = 5.0f;

    AimMode aimMode = AimMode::Touch;
    float mouseSensitivity = 1.0f;  ///< times the drag's own turn per pixel
    float stickSensitivity = 1.0f;  ///< times the stick's own turn speed
    bool invertY = false;           ///< looking up and down is reversed (mouse, stick, keys)
    std::array<ControlBinding, kControlActionCount> bindings = DefaultBindings();

    const ControlBinding& binding(ControlAction a) const {
        return bindings[static_cast<std::size_t>(a)];
    }
    ControlBinding& binding(ControlAction a) { return bindings[static_cast<std::size_t>(a)]; }

    /// Bind `key` to `action`; an action that had it before takes the action's old key, so no
    /// key does two things.
    void BindKey(ControlAction action, Key key);
    /// The same for a pad control name.
    void BindPad(ControlAction action, const std::string& pad);

    static std::array<ControlBinding, kControlActionCount> DefaultBindings();
    friend bool operator==(const InputSettings&, const InputSettings&) = default;
};

/// Read the controls' settings from `values` (settings.json's object, or a replay's copy),
/// warning about every broken value and naming `file`.
InputSettings ReadInputSettings(const Json& values, const std::string& file);
/// Add the controls' settings to `into`, the settings file's object.
void WriteInputSettings(const InputSettings& settings, Json& into);

}  // namespace rg::game
