#pragma once
// Reading JSON resources of the content folder by resource path ("LevelData/100001" is
// <content root>/LevelData/100001.json). The path is checked before use; a missing file or a
// syntax error throws a ContentError naming the resource and position.
#include <filesystem>
#include <string>

#include "engine/content/JsonDocument.h"

namespace rg::game {

/// Return the content root the build was configured with.
std::filesystem::path DefaultContentRoot();

/// Load and parse the JSON resource at `path` under `root`; errors name the resource path.
JsonDocument LoadJsonResource(const std::string& path, const std::filesystem::path& root);

}  // namespace rg::game
