#pragma once
// The player's settings: loudness (overall, and of the music, the effects and the interface
// under it), mute, full screen and the display settings (DisplaySettings.h). They live in their own
// file, settings.json in the configuration folder ($XDG_CONFIG_HOME/railguard, else
// ~/.config/railguard), never in the save: written atomically by the engine's store, and a
// broken file is set aside with a warning while the game goes on with the defaults.
#include <filesystem>
#include <memory>

#include "engine/save/SaveStore.h"
#include "game/data/DisplaySettings.h"
#include "game/data/InputSettings.h"

namespace rg::game {

struct Settings {
    float volume = 1.0f;     ///< overall loudness, 0..1
    float music = 1.0f;      ///< the music's loudness under the overall one, 0..1
    float effects = 1.0f;    ///< the fight's sounds, 0..1
    float interface = 1.0f;  ///< the windows' own sounds, 0..1
    bool muted = false;
    bool fullscreen = false;
    DisplaySettings display;  ///< language, window, frame pacing, comfort
    InputSettings input;      ///< the controls (InputSettings.h)
    friend bool operator==(const Settings&, const Settings&) = default;
};

class GameSettings {
  public:
    /// Settings kept in memory only, starting from the defaults (scripted and test runs).
    GameSettings() = default;
    /// Read the settings kept in `folder` (defaults when there is no file yet), usually
    /// SaveStore::DefaultConfigFolder().
    explicit GameSettings(std::filesystem::path folder);

    const Settings& values() const { return values_; }
    /// Change the settings and write them; returns false when the write failed (the new values
    /// still hold for this run). Memory-only settings just change.
    bool Set(const Settings& settings);
    /// Return the settings file's path (empty for memory-only settings).
    std::filesystem::path file() const { return store_ ? store_->file() : std::filesystem::path(); }

  private:
    std::unique_ptr<SaveStore> store_;
    Settings values_;
};

}  // namespace rg::game
