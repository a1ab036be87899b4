#pragma once
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "game/battle/IRunProgress.h"

namespace rg::game::Battle {

/// The loss sequence: controls locked, a cloned camera tips over and drops to the floor, and
/// after 2 s the loss window opens.
class PlayerLoseProgress : public IRunProgress {
  public:
    /// Seconds of the camera fall.
    static constexpr double kFallSeconds = 0.4;
    /// Roll of the fallen view about its own forward axis, degrees.
    static constexpr float kRollDegrees = -65.0f;
    /// Height of the fallen view above the floor, units.
    static constexpr float kAboveFloor = 0.5f;
    /// Seconds of scaled time before the loss window opens.
    static constexpr double kWindowDelay = 2.0;

    void Run() override;

    /// Return the fallen view's rotation for a node facing `nodeRotation`: its pitch dropped,
    /// then rolled about its own forward axis.
    static Quat FallenRotation(const Quat& nodeRotation);
    /// Return the height the view falls to: the floor hit below the rig + 0.5, or 0 with none.
    static float FallHeight(const Vec3& rigPosition);

  private:
    static Routine Play();
};

}  // namespace rg::game::Battle
