#pragma once
// The targets of one unit: whom it walks to and whom it attacks. The behaviour-tree tasks write
// and read both; the unit's own attack reads the attack target.
#include "engine/core/Handle.h"
#include "game/contracts/IHurtObject.h"

namespace rg::game {

class AIBase;

class AIAttackController {
  public:
    /// Make the target holder of `parent`; both targets start empty.
    explicit AIAttackController(AIBase& parent);

    /// The owning unit.
    Ref<AIBase> parent;
    /// Whom the unit walks to.
    Ref<IHurtObject> moveTarget;
    /// Whom the unit attacks.
    Ref<IHurtObject> attackTarget;

    /// Attack `target` from now on and stop walking to anyone.
    void ChangeAttackTarget(IHurtObject* target);
};

/// Return whether `target` is set and not dead.
bool IsLive(const Ref<IHurtObject>& target);

}  // namespace rg::game
