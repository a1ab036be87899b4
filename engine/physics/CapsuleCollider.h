#pragma once
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace rg {

/// The local axis a capsule or cylinder runs along.
enum class ShapeAxis { X = 0, Y = 1, Z = 2 };

/// A capsule: a cylinder with half-sphere caps, `height` long end to end.
class CapsuleCollider : public Collider {
  public:
    /// Return the radius, in local units.
    float radius() const { return radius_; }
    /// Return the length from cap tip to cap tip, in local units.
    float height() const { return height_; }
    /// Return the local axis the capsule runs along.
    ShapeAxis direction() const { return direction_; }
    /// Set the radius and tip-to-tip length, in local units.
    void SetSize(float radius, float height);
    /// Set the local axis the capsule runs along.
    void SetDirection(ShapeAxis axis);
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;

    RG_COMPONENT(CapsuleCollider)
    float radius_ = 0.5f;
    float height_ = 2.0f;
    ShapeAxis direction_ = ShapeAxis::Y;
};

}  // namespace rg
