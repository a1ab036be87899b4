#pragma once
// The Gatling gun: a stream of bullets while held, once the barrel has spun up. Holding raises
// the spin by 3 degrees per second each frame and by 5 each firing attempt (one attempt on the
// first frame after more than 0.05 s since the last); an attempt sends a bullet only once the
// spin has passed its top speed. Each bullet jitters a little around the aimed point.
#include "game/weapons/GunBaseT.h"
#include "game/weapons/JiaTeLinAim.h"

namespace rg::game {

class JiaTeLin : public GunBaseT<JiaTeLinAim> {
  public:
    /// Top barrel spin, degrees per second; an attempt fires only above it.
    static constexpr float kTopSpin = 300;
    /// Spin gained (held) or lost (released) each frame, degrees per second.
    static constexpr float kSpinPerFrame = 3;
    /// Spin gained by each firing attempt, degrees per second.
    static constexpr float kSpinPerAttempt = 5;
    /// Least time between firing attempts, seconds (an attempt needs strictly more).
    static constexpr float kAttemptInterval = 0.05f;
    /// Largest jitter added to each component of the unit shot direction.
    static constexpr float kJitter = 0.03f;
    /// Muzzle speed, units per second.
    static constexpr float kMuzzleSpeed = 200;

    /// A hold is in progress.
    bool isOnHold = false;
    /// Barrel spin, degrees per second; kept across holds and weapon changes.
    float rotateSpeed = 0;
    /// Time since the last firing attempt, seconds (kept across releases).
    float timer = 0;

    WeaponType Type() const override { return WeaponType::JiaTeLin; }
    /// The crosshair's update, then the barrel turns at the old spin, the spin changes by one
    /// frame's step and the barrel turns again at the new spin.
    void OnFrameStep() override;
    /// One frame of hold: a firing attempt when more than kAttemptInterval has passed.
    void OnHold() override;
    /// One firing attempt: spins the barrel up and, past the top spin, sends a jittered bullet.
    void Fire(std::optional<Vec3> targetPos) override;
    void CancelHold() override;
    /// The gun core's reset, and the recoil table starts over at its first entry.
    void Reset() override;
    /// Turn the barrel about its own x axis by the spin times this frame's time.
    void RotateQiangGuan();
};

}  // namespace rg::game
