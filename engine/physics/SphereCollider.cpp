/*
 * Registers a sphere collider's stored fields and builds its Bullet sphere from the radius and the
 * scale it is given.
 */
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

#include "engine/content/ValueRanges.h"

namespace rg {

RG_REGISTER_COMPONENT(SphereCollider, "SphereCollider") {
    t.Field("radius", &SphereCollider::radius_, 0.0f, ranges::kMaxRadius);
    t.Field("center", &SphereCollider::center_);
    t.Field("isTrigger", &SphereCollider::isTrigger_);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) const {
    // Radius 0.5 under scale (1, -3, 2) gives 1.5; a radius or scale of zero gives 1e-4.
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return std::make_unique<btSphereShape>(std::max(std::abs(radius_) * s, 1e-4f));
}

}  // namespace rg
