#pragma once
// A state machine that drives one unit; every one of its states is an AINodeState.
#include "engine/core/Handle.h"
#include "game/statemachine/StateMatchine.h"

namespace rg::game {

class AIBase;

class AIStateMachine : public StateMatchine::StateMatchine {
  public:
    using StateMatchine::StateMatchine::Init;
    /// Take `owner` as the unit, run the plain set-up, then set up each state, in order, for it.
    virtual void Init(AIBase& owner);

    /// Return the unit, or null (none yet, or it was destroyed).
    AIBase* Owner() const;

  protected:
    Ref<AIBase> owner;
};

}  // namespace rg::game
