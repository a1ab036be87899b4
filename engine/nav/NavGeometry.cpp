/*
 * Turns the colliders of a scene into one list of world-space triangles. CollectGroundTriangles()
 * starts at each root, CollectFrom() walks down the children and picks the colliders, and
 * AppendColliderTriangles() chooses the box, mesh or convex hull routine by type. The routines
 * share the two output arrays, so each notes the vertex count before adding its own and shifts its
 * indices by that base.
 */
#include "engine/nav/NavGeometry.h"

#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

namespace rg::nav {

namespace {

void AppendBox(const BoxCollider& box, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    const Transform& t = box.transform();
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the side on x, y and z: i = 5 (binary 101) gives (0.5,
        // -0.5, 0.5).
        const Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        vertices.push_back(t.TransformPoint(box.center() + corner * box.size()));
    }
    // Two triangles per face, wound counter-clockwise seen from outside (Recast reads the
    // winding to tell floors from ceilings).
    static const int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6},
                                      {0, 1, 4}, {1, 5, 4}, {2, 6, 3}, {3, 6, 7},
                                      {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    // With 8 vertices already in the list, the face {2, 6, 3} becomes 10, 14, 11. Its corners all
    // have y = 0.5 and its normal points up, so it reads as floor.
    for (const auto& f : kFaces) {
        indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2]});
    }
}

void AppendMesh(const MeshCollider& mesh, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    const Transform& t = mesh.transform();
    const int base = static_cast<int>(vertices.size());
    const int count = static_cast<int>(mesh.vertices().size());
    for (const Vec3& v : mesh.vertices()) {
        vertices.push_back(t.TransformPoint(v));
    }
    const auto& src = mesh.indices();
    // An incomplete triple at the end is ignored: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < src.size(); i += 3) {
        // Checked before the base is added, since afterwards a bad index could land on another
        // collider's vertex. Only the broken triangle is dropped.
        if (src[i] < 0 || src[i + 1] < 0 || src[i + 2] < 0 || src[i] >= count ||
            src[i + 1] >= count || src[i + 2] >= count) {
            continue;  // the physics side logs a broken mesh
        }
        indices.insert(indices.end(), {base + src[i], base + src[i + 1], base + src[i + 2]});
    }
}

void AppendConvexHull(const Collider& collider, std::vector<Vec3>& vertices,
                      std::vector<int>& indices) {
    const Transform& t = collider.transform();
    // The scale goes into the shape here, so the hull points below get only rotation and origin;
    // TransformPoint() would scale them a second time.
    const std::unique_ptr<btCollisionShape> shape = collider.CreateShape(glm::abs(t.lossyScale()));
    if (!shape->isConvex()) {
        return;
    }
    btShapeHull hull(static_cast<const btConvexShape*>(shape.get()));
    if (!hull.buildHull(shape->getMargin())) {
        return;
    }
    const Quat rotation = t.rotation();
    const Vec3 origin = t.TransformPoint(collider.center());
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < hull.numVertices(); ++i) {
        const btVector3& v = hull.getVertexPointer()[i];
        vertices.push_back(origin + rotation * Vec3(v.x(), v.y(), v.z()));
    }
    for (int i = 0; i + 2 < hull.numIndices(); i += 3) {
        const unsigned int* idx = hull.getIndexPointer() + i;
        int a = static_cast<int>(idx[0]);
        int b = static_cast<int>(idx[1]);
        const int c = static_cast<int>(idx[2]);
        // Face every triangle away from the shape's centre: Recast tells floors by winding.
        const btVector3* v = hull.getVertexPointer();
        // The points are still relative to the shape's centre, so a normal facing inward has a
        // negative dot product with a corner. For a = (0,1,0), b = (1,1,0), c = (0,1,1) the normal
        // is (0,-1,0) and the dot product -1, so a and b are swapped.
        if ((v[b] - v[a]).cross(v[c] - v[a]).dot(v[a]) < 0) {
            std::swap(a, b);
        }
        indices.insert(indices.end(), {base + a, base + b, base + c});
    }
}

void CollectFrom(const Transform& t, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    const GameObject& o = t.gameObject();
    // Returning before the children leaves out the whole subtree, which is why activeSelf() is
    // enough without asking the parents.
    if (!o.activeSelf()) {
        return;
    }
    // The layer decides only about this object's own colliders; children are visited either way.
    if (o.layer() == kGroundLayer) {
        for (const Collider* c : o.GetComponents<Collider>()) {
            if (c->enabled() && !c->isTrigger()) {
                AppendColliderTriangles(*c, vertices, indices);
            }
        }
    }
    for (const Transform* child : t.children()) {
        CollectFrom(*child, vertices, indices);
    }
}

}  // namespace

void AppendColliderTriangles(const Collider& collider, std::vector<Vec3>& vertices,
                             std::vector<int>& indices) {
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        AppendBox(*box, vertices, indices);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        AppendMesh(*mesh, vertices, indices);
    } else {
        AppendConvexHull(collider, vertices, indices);
    }
}

void CollectGroundTriangles(const Scene& scene, std::vector<Vec3>& vertices,
                            std::vector<int>& indices) {
    for (const GameObject* root : scene.roots()) {
        CollectFrom(root->transform(), vertices, indices);
    }
}

}  // namespace rg::nav
