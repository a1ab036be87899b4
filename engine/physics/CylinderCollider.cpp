/*
 * Turns a radius, a length and an axis into a flat-ended Bullet cylinder at the object's world
 * scale. Values stay in local units until CreateShape scales them, and a setter's ShapeChanged
 * call is what gets the shape rebuilt.
 */
#include "engine/physics/CylinderCollider.h"

#include <BulletCollision/CollisionShapes/btCylinderShape.h>

#include <algorithm>

#include "engine/content/ValueRanges.h"

namespace rg {

RG_REGISTER_COMPONENT(CylinderCollider, "CylinderCollider") {
    t.Field("radius", &CylinderCollider::radius_, 0.0f, ranges::kMaxRadius);
    t.Field("height", &CylinderCollider::height_, 0.0f, ranges::kMaxRadius);
    t.Field("direction", &CylinderCollider::direction_,
            {{"X", ShapeAxis::X}, {"Y", ShapeAxis::Y}, {"Z", ShapeAxis::Z}});
    t.Field("center", &CylinderCollider::center_);
    t.Field("isTrigger", &CylinderCollider::isTrigger_);
}

void CylinderCollider::SetSize(float radius, float height) {
    radius_ = radius;
    height_ = height;
    ShapeChanged();
}

void CylinderCollider::SetDirection(ShapeAxis axis) {
    direction_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CylinderCollider::CreateShape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    const int axis = static_cast<int>(direction_);
    const float radius =
        std::max(std::abs(radius_) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]), 1e-4f);
    const float half = std::max(std::abs(height_) * s[axis] * 0.5f, 1e-4f);
    // Bullet takes half extents, with the half length in the slot of the chosen axis. Radius 0.5
    // and height 2 along Y at scale (1, 3, 2) give (1, 3, 1).
    btVector3 extents(radius, radius, radius);
    extents[axis] = half;
    std::unique_ptr<btCollisionShape> shape;
    switch (direction_) {
        case ShapeAxis::X:
            shape = std::make_unique<btCylinderShapeX>(extents);
            break;
        case ShapeAxis::Z:
            shape = std::make_unique<btCylinderShapeZ>(extents);
            break;
        case ShapeAxis::Y:
            shape = std::make_unique<btCylinderShape>(extents);
            break;
    }
    // Bullet takes the margin out of the half extents, so one above the smallest would leave a
    // negative core; a disc with half 0.01 gets 0.01, not 0.04.
    shape->setMargin(std::min({0.04f, radius, half}));
    return shape;
}

}  // namespace rg
