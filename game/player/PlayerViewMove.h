#pragma once
// Drag-to-look: the first touch's movement turns the view while a press is in progress, scaled
// down when zoomed in; after every other frame update the offset is clamped to +-30 degrees of
// pitch and yaw around the node's start rotation and applied. Touch movement turns the view while
// a press is in progress (on a desktop the mouse arrives as touch 0); the other controls (a
// stick, the arrow keys, a captured mouse) turn it through Look, by the same drag rule.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "game/weapons/IGunRig.h"

namespace rg::game {

class PlayerViewMove : public Component, public IViewKick {
    RG_COMPONENT(PlayerViewMove)

  public:
    /// Largest pitch and yaw away from the start rotation, degrees.
    static constexpr float kMaxOffset = 30;

    /// Degrees of turn per pixel of drag at field of view 60.
    float moveSpeed = 1;
    /// Offset from the start rotation, degrees: x pitch, y yaw, z roll (z is not clamped).
    Vec3 moveOffset{0, 0, 0};
    /// When set, drags are ignored and the rotation is left alone.
    bool limitMove = false;
    /// A primary press is in progress.
    bool haveDown = false;
    /// Euler angles of the rig at its node, degrees: the zero point of moveOffset.
    Vec3 startRotation{0, 0, 0};

    /// Take the Player object's world rotation as the start rotation and clear the offset.
    void SetStartRotation();
    /// Clamp the offset and apply the rotation now, whatever limitMove says.
    void RefreshRotate() override;
    /// The aims' kicks move moveOffset.
    Vec3 kickOffset() const override { return moveOffset; }
    void SetKickOffset(const Vec3& offset) override { moveOffset = offset; }
    /// Turn the view as a drag of `pixels` (x right, y up) would, press or not; ignored while
    /// limitMove is set.
    void Look(Vec2 pixels);
    /// Return the drag factor for a field of view: 0.5 at 40 degrees, 1 at 60.
    static float FieldOfViewFactor(float fieldOfView);

  protected:
    void OnFrame() override;
    void OnAfterFrame() override;
};

}  // namespace rg::game
