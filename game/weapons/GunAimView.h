#pragma once
// The crosshair of a gun, on the crosshair template. Every hook does nothing here; each weapon's
// view overrides the ones it shows.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace rg::game {

class GunAimView : public Component {
  public:
    /// Every frame while the gun is shown.
    virtual void OnUpdate() {}
    /// A bullet of the gun hit something damageable.
    virtual void OnHit() {}
    /// Not called.
    virtual void OnKill() {}
    /// Not called.
    virtual void OnHold() {}
    /// A hold began.
    virtual void OnStartHold() {}
    /// The gun fired.
    virtual void OnFire() {}
    /// The hold was released.
    virtual void OnCancelHold() {}
};

}  // namespace rg::game
