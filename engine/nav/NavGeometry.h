#pragma once
// Gathers the walkable geometry of a scene for the navigation mesh. Internal to the service.
#include <vector>

#include "engine/math/Types.h"

namespace rg {
class Scene;
class Collider;
}  // namespace rg

namespace rg::nav {

/// Append the world-space triangles of every enabled solid collider on an active Ground-layer
/// object of `scene` (three indices per triangle).
void CollectGroundTriangles(const Scene& scene, std::vector<Vec3>& vertices,
                            std::vector<int>& indices);
/// Append the world-space triangles of one collider's surface.
void AppendColliderTriangles(const Collider& collider, std::vector<Vec3>& vertices,
                             std::vector<int>& indices);

}  // namespace rg::nav
