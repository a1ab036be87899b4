#pragma once
// Tree tasks of an attack: waiting while the attack target lives, the sniper's 3-second aim with
// its line and upper-body turn, and the sniper's shot.
#include "game/ai/tasks/MAction.h"

namespace rg::game {

/// Running while the attack target lives (the hits come from the unit's own attack).
class AttackTarget : public MAction {
  public:
    TaskStatus OnTick() override;
};

/// A sniper aims at its attack target for 3 s of game time, drawing its aim line.
class SniperAim : public MAction {
  public:
    /// Seconds of game time the sniper has aimed.
    float timer = 0;
    /// Seconds an aim lasts.
    static constexpr float kAimSeconds = 3;
    void OnStart() override;
    TaskStatus OnTick() override;
    void OnAfterFrame() override;
    void OnEnd() override;
};

/// A sniper's shot: 10 damage to the attack target on every tick while it lives.
class SniperAttack : public MAction {
  public:
    /// Damage of one tick's shot at a unit.
    static constexpr float kDamage = 10;
    /// Damage of one tick's shot at the defended target, each point a hit point of the player:
    /// a step of the health bar the aim line warned of, not the whole bar.
    static constexpr float kTargetDamage = 3;
    TaskStatus OnTick() override;
};

}  // namespace rg::game
