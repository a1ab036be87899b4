/*
 * Stores in a component a reference to the unit given to Init.
 */
#include "game/ai/AIAttack.h"

#include "game/ai/AIBase.h"

namespace rg::game {

RG_REGISTER_COMPONENT(AIAttack, "AIAttack") {}

void AIAttack::Init(AIBase& owner) {
    parent = Ref<AIBase>(&owner);
}

}  // namespace rg::game
