#pragma once
// A marker a unit template may carry; it has no fields and no behaviour.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace rg::game {

/// Marker component of unit templates.
class AIMoveController : public Component {
    RG_COMPONENT(AIMoveController)
};

}  // namespace rg::game
