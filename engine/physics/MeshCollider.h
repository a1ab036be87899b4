#pragma once
#include <cstdint>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace rg {

/// A static triangle mesh (level geometry). It never moves with a dynamic body: under one it
/// stays out of the body's shape and only queries see it.
class MeshCollider : public Collider {
  public:
    /// Return the vertices, in local units.
    const std::vector<Vec3>& vertices() const { return vertices_; }
    /// Return the triangle list: three vertex indices per triangle.
    const std::vector<int>& indices() const { return indices_; }
    /// Replace the mesh; indices out of range or a count not divisible by 3 throw
    /// std::invalid_argument and leave the mesh as it was.
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    bool canBeDynamic() const override { return false; }

    RG_COMPONENT(MeshCollider)
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
};

}  // namespace rg
