#pragma once
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace rg {

/// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
  public:
    /// Return the radius, in local units.
    float radius() const { return radius_; }
    /// Set the radius, in local units.
    void SetRadius(float radius);
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;

    RG_COMPONENT(SphereCollider)
    float radius_ = 0.5f;
};

}  // namespace rg
