#pragma once
// A unit's attack state: it can look for the first unit of another camp to attack.
#include "engine/core/Handle.h"
#include "game/statemachine/AINodeState.h"

namespace rg::game {

class AttackStateNode : public StateMatchine::AINodeState {
  public:
    /// The unit to attack, or empty.
    Ref<AIBase> target;

    /// Take as `target` the first unit of the registry's list, in list order, whose camp differs
    /// from the owner's; with none, `target` stays as it was.
    void Search();
};

}  // namespace rg::game
