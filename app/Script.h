#pragma once
// A scripted run read from its JSON file: the start-up choices (level, seed, initial save) and
// the steps that drive the game: waits, conditions, clicks, touches, aiming, autoplay, keys,
// extra pigs (a load for frame-time measurements) and snapshots. The format is described in
// docs/scripting.md.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/JsonDocument.h"
#include "engine/math/Types.h"
#include "engine/platform/Input.h"
#include "game/contracts/HitKind.h"
#include "game/contracts/WinName.h"

namespace rg::app {

/// Something a step can wait for.
struct ScriptCondition {
    enum class Kind { Window, Node, NoEnemies, UnitCount, Blast, Trap, Marker };
    Kind kind = Kind::Window;
    game::UI::WinName window = game::UI::WinName::MainUI;  // Window: this window is on screen
    int node = 0;                                          // Node: this node reached
    std::string unitClass;  // UnitCount: live registered units of this class...
    int count = 0;          // ...number exactly this many
    int enemies = 0;        // Blast, Trap: a hazard in the open would take out this many enemies
    game::HitKind marker = game::HitKind::None;  // Marker: the crosshair shows this mark
    std::string text;                            // as written in the script
};

/// One step of a script.
struct ScriptStep {
    enum class Kind {
        Wait,           // `frames` frames
        WaitUntil,      // `condition`, failing after `frames` frames
        Click,          // the button `name`
        Press,          // touch 0 down at `point`
        Move,           // touch 0 dragged by `point`
        Release,        // touch 0 up
        Aim,            // view onto the nearest live enemy, or the best hazard of `aimAt`
        AutoplayUntil,  // the bot plays until `condition`, failing after `frames` frames; a
                        // snapshot every `count` frames when `count` is above 0
        Key,            // `key` pressed, and released on the next frame
        KeyDown,        // `key` pressed and held
        KeyUp,          // `key` released
        PadAxis,        // the virtual pad's axis `control` moved to `value`
        PadButton,      // the virtual pad's button `control` down (`value` 1) or up
        MouseLook,      // the captured mouse moved by `point` pixels
        Snapshot,       // a snapshot labelled `name`
        Pigs,           // friendly pigs added at the current target until `count` stand there
    };
    /// What an Aim step aims at.
    enum class AimAt { Nearest, Head, Explosive, Trap };
    Kind kind = Kind::Wait;
    AimAt aimAt = AimAt::Nearest;
    long frames = 0;
    int count = 0;
    ScriptCondition condition;
    std::string name;
    Vec2 point{0, 0};
    Key key = Key::A;
    int control = 0;
    float value = 0;
    std::string text;  // the step as written, for messages
};

/// A whole script.
struct Script {
    std::string file;
    std::optional<int> level;
    std::optional<uint64_t> seed;
    Json save = Json::object();  // key -> int or record
    std::vector<ScriptStep> steps;
};

/// Frames of 1/60 s in `seconds`, rounded up.
long FramesOf(double seconds);

/// Read the script in `text`; `file` names it in errors. Throws ContentError naming the file,
/// the line and column and what is wrong.
Script ParseScript(const std::string& text, const std::string& file);
/// Read the script file at `path` (a missing file is a ContentError too).
Script LoadScript(const std::string& path);
/// Write the script's initial save content into the save file of `folder`. A folder that already
/// holds a save file is refused with a ContentError: a player's save is never overwritten.
void WriteInitialSave(const Script& script, const std::filesystem::path& folder);

}  // namespace rg::app
