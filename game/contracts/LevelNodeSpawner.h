#pragma once
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace rg::game {

/// A node of a level: a post the player stands at. Its object's world pose is the node's.
class LevelNodeSpawner : public Component {
    RG_COMPONENT(LevelNodeSpawner)
  public:
    int index = 0;          ///< order in the level from 0; spawners name their node by it
    bool isEnd = false;     ///< arriving here ends the level with the reward box
    bool isPath = false;    ///< a waypoint passed through without a fight
    bool Complete = false;  ///< set when the player leaves the node

    /// Return -1, 0 or 1 as this index is below, equal to or above `other`'s.
    int CompareTo(const LevelNodeSpawner& other) const;
    /// Return 1, 0 or -1 as x's index is above, equal to or below y's.
    static int Compare(const LevelNodeSpawner& x, const LevelNodeSpawner& y);
};

}  // namespace rg::game
