#pragma once
// The slow-motion final bullet of a level ("Bullet/BulletLast"), with a camera that rides along
// and is left behind 0.9 s of game time after the shot; the level ends 1 s after the shot,
// whether the bullet hit or not.
#include "engine/anim/AnimationController.h"
#include "engine/core/Subscription.h"
#include "engine/render/Camera.h"
#include "game/weapons/BulletBase.h"

namespace rg::game {

class LastBullet : public BulletBase {
    RG_COMPONENT(LastBullet)

  public:
    /// Seconds of game time after which the follow camera stays behind.
    static constexpr double kDetachCameraAfter = 0.9;
    /// Seconds of game time after which the level ends.
    static constexpr double kEndLevelAfter = 1.0;

    /// The camera inside the template that follows the bullet.
    Ref<Camera> lastCamera;
    /// Drives the follow camera's motion while it rides along.
    Ref<AnimationController> animator;

    /// A hit on a living unit or prop deals the gun's damage and flashes its hit marks.
    void OnHit(const RaycastHit& hit) override;

  protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

  private:
    void DetachCamera();
    Subscription detachTimer_;
    Subscription endTimer_;
};

}  // namespace rg::game
