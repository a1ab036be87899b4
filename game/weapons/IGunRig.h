#pragma once
// The player rig as its guns, aims and bullets see it. The rig (player/) lives above the weapons
// and holds them, so they reach it through RigLinks::rig, which the game binds at start-up.
#include "engine/math/Types.h"

namespace rg {
class Transform;
}  // namespace rg

namespace rg::game {

class GunBase;

/// The view drag's offset, which the aims' kicks move (implemented by PlayerViewMove).
class IViewKick {
  public:
    virtual ~IViewKick() = default;
    /// Return the offset from the start rotation, degrees.
    virtual Vec3 kickOffset() const = 0;
    /// Set the offset from the start rotation, degrees.
    virtual void SetKickOffset(const Vec3& offset) = 0;
    /// Clamp the offset and apply the rotation now.
    virtual void RefreshRotate() = 0;
};

/// The rig's root and the parts of it the guns use (implemented by Player).
class IGunRig {
  public:
    virtual ~IGunRig() = default;
    /// Return the rig's root, which holds the gun models.
    virtual Transform& gunHolder() = 0;
    /// Return the gun in hand (the fire control's current gun), or null.
    virtual GunBase* gunInHand() const = 0;
    /// Add (`on`) or remove the reload reason of the fire gate; nothing without a fire control.
    virtual void SetReloadLimit(bool on) = 0;
    /// Shake the rig's camera by `strength`; nothing without a camera shake.
    virtual void ShakeCamera(float strength) = 0;
    /// Return the view drag, or null.
    virtual IViewKick* viewKick() const = 0;
};

}  // namespace rg::game
