#pragma once
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "game/contracts/AIType.h"
#include "game/contracts/GameData.h"

namespace rg::game {

/// A spawner of units for one node's fight; its children are the points of its walking path.
class LevelAISpawner : public Component {
    RG_COMPONENT(LevelAISpawner)
  public:
    int id = 0;       ///< not read by the game
    float delay = 0;  ///< seconds from the node's spawn start to the units' creation
    int aiCount = 0;  ///< units created at once
    AIType aiType = AIType::AI;
    /// The walking path, computed from the child points by the level tools.
    GameData::AIMovePathData aiMovePathData;
    int nodeIndex = 0;  ///< index of the node this spawner belongs to
};

/// A spawner of a vehicle; run exactly like any other spawner.
class CarAISpawner : public LevelAISpawner {
    RG_COMPONENT(CarAISpawner)
  public:
    AIType passengerAIType = AIType::AI;  ///< carried in the scene; not read
};

/// Recompute `spawner.aiMovePathData` from its children: child 0 is moved onto the spawner, and
/// each child i gives point i at its world position with its Point's size as range. The level
/// tools run this when a scene is written.
void DerivePath(LevelAISpawner& spawner);

}  // namespace rg::game
