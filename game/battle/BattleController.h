#pragma once
// Runs a level from entry to end: loads its scene, sets up the first node, walks the player from
// node to node as nodes are cleared, ends the level with a win or a loss, saves the progress and
// restarts or moves on. It also owns the global time scale together with the physics step.
#include <cstdint>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Multicast.h"
#include "engine/core/Routine.h"
#include "game/contracts/BattleLinks.h"
#include "game/contracts/GameData.h"
#include "game/core/IBattle.h"
#include "game/core/Singleton.h"

namespace rg::game {
class LevelNodeSpawner;
}

namespace rg::game::Battle {

class BattleController : public WF::Singleton<BattleController>, public IBattle {
  public:
    /// The last level id.
    static constexpr int maxLevelId = 100037;
    /// The first level id.
    static constexpr int firstLevelId = 100001;

    /// The record of the level being played.
    GameData::LevelData currentLevel;
    /// Container "LevelContent" of the current level.
    ObjectRef levelContent;
    /// Holder "Player" made at each entry; the rig lives under the first one.
    ObjectRef player;
    /// Container "AIContent" (under "LevelContent"): every unit is created under it.
    ObjectRef aiContent;
    /// Container "LimitContent" (under "LevelContent"): the defended target goes here.
    ObjectRef limitContent;
    /// The node the player is at or travelling to.
    Ref<LevelNodeSpawner> currentNode;
    /// The end-box camera while it renders; coins fly through it when set.
    ObjectRef cloneCamera;
    /// Position of currentNode in currentLevel.nodeSpawners.
    int nodeIndex = 0;
    /// The physics step length at time scale 1, in seconds, recorded at level entry.
    float fixedUpdateTime = 0.02f;
    /// True once the player has arrived at a fighting node by travel; false while travelling.
    bool nodeStart = false;
    /// Raised when the first node is set up and on each arrival at a non-path node.
    Multicast<> OnNewNodeStart;

    /// The parts the flow drives (set before the first level is entered).
    BattleLinks links;

    // Level entry and exit.
    /// Keep `levelData` and start entering its level on the routine host.
    void EnterBattle(GameData::LevelData levelData);
    /// Make a fresh "Player" holder and record the physics step length.
    void InitGame();
    /// Make "LevelContent" with "AIContent" and "LimitContent" under it.
    void InitBattleContent();
    /// Collect the scene's markers into the record, then set up the first node.
    void InitBattle() override;
    /// Set up the node at nodeIndex without travel (the first node).
    void StartNode();
    /// Start the fight from the main menu.
    void BattleStartLevel();
    /// Empty the AI registry and start unloading the level scene.
    void OnExitBattle();
    /// Leave the level and enter it again.
    void Restart();
    /// Leave the level and enter the next one (the last level repeats).
    void EnterNextBattle();

    // Node flow.
    /// The current node is cleared: travel on unless it is the last.
    void Win();
    /// Leave the current node for the next one.
    void ToNextNode();
    /// The player died: run the loss sequence.
    void OnLose();
    /// The level is won: win window, time scale 1, progress saved.
    void EndLevel();

    // Time and scaling.
    /// Set the global time scale and scale the physics step with it (0 stops physics).
    void SetTimeScale(float scale);
    /// Return `pre` scaled by the level: trunc(((id - 100000) * 0.1 + 1) * pre) in single
    /// precision.
    int GetCurrentLevelHp(int pre) const;

    /// Return the scene style of level `id`: 0 or 1, alternating every ten levels.
    static int SceneStyleOf(int id);
    /// Return the level entered after `id`.
    static int NextLevelOf(int id) { return id + 1 < maxLevelId ? id + 1 : maxLevelId; }

    /// A token of the level being played; it changes whenever a level is left, so a routine
    /// started for one level can tell once it has been left.
    uint64_t levelVisit() const { return levelVisit_; }
    /// Return whether the level of token `visit` has been left.
    bool WasLeft(uint64_t visit) const { return visit != levelVisit_; }

    /// Return the links, throwing a clear error when one is missing.
    IPlayerRig& rig() const;
    IWindows& windows() const;
    IAIRegistry& ai() const;
    IWorld& world() const;

  private:
    Routine EnterLevelMain(GameData::LevelData levelData);
    Routine OpenScene(std::string sceneName);
    Routine ToPathNodeProgress(bool needTimeScale);
    Routine ToNextNodeProgress(bool needTimeScale);
    /// Shared start of both travels; false when the player is dead and the travel stops.
    bool BeginTravel();
    void RaiseNewNodeStart();

    uint64_t levelVisit_ = 0;
};

}  // namespace rg::game::Battle
