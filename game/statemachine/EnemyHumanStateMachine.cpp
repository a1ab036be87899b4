/*
 * Adds the attack state first because the base Init only sets up states already listed.
 */
#include "game/statemachine/EnemyHumanStateMachine.h"

#include <memory>

#include "game/statemachine/AttackStateNode.h"

namespace rg::game {

void EnemyHumanStateMachine::Init(AIBase& owner) {
    stateNodes.push_back(std::make_unique<AttackStateNode>());
    AIStateMachine::Init(owner);
}

}  // namespace rg::game
