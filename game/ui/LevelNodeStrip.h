#pragma once
// The strip of node markers the battle HUD and the main menu share.
#include <vector>

#include "engine/content/ResourcePath.h"
#include "engine/core/Handle.h"
#include "game/contracts/LevelNodeSpawner.h"

namespace rg {
class Transform;
}  // namespace rg

namespace rg::game {

/// The strip's item, unless a window's content names another.
inline constexpr const char* kLevelNodeItemPath = "UI/LevelNodeItem";

/// Destroy and detach every marker under `content`, then create one marker from `markerTemplate`
/// per node of `nodes` that is not a path node, numbered 0, 1, 2, ... over the markers. Nodes
/// that are gone are skipped. The markers stand in a row centred on `content`. Throws when the
/// template cannot be loaded or lacks LevelNodeItem.
void RebuildLevelNodeStrip(Transform& content, const ResourcePath& markerTemplate,
                           const std::vector<Ref<LevelNodeSpawner>>& nodes);

}  // namespace rg::game
