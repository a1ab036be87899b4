#pragma once
// Tree tasks that make a unit act: blow itself up, let a vehicle's passengers off, turn a pig
// into a coin, play an animation state for a while.
#include <string>

#include "game/ai/tasks/MAction.h"

namespace rg::game {

/// Sets off the explosive the unit carries among its children.
class BoomSelf : public MAction {
  public:
    /// Carried in tree files (a path); no behaviour reads it.
    std::string ExploreObj;
    void OnStart() override;
    TaskStatus OnTick() override { return TaskStatus::Success; }
};

/// A vehicle has arrived: its passengers get off.
class CarTakeDown : public MAction {
  public:
    /// Carried in tree files; no behaviour reads it.
    float timer = 0;
    void OnStart() override;
    TaskStatus OnTick() override { return TaskStatus::Success; }
};

/// A pig turns into a coin.
class ChangeToCoin : public MAction {
  public:
    void OnStart() override;
    TaskStatus OnTick() override { return TaskStatus::Success; }
};

/// Plays `animName` and runs for `timer` seconds of game time (for good with `loop`). The time
/// counted is kept across runs, so a second run ends at its first tick unless it loops.
class PlayAnim : public MAction {
  public:
    /// The animation state to play.
    std::string animName;
    /// Seconds the task runs.
    float timer = 0;
    /// Run for good instead.
    bool loop = false;
    /// Seconds counted since the tree was made.
    float time = 0;
    void OnStart() override;
    TaskStatus OnTick() override;
};

}  // namespace rg::game
