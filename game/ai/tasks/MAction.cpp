/*
 * Looks up the unit at task start; targets() dereferences it unchecked, so callers must test
 * unit() first.
 */
#include "game/ai/tasks/MAction.h"

#include "engine/core/GameObject.h"
#include "game/ai/AIAttackController.h"
#include "game/ai/AIBase.h"

namespace rg::game {

void MAction::OnStart() {
    ai = Ref<AIBase>(owner().GetComponent<AIBase>());
}

AIAttackController& MAction::targets() const {
    return ai.get()->aiAttackController();
}

}  // namespace rg::game
