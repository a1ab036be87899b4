#pragma once
// The rocket launcher's crosshair ("Aim/Aim_RPG"): an animation controller whose "Hold" trigger
// plays the aiming animation and whose "Idle" trigger returns to rest.
#include "engine/anim/AnimationController.h"
#include "game/weapons/GunAimView.h"

namespace rg::game {

class RPGAimView : public GunAimView {
    RG_COMPONENT(RPGAimView)

  public:
    /// The crosshair's animation controller.
    Ref<AnimationController> animator;

    /// Set the trigger "Hold".
    void OnStartHold() override;
    /// Set the trigger "Idle".
    void OnCancelHold() override;
};

}  // namespace rg::game
