#pragma once
// How one bone of a ragdoll hangs from the bone above it. Put it on the bone's object (the one
// with the bone's Rigidbody); a bone without one hangs from a cone-twist joint with the default
// limits. The joint's pivot is the bone's origin.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace rg {

/// The kinds of joint a bone can hang from.
enum class JointKind {
    ConeTwist,  ///< swings inside a cone about `axis` and twists about it (shoulders, hips, neck)
    Hinge,      ///< turns about `axis` only, between two angles (knees, elbows)
};

class RagdollJoint : public Component {
    RG_COMPONENT(RagdollJoint)
  public:
    /// Return the kind of joint.
    JointKind kind() const { return kind_; }
    /// Set the kind of joint (read when the ragdoll builds its joints).
    void SetKind(JointKind kind) { kind_ = kind; }
    /// Return the joint axis in the bone's own space (twist axis, or hinge axis).
    const Vec3& axis() const { return axis_; }
    /// Set the joint axis in the bone's own space.
    void SetAxis(const Vec3& axis) { axis_ = axis; }
    /// Return the widest swing away from the axis, in degrees (cone-twist).
    float swingLimit() const { return swingLimit_; }
    /// Set the widest swing, in degrees.
    void SetSwingLimit(float degrees) { swingLimit_ = degrees; }
    /// Return the widest twist about the axis either way, in degrees (cone-twist).
    float twistLimit() const { return twistLimit_; }
    /// Set the widest twist, in degrees.
    void SetTwistLimit(float degrees) { twistLimit_ = degrees; }
    /// Return the hinge's lowest and highest angle, in degrees from the rest pose.
    float lowLimit() const { return lowLimit_; }
    float highLimit() const { return highLimit_; }
    /// Set the hinge's range, in degrees from the rest pose.
    void SetLimits(float lowDegrees, float highDegrees) {
        lowLimit_ = lowDegrees;
        highLimit_ = highDegrees;
    }

  private:
    JointKind kind_ = JointKind::ConeTwist;
    Vec3 axis_{0, 1, 0};
    float swingLimit_ = 30;
    float twistLimit_ = 20;
    float lowLimit_ = -45;
    float highLimit_ = 45;
};

}  // namespace rg
