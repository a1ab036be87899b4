/*
 * Finds an attack target in the battle registry's list, skipping empty entries; without an owner
 * the search ends early and leaves the target alone.
 */
#include "game/statemachine/AttackStateNode.h"

#include "game/ai/AIBase.h"
#include "game/ai/BattleAIController.h"

namespace rg::game {

void AttackStateNode::Search() {
    const AIBase* self = Owner();
    if (!self) {
        return;
    }
    for (const Ref<AIBase>& entry : BattleAIController::Instance().list) {
        AIBase* unit = entry.get();
        if (unit && unit->aiCamp != self->aiCamp) {
            target = entry;
            return;
        }
    }
}

}  // namespace rg::game
