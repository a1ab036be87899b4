#pragma once
// The rifle's aim: zooms in and raises the gun on a press, kicks the view up and punches the
// scope on each shot, zooms out and lowers the gun on release.
#include "engine/tween/TweenHandle.h"
#include "game/weapons/AimBase.h"

namespace rg::game {

class BuQiangAimView;
class BuQiangGunView;

class BuQiangAim : public AimBase {
  public:
    /// Field of view while aimed, degrees.
    static constexpr float kAimFieldOfView = 40;
    /// Field of view at rest, degrees.
    static constexpr float kIdleFieldOfView = 60;
    /// Field of view the shot kick eases towards, degrees.
    static constexpr float kKickFieldOfView = 58;
    /// Upward view kick of one shot, degrees of pitch.
    static constexpr float kRecoilPitch = -10;

    /// The running field-of-view tween of hold and release.
    TweenRef tweener2;
    /// The running recoil tween.
    TweenRef offsetTween;

    WeaponType weaponType() const override { return WeaponType::BuQiang; }
    void OnStartHold() override;
    void OnFire() override;
    void OnCancelHold() override;
    void CancelHoldImmediately() override;

  private:
    BuQiangAimView* Crosshair() const;
    BuQiangGunView* Model() const;
};

}  // namespace rg::game
