#pragma once
#include "engine/core/Routine.h"
#include "game/battle/IRunProgress.h"

namespace rg::game::Battle {

/// The end-box sequence: a cloned camera flies to the reward box, the box opens, the level
/// score is added, the level ends, the pigs turn into coins and the total score is paid.
class RunBoxProgress : public IRunProgress {
  public:
    /// Seconds of scaled time before the camera starts to fly.
    static constexpr double kFlyDelay = 4.0;
    /// Seconds the flight lasts.
    static constexpr double kFlySeconds = 1.0;
    /// Where the camera ends, in the box's local space.
    static constexpr float kCameraLocal[3] = {0.05f, 4.0f, 7.0f};
    /// Its local rotation there, Euler degrees (pitch, yaw, roll).
    static constexpr float kCameraEuler[3] = {21.82f, 180.0f, 0.0f};
    /// Seconds between the end of the level and the coin payment.
    static constexpr double kPayDelay = 0.5;

    void Run() override;

  private:
    static Routine Play();
};

}  // namespace rg::game::Battle
