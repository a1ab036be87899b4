#pragma once
// A state of a unit's state machine: it knows the unit it drives.
#include "engine/core/Handle.h"
#include "game/statemachine/StateNode.h"

namespace rg::game {
class AIBase;
}

namespace rg::game::StateMatchine {

class AINodeState : public StateNode {
  public:
    void OnInit(StateMatchine& stateMachine) override;
    /// Set up as a state of `ai`'s machine: the plain set-up first, then the owner is kept.
    virtual void OnInit(StateMatchine& stateMachine, AIBase& ai);

    /// Return the unit this state drives, or null (none yet, or it was destroyed).
    AIBase* Owner() const;

  protected:
    Ref<AIBase> owner;
};

}  // namespace rg::game::StateMatchine
