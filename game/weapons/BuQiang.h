#pragma once
// The rifle: zooms while held and fires by itself once the hold has lasted 0.5 s and the
// crosshair has rested 0.2 s on the same living target. It never reloads: the count runs below
// zero without closing the fire gate.
#include "engine/core/Handle.h"
#include "game/weapons/BuQiangAim.h"
#include "game/weapons/GunBaseT.h"

namespace rg::game {

class BuQiang : public GunBaseT<BuQiangAim> {
  public:
    /// Hold time before the rifle looks for a target, seconds.
    static constexpr float kHoldBeforeAim = 0.5f;
    /// Time the crosshair must rest on one target, seconds.
    static constexpr float kRestOnTarget = 0.2f;
    /// Muzzle speed, units per second.
    static constexpr float kMuzzleSpeed = 500;

    /// A hold is in progress.
    bool isOnHold = false;
    /// Hold time since the last shot, seconds (kept across releases).
    float timer = 0;
    /// Time the crosshair has rested on `target`, seconds.
    float aimTimer = 0;
    /// What the crosshair ray hit last.
    ObjectRef target;

    WeaponType Type() const override { return WeaponType::BuQiang; }
    /// Does nothing: the rifle has unlimited rounds.
    void Reload() override {}
    /// One frame of hold: look for a living target and fire when rested on it.
    void OnHold() override;
    /// One rifle bullet towards `targetPos` (or along the muzzle), then the recoil.
    void Fire(std::optional<Vec3> targetPos) override;
    void CancelHold() override;
};

}  // namespace rg::game
