#pragma once
// The defended target in front of the player: units attack it, and every whole point of damage
// it takes is a hit point the player loses, while its level is played. It never dies itself.
#include <optional>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "game/contracts/IHurtObject.h"

namespace rg::game {

/// What took hit points off the defended target.
enum class LimitHurtCause { Assault, Gunfire, Bomb };

class Limit : public Component, public IHurtObject {
    RG_COMPONENT(Limit)
  public:
    /// The player loses the whole points of `value` (a hit of 0.9 costs nothing); nothing once
    /// the target's level scene is being unloaded.
    void Hurt(float value, RaycastHit hit) override;
    /// As Hurt, noting `cause` as the last thing that cost the player hit points.
    void Hurt(float value, LimitHurtCause cause);
    /// Return what last cost the player hit points here, or nothing before the first loss.
    std::optional<LimitHurtCause> lastCause() const { return lastCause_; }
    bool isDie() const override { return isDie_; }
    void SetIsDie(bool dead) override { isDie_ = dead; }
    Transform& view() override { return transform(); }

  private:
    bool isDie_ = false;  // never set by the game: sources keep treating it as live
    std::optional<LimitHurtCause> lastCause_;
};

}  // namespace rg::game
