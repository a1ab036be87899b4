#pragma once
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace rg {

/// An axis-aligned box in its object's space.
class BoxCollider : public Collider {
  public:
    /// Return the full size of the box, in local units.
    const Vec3& size() const { return size_; }
    /// Set the full size of the box, in local units.
    void SetSize(const Vec3& size);
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;

    RG_COMPONENT(BoxCollider)
    Vec3 size_{1, 1, 1};
};

}  // namespace rg
