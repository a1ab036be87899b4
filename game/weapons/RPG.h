#pragma once
// The rocket launcher: one rocket per hold, launched on release when the hold lasted more than
// 0.4 s. The hold time starts from 0 on every hold.
#include "game/weapons/GunBaseT.h"
#include "game/weapons/RPGAim.h"

namespace rg::game {

class RPG : public GunBaseT<RPGAim> {
  public:
    /// A release fires only after a hold strictly longer than this, seconds.
    static constexpr float kLeastHold = 0.4f;
    /// Muzzle speed, units per second.
    static constexpr float kMuzzleSpeed = 100;

    /// A hold is in progress.
    bool isOnHold = false;
    /// Time held so far, seconds.
    float timer = 0;

    WeaponType Type() const override { return WeaponType::RPG; }
    /// One frame of hold: count the hold time.
    void OnHold() override;
    /// The aim's release, then a rocket when the hold was long enough; the hold time restarts.
    void CancelHold() override;
    /// One rocket towards `targetPos` (or along the muzzle).
    void Fire(std::optional<Vec3> targetPos) override;
};

}  // namespace rg::game
