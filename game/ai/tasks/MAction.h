#pragma once
// The base of the game's tree tasks: every task starts by finding the unit its tree runs on.
#include "engine/bt/Task.h"
#include "engine/core/Handle.h"

namespace rg::game {

class AIBase;
class AIAttackController;

class MAction : public Task {
  public:
    /// The unit the tree runs on (found when the task starts).
    Ref<AIBase> ai;

    void OnStart() override;

  protected:
    /// Return the unit, or null once it is gone.
    AIBase* unit() const { return ai.get(); }
    /// Return the unit's target holder; the unit must exist.
    AIAttackController& targets() const;
};

}  // namespace rg::game
