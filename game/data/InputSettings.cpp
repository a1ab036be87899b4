/*
 * Turns the controls' part of the settings JSON into an InputSettings and back. Reading starts
 * from the defaults and overwrites a value only once it has passed its check, so a broken entry
 * costs little more than itself and a warning. Both binding tables go through ReadBindings, which
 * fills either the key half or the pad half of the same array. Reading and writing share one table
 * of action names, so what is written can be found again.
 */
#include "game/data/InputSettings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/InputNames.h"

namespace rg::game {

namespace {

// Indexed by the value of ControlAction, so the order must match the enum. The names are also the
// keys in the file: after a rename, an older file's entry counts as an unknown action and the
// default applies.
constexpr const char* kActionNames[kControlActionCount] = {
    "rifle", "gatling",   "rocket",     "next_weapon", "previous_weapon", "fire",
    "pause", "turn_left", "turn_right", "turn_up",     "turn_down"};

// The settings file's values, and its name for the warnings.
struct Source {
    const Json& values;
    const std::string& file;
    // A missing key, an explicit null and a `values` that is no object all come back as null,
    // which the readers take as "keep the default" without a warning.
    Json LoadValue(const char* key) const {
        return values.is_object() && values.contains(key) ? values[key] : Json();
    }
};

void Warn(const Source& store, const std::string& key, const Json& value, const char* why) {
    log::Warn("Setting \"{}\" in {} is not valid ({}: {}); using the default", key, store.file,
              value.dump(), why);
}

float ReadSensitivity(const Source& store, const char* key, float fallback) {
    const Json value = store.LoadValue(key);
    if (value.is_null()) {
        return fallback;
    }
    // The type test comes first so that get<double>() only sees numbers, and the range is checked
    // before narrowing to float. A value of 7 is refused, not clamped to 5.
    if (!value.is_number() || !std::isfinite(value.get<double>()) ||
        value.get<double>() < InputSettings::kMinSensitivity ||
        value.get<double>() > InputSettings::kMaxSensitivity) {
        Warn(store, key, value, "a number from 0.1 to 5");
        return fallback;
    }
    return value.get<float>();
}

// Takes the action as well as the name because "righttrigger" is valid for Fire but refused for,
// say, Pause.
bool ValidPad(ControlAction action, const std::string& name) {
    if (PadButtonNamed(name)) {
        return true;
    }
    // Only firing reads a trigger: the others are presses.
    return action == ControlAction::Fire && (name == "righttrigger" || name == "lefttrigger");
}

// One table of bindings ("keys" or "pad"): each entry names an action and a key or a pad control;
// an unknown action or control keeps that action's default, and a table that binds one control
// to two actions is not used at all.
void ReadBindings(const Source& store, const char* table, bool keys,
                  std::array<ControlBinding, kControlActionCount>& into) {
    const Json value = store.LoadValue(table);
    if (value.is_null()) {
        return;
    }
    if (!value.is_object()) {
        Warn(store, table, value, "an object of action -> name");
        return;
    }
    // Entries go into a copy laid over the current bindings, so a table refused at the end leaves
    // `into` untouched. Actions the table doesn't mention keep their binding and still take part
    // in the duplicate check.
    std::array<ControlBinding, kControlActionCount> read = into;
    for (const auto& [action, name] : value.items()) {
        const auto* found = std::find(std::begin(kActionNames), std::end(kActionNames), action);
        const std::string key = std::string(table) + "." + action;
        if (found == std::end(kActionNames)) {
            Warn(store, key, name, "no such action");
            continue;
        }
        // The position in the name table is the enum value: "fire" is found at index 5, which is
        // ControlAction::Fire.
        const auto a = static_cast<ControlAction>(found - std::begin(kActionNames));
        ControlBinding& b = read[static_cast<std::size_t>(a)];
        if (name.is_string() && name.get<std::string>().empty()) {
            // An empty name leaves the action unbound.
            if (keys) {
                b.key = Key{};
            } else {
                b.pad.clear();
            }
            continue;
        }
        if (!name.is_string()) {
            Warn(store, key, name, keys ? "a key name such as \"Space\"" : "a pad button name");
            continue;
        }
        const std::string text = name.get<std::string>();
        if (keys) {
            if (const std::optional<Key> k = KeyNamed(text)) {
                b.key = *k;
            } else {
                Warn(store, key, name, "a key name such as \"Space\"");
            }
        } else if (ValidPad(a, text)) {
            b.pad = text;
        } else {
            Warn(store, key, name, "a pad button name such as \"rightshoulder\"");
        }
    }
    // Checked only after the whole table is read, so two actions can trade controls whatever the
    // order of their entries. Defaults count too: a table that only binds "rifle" to the space key
    // collides with Fire's default and is dropped whole. Unbound entries are skipped, since
    // several actions may have no control.
    for (std::size_t i = 0; i < read.size(); ++i) {
        for (std::size_t j = i + 1; j < read.size(); ++j) {
            const bool same = keys ? read[i].key != Key{} && read[i].key == read[j].key
                                   : !read[i].pad.empty() && read[i].pad == read[j].pad;
            if (same) {
                Warn(store, table, value, "one control is bound to two actions");
                return;
            }
        }
    }
    into = read;
}

}  // namespace

const char* ControlActionName(ControlAction action) {
    return kActionNames[static_cast<std::size_t>(action)];
}

// These must not contain a duplicate themselves: ReadBindings lays the file's table over them and
// would then refuse tables that leave the clashing pair alone.
std::array<ControlBinding, kControlActionCount> InputSettings::DefaultBindings() {
    std::array<ControlBinding, kControlActionCount> b;
    auto set = [&](ControlAction a, Key key, const char* pad) {
        b[static_cast<std::size_t>(a)] = {key, pad};
    };
    set(ControlAction::Rifle, Key::Digit1, "x");
    set(ControlAction::Gatling, Key::Digit2, "y");
    set(ControlAction::Rocket, Key::Digit3, "b");
    set(ControlAction::NextWeapon, Key{}, "rightshoulder");
    set(ControlAction::PreviousWeapon, Key{}, "leftshoulder");
    set(ControlAction::Fire, Key::Space, "righttrigger");
    set(ControlAction::Pause, Key::Escape, "start");
    set(ControlAction::TurnLeft, Key::Left, "");
    set(ControlAction::TurnRight, Key::Right, "");
    set(ControlAction::TurnUp, Key::Up, "");
    set(ControlAction::TurnDown, Key::Down, "");
    return b;
}

// Swaps rather than steals: giving Space to Rifle under the defaults first hands Rifle's old
// Digit1 to Fire, then sets Rifle. The loop has to run before the assignment, while the old key is
// still there. Unbinding skips the swap, as the old key would otherwise go to every action that
// has no key.
void InputSettings::BindKey(ControlAction action, Key key) {
    for (ControlBinding& other : bindings) {
        if (other.key == key && key != Key{}) {
            other.key = binding(action).key;
        }
    }
    binding(action).key = key;
}

// Same swap as BindKey, with the empty string as "unbound". The name is stored as given; ValidPad
// is applied only when settings are read.
void InputSettings::BindPad(ControlAction action, const std::string& pad) {
    for (ControlBinding& other : bindings) {
        if (other.pad == pad && !pad.empty()) {
            other.pad = binding(action).pad;
        }
    }
    binding(action).pad = pad;
}

InputSettings ReadInputSettings(const Json& values, const std::string& file) {
    const Source store{values, file};
    InputSettings s;
    const Json mode = store.LoadValue("aim_mode");
    // "touch" and a missing value both leave the default in place, so only other values need the
    // warning.
    if (mode == Json("desktop")) {
        s.aimMode = AimMode::Desktop;
    } else if (!mode.is_null() && mode != Json("touch")) {
        Warn(store, "aim_mode", mode, "\"touch\" or \"desktop\"");
    }
    s.mouseSensitivity = ReadSensitivity(store, "mouse_sensitivity", s.mouseSensitivity);
    s.stickSensitivity = ReadSensitivity(store, "stick_sensitivity", s.stickSensitivity);
    const Json invert = store.LoadValue("invert_y");
    if (invert.is_boolean()) {
        s.invertY = invert.get<bool>();
    } else if (!invert.is_null()) {
        Warn(store, "invert_y", invert, "true or false");
    }
    // The two tables are judged separately: a refused "keys" table doesn't stop "pad" from being
    // applied.
    ReadBindings(store, "keys", true, s.bindings);
    ReadBindings(store, "pad", false, s.bindings);
    return s;
}

// Sets only its own members, so other settings already in `into` survive, while the "keys" and
// "pad" tables are replaced whole.
void WriteInputSettings(const InputSettings& settings, Json& into) {
    into["aim_mode"] = settings.aimMode == AimMode::Desktop ? "desktop" : "touch";
    into["mouse_sensitivity"] = settings.mouseSensitivity;
    into["stick_sensitivity"] = settings.stickSensitivity;
    into["invert_y"] = settings.invertY;
    Json keys = Json::object();
    Json pad = Json::object();
    for (std::size_t i = 0; i < kControlActionCount; ++i) {
        const ControlBinding& b = settings.bindings[i];
        // An unbound action is written as an empty string, not left out. If Fire's key were
        // omitted, the next read would bring back its default, Space.
        keys[kActionNames[i]] = b.key == Key{} ? std::string() : KeyName(b.key);
        pad[kActionNames[i]] = b.pad;
    }
    into["keys"] = keys;
    into["pad"] = pad;
}

}  // namespace rg::game
