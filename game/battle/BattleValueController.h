#pragma once
#include "game/core/IBattle.h"
#include "game/core/Singleton.h"

namespace rg::game::Battle {

/// The level's score counters.
class BattleValueController : public WF::Singleton<BattleValueController>, public IBattle {
  public:
    /// Points for kills in this level.
    int killScore = 0;
    /// Points for finishing the level.
    int levelScore = 0;

    /// Return killScore + levelScore; the end-box sequence pays it out in coins.
    int TotalScore() const { return killScore + levelScore; }
    /// Set both scores to 0.
    void InitBattle() override;
    /// Add trunc(((id - 100001) * 0.2 + 1) * current * 5), in single precision in this order.
    void AddKillCount(int current);
    /// Set levelScore to id * 100 - 9999600 (500 at the first level, 100 more per level).
    void AddLevelScore();
};

}  // namespace rg::game::Battle
