#pragma once
// Tree tasks that move a unit: along its path, after its move target, to a spot near the reward
// box, and back to the start of its path.
#include "game/ai/tasks/MAction.h"

namespace rg::game {

/// Walks the unit's own path; succeeds when the mover stops.
class MovePath : public MAction {
  public:
    /// Carried in tree files; no behaviour reads it.
    float timer = 0;
    void OnStart() override;
    TaskStatus OnTick() override;
    void OnEnd() override;
};

/// Chases the move target, re-ordering the chase every 0.5 s; succeeds within 1 of it.
class MoveToTarget : public MAction {
  public:
    /// Seconds since the last chase order; carried over between runs.
    float timer = 0;
    TaskStatus OnTick() override;
    void OnEnd() override;
};

/// Runs at triple speed to a random spot 2-10 units off the reward box "EndBox".
class MoveToBox : public MAction {
  public:
    /// Carried in tree files; no behaviour reads it.
    float timer = 0;
    void OnStart() override;
    TaskStatus OnTick() override;
    void OnEnd() override;
};

/// Restarts the unit's path at point 0.
class ResetMove : public MAction {
  public:
    void OnStart() override;
    TaskStatus OnTick() override { return TaskStatus::Success; }
};

}  // namespace rg::game
