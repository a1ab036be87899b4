#pragma once
// The defended target in front of the player: units attack it, and every whole point of damage
// it takes is a hit point the player loses, while its level is played. It never dies itself.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "game/contracts/IHurtObject.h"

namespace rg::game {

class Limit : public Component, public IHurtObject {
    RG_COMPONENT(Limit)
  public:
    /// The player loses the whole points of `value` (a hit of 0.9 costs nothing); nothing once
    /// the target's level scene is being unloaded.
    void Hurt(float value, RaycastHit hit) override;
    bool isDie() const override { return isDie_; }
    void SetIsDie(bool dead) override { isDie_ = dead; }
    Transform& view() override { return transform(); }

  private:
    bool isDie_ = false;  // never set by the game: sources keep treating it as live
};

}  // namespace rg::game
