#pragma once
// Receives the pointer over its object's graphics (and those of children that have no pointer
// area of their own): down when a touch begins on it, up when that touch ends (wherever it
// is), exit when the touch leaves it or lifts off.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Multicast.h"
#include "engine/math/Types.h"

namespace rg {

/// Where the pointer was, in screen pixels.
struct PointerEventData {
    int pointer = 0;  // touch id
    Vec2 position{0};
};

class PointerArea : public Component {
    RG_COMPONENT(PointerArea)
  public:
    Multicast<const PointerEventData&> onPointerDown;
    Multicast<const PointerEventData&> onPointerUp;
    Multicast<const PointerEventData&> onPointerExit;

    /// Handle a touch beginning over this area.
    virtual void HandlePointerDown(const PointerEventData& e) { onPointerDown(e); }
    /// Handle the end of a touch that began here; `over` tells whether it ended over the area.
    virtual void HandlePointerUp(const PointerEventData& e, bool /*over*/) { onPointerUp(e); }
    /// Handle the pointer leaving the area.
    virtual void HandlePointerExit(const PointerEventData& e) { onPointerExit(e); }
};

}  // namespace rg
