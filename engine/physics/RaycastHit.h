#pragma once
// The record a physics query returns for one collider it touched.
#include "engine/core/Handle.h"
#include "engine/math/Types.h"
#include "engine/physics/Collider.h"

namespace rg {

class Transform;

/// One hit of a ray, sphere sweep or sphere overlap. An empty hit (a miss) has no collider and
/// every other field zero.
struct RaycastHit {
    /// World point where the query touched the collider.
    Vec3 point{0, 0, 0};
    /// World surface normal at `point`, pointing away from the collider.
    Vec3 normal{0, 0, 0};
    /// Distance along the query from its origin, in meters (0 for overlaps).
    float distance = 0;
    /// The collider touched; empty for a miss or once the collider is destroyed.
    Ref<Collider> collider;

    /// Return the transform of the collider's object, or null for a miss.
    Transform* transform() const;
    /// Return whether the query touched a collider.
    explicit operator bool() const { return static_cast<bool>(collider); }
};

}  // namespace rg
