#pragma once
// The registry of every AI unit of the running level and the spawner that creates them. It keeps
// one list (enemies, friends and vehicles alike) in registration order, runs the spawners of the
// current node, starts the units' behaviour when a node's fight begins and, each time a unit
// leaves the list, decides whether the node is cleared. Weapons and props read the list to find
// units to damage; tree tasks read it to choose targets.
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/contracts/AIType.h"
#include "game/contracts/IAIBattle.h"
#include "game/core/IBattle.h"
#include "game/core/Singleton.h"

namespace rg::game {

class AIBase;

class BattleAIController : public WF::Singleton<BattleAIController>, public IBattle {
  public:
    /// Every registered unit, in registration order. Dead units are never in it.
    std::vector<Ref<AIBase>> list;
    /// Spawn routines of the current node that have not finished yet.
    int spawnerRemain = 0;
    /// The parts of the game the units rely on (set once at start-up).
    std::shared_ptr<IAIBattle> links;

    /// Return the wired battle, or null.
    IAIBattle* battle() const { return links.get(); }

    /// Stamp `ai` with the current node and append it to the list.
    void AddAI(AIBase& ai);
    /// Create a unit from "AI/" + the type name under the AI container and register it; null
    /// (and an error naming the path) when the template does not load.
    AIBase* CreateAI(AIType aiType);
    /// Create a unit for a spawner.
    AIBase* CreateAI(const AISpawnOrder& aiSpawner) { return CreateAI(aiSpawner.aiType); }
    /// Take `ai` out of the list and clear the node when it was the last enemy holding it.
    void RemoveAI(AIBase& ai);
    /// Return the first live unit, in list order, of a camp other than `ai`'s and not None.
    AIBase* GetEnemy(const AIBase& ai) const;
    /// Turn every pig of the list into a coin, last entry first.
    void RemoveAllPig();
    /// Empty the list (the units go with the level's content).
    void ClearAI();
    /// The node's fight begins: start the units' trees, last entry first.
    void AIStart();
    /// Start the spawn routines of the current node's spawners.
    void InitBattle() override;
    /// The spawn routine of one spawner; units made after a delay act at once.
    Routine StartSpawn(AISpawnOrder aiSpawner);
    /// The spawn routine of a car spawner: the same, without starting delayed units.
    Routine StartCarSpawn(AISpawnOrder aiSpawner);

    /// Return whether `ai` is in the list.
    bool Contains(const AIBase& ai) const;

  private:
    Routine Spawn(AISpawnOrder aiSpawner, bool startDelayed);
    void ClearNode();
};

}  // namespace rg::game
