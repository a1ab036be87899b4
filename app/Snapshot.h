#pragma once
// One look at the whole game state as a JSON object, for scripted runs: the clock, the level and
// its node, the player, the fire control, the guns, the coins and the save, the scores, the
// units, the windows and their widgets, haptics, sounds and the log lines since the last look.
#include <string>

#include "engine/content/JsonDocument.h"

namespace rg {
class Engine;
}  // namespace rg

namespace rg::app {

/// Return the snapshot of `engine`'s game under `label`. Takes the log lines written since the
/// previous call (the log's journal is emptied).
Json TakeSnapshot(Engine& engine, const std::string& label);

}  // namespace rg::app
