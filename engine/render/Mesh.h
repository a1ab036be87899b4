#pragma once
// Primitive meshes for the low-poly look. Flat faces (the box, the plane, the caps) carry their
// face normal; round sides (sphere, capsule, the sides of cylinder and cone) carry the surface's
// own normal at each corner, so they shade smooth. Sizes: box 1 x 1 x 1, sphere, cylinder and cone
// 1 across (cylinder and cone 1 tall), capsule 1 across and 2 tall, plane 1 x 1 in x-z facing up;
// all centred on the origin.
#include <cstdint>
#include <vector>

#include "engine/math/Types.h"

namespace rg {

/// The built-in shapes a mesh renderer can draw.
enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane };

/// A triangle list with one normal per vertex.
struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    /// Return the number of triangles.
    size_t triangleCount() const { return positions.size() / 3; }
};

/// How finely round shapes are cut: in full for what the camera sees, coarse (about a third of
/// the triangles, every corner still on the true surface) for what only casts a shadow.
enum class MeshDetail { Full, Coarse };

/// Return the mesh of a primitive.
Mesh MakePrimitive(PrimitiveType type, MeshDetail detail = MeshDetail::Full);

/// A mesh whose triangles share their corners: each distinct corner once, and three indices a
/// triangle. A renderer shades a shared corner once instead of once per triangle that uses it.
struct IndexedMesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // empty when welded by position alone
    std::vector<uint16_t> indices;
};

/// What makes two corners of a triangle list the same corner.
enum class WeldBy { PositionAndNormal, Position };

/// Return `mesh` with its equal corners merged, the triangles in the same order and winding.
IndexedMesh Weld(const Mesh& mesh, WeldBy by);

}  // namespace rg
