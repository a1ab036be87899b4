#pragma once
// The explosive a rocket carries: set off by the rocket's hit, it puts the blast effect where
// the rocket is and removes the rocket, so one rocket strikes once.
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ResourcePath.h"
#include "engine/core/Component.h"
#include "game/contracts/IExplore.h"

namespace rg::game {

class BulletExplosion : public Component, public IExplore {
    RG_COMPONENT(BulletExplosion)

  public:
    /// The effect template created at the blast point (none when empty).
    ResourcePath effect;
    /// Whether the blast has gone off.
    bool exploded = false;

    /// Create the effect here and destroy the rocket's object (once).
    void Explore() override;
};

}  // namespace rg::game
