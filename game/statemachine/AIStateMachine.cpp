#include "game/statemachine/AIStateMachine.h"

#include "game/ai/AIBase.h"
#include "game/statemachine/AINodeState.h"

namespace rg::game {

AIBase* AIStateMachine::Owner() const {
    return owner.get();
}

void AIStateMachine::Init(AIBase& ai) {
    owner = Ref<AIBase>(&ai);
    Init();
    for (auto& node : stateNodes) {
        // A state that is no unit state has no unit to learn; it keeps its plain set-up.
        if (auto* state = dynamic_cast<::rg::game::StateMatchine::AINodeState*>(node.get())) {
            state->OnInit(*this, ai);
        } else if (node) {
            node->OnInit(*this);
        }
    }
}

}  // namespace rg::game
