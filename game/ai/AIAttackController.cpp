/*
 * Keeps a unit's movement and attack targets as references, and tests whether such a reference
 * still leads to a living target.
 */
#include "game/ai/AIAttackController.h"

#include "game/ai/AIBase.h"

namespace rg::game {

AIAttackController::AIAttackController(AIBase& owner) : parent(&owner) {}

void AIAttackController::ChangeAttackTarget(IHurtObject* target) {
    moveTarget = Ref<IHurtObject>();
    attackTarget = Ref<IHurtObject>(target);
}

// An empty reference gives false, so callers need no null check first.
bool IsLive(const Ref<IHurtObject>& target) {
    IHurtObject* t = target.get();
    return t && !t->isDie();
}

}  // namespace rg::game
