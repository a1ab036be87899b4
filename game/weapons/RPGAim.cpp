/*
 * Zooms the main camera and passes hold events to the crosshair if there is one. Press, shot and
 * release all go through ZoomTo, which replaces the tween of the one before.
 */
#include "game/weapons/RPGAim.h"

#include "game/weapons/FieldOfViewTween.h"
#include "game/weapons/GunAimView.h"

namespace rg::game {
namespace {

[[maybe_unused]] const bool kRegistered =
    AimBase::RegisterKind("RPGAim", [] { return std::make_unique<RPGAim>(); });

}  // namespace

void RPGAim::ZoomTo(float degrees, double seconds) {
    // Kill the old tween first, or a zoom in cut short by an early release would go on against the
    // zoom out.
    tweener.Kill();
    tweener = TweenMainFieldOfView(degrees, seconds);
}

void RPGAim::OnStartHold() {
    if (GunAimView* crosshair = gunAimView.get()) {
        crosshair->OnStartHold();
    }
    ZoomTo(kAimFieldOfView, kZoomInSeconds);
}

void RPGAim::OnFire() {
    if (GunAimView* crosshair = gunAimView.get()) {
        crosshair->OnFire();
    }
    ZoomTo(kIdleFieldOfView, kZoomOutSeconds);
}

void RPGAim::OnCancelHold() {
    if (GunAimView* crosshair = gunAimView.get()) {
        crosshair->OnCancelHold();
    }
    ZoomTo(kIdleFieldOfView, kZoomOutSeconds);
}

}  // namespace rg::game
