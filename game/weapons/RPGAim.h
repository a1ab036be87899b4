#pragma once
// The rocket launcher's aim: a press zooms in slowly and plays the crosshair's aiming
// animation; a shot or a release zooms back out quickly.
#include "engine/tween/TweenHandle.h"
#include "game/weapons/AimBase.h"

namespace rg::game {

class RPGAim : public AimBase {
  public:
    /// Field of view while aiming, degrees.
    static constexpr float kAimFieldOfView = 40;
    /// Field of view at rest, degrees.
    static constexpr float kIdleFieldOfView = 60;
    /// Seconds of the zoom in.
    static constexpr double kZoomInSeconds = 0.4;
    /// Seconds of the zoom out.
    static constexpr double kZoomOutSeconds = 0.1;

    /// The running field-of-view tween.
    TweenRef tweener;

    WeaponType weaponType() const override { return WeaponType::RPG; }
    void OnStartHold() override;
    void OnFire() override;
    void OnCancelHold() override;

  private:
    void ZoomTo(float degrees, double seconds);
};

}  // namespace rg::game
