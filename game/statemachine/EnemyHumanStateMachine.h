#pragma once
// The state machine of a human enemy: it adds an attack state before the unit set-up.
#include "game/statemachine/AIStateMachine.h"

namespace rg::game {

class EnemyHumanStateMachine : public AIStateMachine {
  public:
    using AIStateMachine::Init;
    void Init(AIBase& owner) override;
};

}  // namespace rg::game
