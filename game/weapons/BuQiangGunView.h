#pragma once
// The rifle's model ("Weapon/BuQiang"): raises its moving part to the eye while aiming, then
// gives way to the scope picture; lowers it back on release.
#include "engine/tween/Sequence.h"
#include "game/weapons/GunView.h"

namespace rg::game {

class BuQiangAimView;

class BuQiangGunView : public GunView {
    RG_COMPONENT(BuQiangGunView)

  public:
    /// Local position of the moving part at the eye.
    static constexpr Vec3 kAimPosition{0.0f, -0.2f, 0.4f};

    /// The moving part of the model.
    ObjectRef gun;
    /// The moving part's local position before the first frame.
    Vec3 startPosition{0, 0, 0};
    /// The moving part's local Euler angles before the first frame, degrees.
    Vec3 startRotation{0, 0, 0};
    /// The two above have been recorded.
    bool isAfterStart = false;
    /// The running move of the moving part.
    Sequence sequence;

    /// Raise the part to the eye in 0.2 s, then show the scope and hide the model.
    void MoveToAim();
    /// Hide the scope and show the model at once, then lower the part in 0.2 s.
    void MoveToIdle();
    /// Put everything back at once (only once the rest pose is known).
    void MoveToIdleImmediately();

  protected:
    void OnFirstFrame() override;

  private:
    BuQiangAimView* Crosshair() const;
    void SetModelVisible(bool visible);
};

}  // namespace rg::game
