#pragma once
// An axe man: his hat and axe fall off at death and stay in the level.
#include "engine/core/Handle.h"
#include "game/ai/AIBase.h"

namespace rg::game {

class FuTouAI : public AIBase {
    RG_COMPONENT(FuTouAI)
  public:
    /// The hat.
    ObjectRef maoZi;
    /// The axe.
    ObjectRef fuTou;
    /// The base death; then hat and axe move to the scene root, keeping their pose.
    void OnDie(HurtType hurtType) override;
};

}  // namespace rg::game
