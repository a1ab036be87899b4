#pragma once
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"

namespace rg {

/// A cylinder with flat ends, `height` long.
class CylinderCollider : public Collider {
  public:
    /// Return the radius, in local units.
    float radius() const { return radius_; }
    /// Return the length between the flat ends, in local units.
    float height() const { return height_; }
    /// Return the local axis the cylinder runs along.
    ShapeAxis direction() const { return direction_; }
    /// Set the radius and length, in local units.
    void SetSize(float radius, float height);
    /// Set the local axis the cylinder runs along.
    void SetDirection(ShapeAxis axis);
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;

    RG_COMPONENT(CylinderCollider)
    float radius_ = 0.5f;
    float height_ = 2.0f;
    ShapeAxis direction_ = ShapeAxis::Y;
};

}  // namespace rg
