/*
 * Loads three settings from a store at construction and writes them all back on each Set. Every
 * key is read on its own, with the current member value as its fallback, so one bad entry does not
 * affect the others.
 */
#include "game/data/GameSettings.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace rg::game {

namespace {

// A key of the wrong kind keeps its default and says so; the rest of the file still counts.
template <typename T>
T Read(const SaveStore& store, const char* key, T fallback) {
    // A null value counts as not set and gives the fallback without a warning.
    const Json value = store.LoadValue(key);
    if (value.is_null()) {
        return fallback;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean()) {
            return value.get<bool>();
        }
    } else {
        if (value.is_number()) {
            // An out-of-range number is pulled in, not rejected: 1.7 becomes 1.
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
    values_.muted = Read(*store_, "muted", values_.muted);
    values_.fullscreen = Read(*store_, "fullscreen", values_.fullscreen);
}

bool GameSettings::Set(const Settings& settings) {
    values_ = settings;
    values_.volume = std::clamp(values_.volume, 0.0f, 1.0f);
    // Without a store there is nothing to write, which counts as success.
    if (!store_) {
        return true;
    }
    return store_->SaveValues(Json{
        {"volume", values_.volume}, {"muted", values_.muted}, {"fullscreen", values_.fullscreen}});
}

}  // namespace rg::game
