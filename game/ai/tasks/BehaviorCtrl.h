#pragma once
// A unit's access to its behaviour-tree component, and the swap to an external tree by name.
#include "engine/core/Handle.h"
#include "game/ai/tasks/BehaviorName.h"

namespace rg {
class BehaviorTree;
}

namespace rg::game {

class AIBase;

class BehaviorCtrl {
  public:
    /// Look up the tree component of `parent`.
    explicit BehaviorCtrl(AIBase& parent);

    /// The unit.
    Ref<AIBase> owner;
    /// The unit's tree component; empty when it has none.
    Ref<BehaviorTree> behaviorTree;

    /// Replace the unit's tree by the one at "BehaviorTree/" + the name; false when the unit has
    /// no tree component or the tree does not load (the error names the path).
    bool SwitchBT(BehaviorName name);
};

}  // namespace rg::game
