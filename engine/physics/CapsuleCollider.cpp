/*
 * Turns a radius, a tip-to-tip height and an axis into a Bullet capsule at the object's world
 * scale. The setters store local units and call ShapeChanged, so that the physics world asks
 * CreateShape for a new shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>

#include "engine/content/ValueRanges.h"

namespace rg {

RG_REGISTER_COMPONENT(CapsuleCollider, "CapsuleCollider") {
    t.Field("radius", &CapsuleCollider::radius_, 0.0f, ranges::kMaxRadius);
    t.Field("height", &CapsuleCollider::height_, 0.0f, ranges::kMaxRadius);
    t.Field("direction", &CapsuleCollider::direction_,
            {{"X", ShapeAxis::X}, {"Y", ShapeAxis::Y}, {"Z", ShapeAxis::Z}});
    t.Field("center", &CapsuleCollider::center_);
    t.Field("isTrigger", &CapsuleCollider::isTrigger_);
}

void CapsuleCollider::SetSize(float radius, float height) {
    radius_ = radius;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(ShapeAxis axis) {
    direction_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    const int axis = static_cast<int>(direction_);
    const float along = s[axis];
    // A capsule's section is round, so the larger cross scale sets the radius. With radius 0.5,
    // height 2 along Y and scale (2, 1, 1), across is 2, the radius 1 and the straight part 2 - 2
    // = 0.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float radius = std::max(std::abs(radius_) * across, 1e-4f);
    // Bullet measures the straight part only; a height shorter than two radii is a sphere.
    const float straight = std::max(std::abs(height_) * along - 2 * radius, 0.0f);
    switch (direction_) {
        case ShapeAxis::X:
            return std::make_unique<btCapsuleShapeX>(radius, straight);
        case ShapeAxis::Z:
            return std::make_unique<btCapsuleShapeZ>(radius, straight);
        // The plain btCapsuleShape returned below already runs along Y.
        case ShapeAxis::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(radius, straight);
}

}  // namespace rg
