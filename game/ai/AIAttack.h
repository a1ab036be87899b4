#pragma once
// A back-reference from a part of a unit (its hit area) to the unit.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace rg::game {

class AIBase;

class AIAttack : public Component {
    RG_COMPONENT(AIAttack)
  public:
    /// The unit this part belongs to.
    Ref<AIBase> parent;
    /// Point this part at `owner`.
    void Init(AIBase& owner);
};

}  // namespace rg::game
