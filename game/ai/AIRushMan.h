#pragma once
// A soldier carrying a bomb that stays in the level when he dies.
#include "engine/core/Handle.h"
#include "game/ai/AIHuman.h"

namespace rg::game {

class AIRushMan : public AIHuman {
    RG_COMPONENT(AIRushMan)
  public:
    /// The bomb he carries.
    ObjectRef boom;
    /// The soldier's death; then the bomb moves to the level's content, keeping its pose.
    void OnDie(HurtType hurtType) override;
};

}  // namespace rg::game
