#pragma once
// The one list of resources the game loads by names of its own (the start scene, the windows,
// the rig, every unit, weapon, crosshair, effect and tree, every level record) and of the records
// it reads without a "kind" key. The content check reads this list: each name must be there and
// be of its kind, at start-up and in the level checker alike. A name the code loads goes here.
#include <vector>

#include "engine/content/ContentChecker.h"

namespace rg::game {

/// The scene the game builds at start-up.
inline constexpr const char* kStartScene = "Scenes/Start";
/// The template of the defended target.
inline constexpr const char* kLimitTemplate = "Limit";

/// Return every resource the game loads by name, with the kind it loads it as.
std::vector<RequiredResource> LoadedResources();

}  // namespace rg::game
