#pragma once
// Puts the game on an engine whose platform systems (screen, input, render, audio, interface) are
// already there: the engine services the game needs, the links between the battle flow and the
// parts it drives, and the start scene whose GamePlay starts the game before its first frame.
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace rg {
class Engine;
}  // namespace rg

namespace rg::app {

/// What the command line chose for the game's start-up.
struct GameStart {
    std::filesystem::path saveDir;   // save folder; empty: the default folder
    std::filesystem::path content;   // content folder; empty: the built-in one
    std::filesystem::path cacheDir;  // what is kept between runs; empty: the default folder
    std::optional<int> level;        // enter this level instead of the saved progress
    // The player's own settings folder; empty: defaults kept in memory (scripted, bot and
    // timed runs neither read nor write the player's settings).
    std::filesystem::path settingsDir;
    bool pauseOnFocusLoss = false;  // only in a player's own window
    // The controls a replayed run began with (JSON of the settings file's keys), for settings
    // kept in memory; empty: the settings' own.
    std::string controls;
    // A run played again up to where the player left it: the save starts from these values
    // (JSON) and keeps its writes in memory until the run is back (empty: a run of its own).
    std::optional<std::string> heldSave;
    std::function<bool(bool)> setFullscreen;  // null without a window; returns the state taken
};

/// Another copy of the game holds the save folder: this one refuses to start (exit 2).
class SaveFolderInUse : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Add the content, save, physics, navigation, tween and haptics services, connect the scene
/// loader to the content service, link the battle flow to the rig, units, windows and world, and
/// build the start scene "Scenes/Start". The game starts in the next frame. Throws ContentError
/// when the start scene is broken, SaveFolderInUse when another copy of the game holds the save
/// folder. Returns the content's fingerprint (empty when it could not be read).
std::string InstallGame(Engine& engine, const GameStart& start);
/// Forget the game's controllers, after the engine it was installed on is gone, so another
/// engine can install it afresh in the same process.
void UninstallGame();

}  // namespace rg::app
