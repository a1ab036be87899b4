#pragma once
// Tree tasks that choose a unit's targets: the nearest opponent to attack or walk to, the
// defended target, and the close-range pick-up that starts an attack on contact.
#include "game/ai/tasks/MAction.h"

namespace rg {
class Collider;
}

namespace rg::game {

class IHurtObject;

/// Return the nearest live opponent of `self` (the earlier registered wins a tie); with none,
/// the defended target for an enemy and null for any other camp.
IHurtObject* SearchNearestTarget(const AIBase& self);

/// Keeps the attack target on the nearest opponent, searching again every 0.5 s.
class SearchAttackTarget : public MAction {
  public:
    /// Seconds since the last search.
    float timer = 0;
    void OnStart() override;
    TaskStatus OnTick() override;
};

/// Keeps the move target on the nearest opponent, searching again every 0.5 s.
class SearchMoveTarget : public MAction {
  public:
    /// Seconds since the last search.
    float timer = 0;
    void OnStart() override;
    TaskStatus OnTick() override;
};

/// Walks to the defended target from now on.
class SearchLimit : public MAction {
  public:
    void OnStart() override;
    TaskStatus OnTick() override { return TaskStatus::Success; }
};

/// Waits for something to attack within the unit's attack radius and attacks the first one.
class GetCloseTarget : public MAction {
  public:
    /// Carried in tree files; no behaviour reads it.
    float timer = 0;
    TaskStatus OnTick() override;
    void OnPhysicsStep() override;

  private:
    void Examine(Collider& c);
};

}  // namespace rg::game
