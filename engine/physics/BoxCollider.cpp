#include "engine/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>

namespace rg {

RG_REGISTER_COMPONENT(BoxCollider, "BoxCollider") {
    t.Field("size", &BoxCollider::size_);
    t.Field("center", &BoxCollider::center_);
    t.Field("isTrigger", &BoxCollider::isTrigger_);
}

void BoxCollider::SetSize(const Vec3& size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) const {
    const Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet keeps the margin inside the box's extents, so the shape stays exactly this size;
    // a margin larger than a thin box would swallow it.
    box->setMargin(std::min({0.04f, half.x, half.y, half.z}));
    return box;
}

}  // namespace rg
