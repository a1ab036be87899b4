#pragma once
// Gear a unit carries (a hat, an axe): held kinematic with its colliders off while carried, it
// falls free with a spin when the unit dies and is removed 4 s (game time) later.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "game/contracts/IThrowable.h"

namespace rg::game {

class ThrowableItem : public Component, public IThrowable {
    RG_COMPONENT(ThrowableItem)
  public:
    /// Seconds of game time from the throw to the removal.
    static constexpr double kRemoveDelay = 4;

    /// Set once the item's object is destroyed.
    bool destroyed = false;

    /// Free the first rigid body of the item: a root object, dynamic, spinning about its up
    /// axis; switch every collider of the item on; remove the item 4 s later.
    void Throw() override;

  protected:
    void OnDestroy() override;

  private:
    Subscription removeTimer_;
};

}  // namespace rg::game
