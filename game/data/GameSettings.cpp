/*
 * Reads the player's settings once, at construction, and from then on serves them from memory. Set
 * replaces all of them together: it bounds the loudness and display values, keeps the result, then
 * hands every group's keys to the store in a single write. Without a store only the copy in memory
 * changes.
 */
#include "game/data/GameSettings.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace rg::game {

namespace {

// A key of the wrong kind keeps its default and says so; the rest of the file still counts.
template <typename T>
T Read(const SaveStore& store, const char* key, T fallback) {
    const Json value = store.LoadValue(key);
    // A missing key is normal and gives the fallback without a warning.
    if (value.is_null()) {
        return fallback;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean()) {
            return value.get<bool>();
        }
    } else {
        if (value.is_number()) {
            // A number out of range is pulled in silently, not refused: 1.7 reads as 1. Only a
            // value of the wrong kind reaches the warning below.
            return std::clamp(value.get<T>(), T(0), T(1));
        }
    }
    log::Warn("Setting \"{}\" in {} is not valid; using the default", key, store.file().string());
    return fallback;
}

}  // namespace

GameSettings::GameSettings(std::filesystem::path folder)
    : store_(std::make_unique<SaveStore>(std::move(folder), "settings.json")) {
    values_.volume = Read(*store_, "volume", values_.volume);
    // Files written before the volume channels existed lack these keys: they keep full loudness.
    values_.music = Read(*store_, "music", values_.music);
    values_.effects = Read(*store_, "effects", values_.effects);
    values_.interface = Read(*store_, "interface", values_.interface);
    values_.muted = Read(*store_, "muted", values_.muted);
    values_.fullscreen = Read(*store_, "fullscreen", values_.fullscreen);
    values_.display = ReadDisplaySettings(*store_);
    values_.input = ReadInputSettings(store_->values(), store_->file().string());
}

bool GameSettings::Set(const Settings& settings) {
    values_ = settings;
    for (float* v : {&values_.volume, &values_.music, &values_.effects, &values_.interface}) {
        *v = std::clamp(*v, 0.0f, 1.0f);
    }
    values_.display = Clamped(values_.display);
    // With no file to write, the change counts as a success.
    if (!store_) {
        return true;
    }
    // Built from the bounded values, not from the argument, so a volume of 3 is saved as 1.
    Json values{{"volume", values_.volume},   {"music", values_.music},
                {"effects", values_.effects}, {"interface", values_.interface},
                {"muted", values_.muted},     {"fullscreen", values_.fullscreen}};
    WriteDisplaySettings(values_.display, values);
    WriteInputSettings(values_.input, values);
    return store_->SaveValues(values);
}

}  // namespace rg::game
