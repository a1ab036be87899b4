/*
 * Checks a triangle list and bakes it, scaled, into a Bullet BVH mesh shape. SetMesh rejects a bad
 * list by throwing, whereas CreateShape logs it and returns an empty shape, so the PhysicsWorld
 * still has a shape to register. Both use the same check.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rg {

RG_REGISTER_COMPONENT(MeshCollider, "MeshCollider") {
    t.Field("vertices", &MeshCollider::vertices_);
    t.Field("indices", &MeshCollider::indices_);
    t.Field("isTrigger", &MeshCollider::isTrigger_);
}

namespace {

/// Return a description of what is wrong with the triangle list, or "".
std::string MeshProblem(const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
    if (indices.size() % 3 != 0) {
        return "index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size()) {
            return "index " + std::to_string(i) + " (" + std::to_string(indices[i]) +
                   ") is outside the " + std::to_string(vertices.size()) + " vertices";
        }
    }
    return {};
}

/// Owns the triangle data the Bullet mesh shape only points at.
class OwnedMeshShape : public btBvhTriangleMeshShape {
  public:
    // The base is constructed first and takes the raw pointer; only then does ownership move into
    // mesh_, which leaves the data at the same address.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

  private:
    std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    // Checking the arguments before either assignment keeps the old mesh intact when this throws.
    if (std::string problem = MeshProblem(vertices, indices); !problem.empty()) {
        throw std::invalid_argument("MeshCollider: " + problem);
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) const {
    // Content can fill the fields without SetMesh, so a bad list is refused here as well.
    if (std::string problem = MeshProblem(vertices_, indices_); !problem.empty()) {
        log::Error("MeshCollider on \"{}\": {}", gameObject().name(), problem);
        return std::make_unique<btEmptyShape>();
    }
    // An empty list passes the check but has no triangles to build a tree from.
    if (indices_.empty()) {
        return std::make_unique<btEmptyShape>();
    }
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    auto at = [&](int i) {
        // Scale is baked into the vertices, so a later scale change needs a new shape.
        const Vec3 v = vertices_[static_cast<size_t>(i)] * scale;
        return btVector3(v.x, v.y, v.z);
    };
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        // The final false turns off Bullet's search for duplicate vertices, so each triangle
        // stores three of its own: 6 indices give 2 triangles and 6 stored vertices.
        mesh->addTriangle(at(indices_[i]), at(indices_[i + 1]), at(indices_[i + 2]), false);
    }
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace rg
