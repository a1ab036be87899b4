#pragma once
// A placeholder component for a unit's move state; its hooks do nothing.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace rg::game {

class MoveStateNode : public Component {
    RG_COMPONENT(MoveStateNode)
  protected:
    void OnFirstFrame() override {}
    void OnFrame() override {}
};

}  // namespace rg::game
