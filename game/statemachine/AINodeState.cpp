/*
 * Runs the plain set-up and then records the unit as owner, so Owner() gives null until that
 * second step is done.
 */
#include "game/statemachine/AINodeState.h"

#include "game/ai/AIBase.h"

namespace rg::game::StateMatchine {

AIBase* AINodeState::Owner() const {
    return owner.get();
}

void AINodeState::OnInit(StateMatchine& stateMachine) {
    StateNode::OnInit(stateMachine);
}

void AINodeState::OnInit(StateMatchine& stateMachine, AIBase& ai) {
    OnInit(stateMachine);
    owner = Ref<AIBase>(&ai);
}

}  // namespace rg::game::StateMatchine
