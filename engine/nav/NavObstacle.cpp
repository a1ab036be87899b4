/*
 * Keeps one carved shape in a navigation world in line with a component's transform. Carve does
 * all the placing: it removes the old shape, finds a world and adds the shape anew, so a change of
 * shape, a move and a rebuilt world take the same path. BeforeStep decides when that is needed,
 * from the binding and the transform version last carved.
 */
#include "engine/nav/NavObstacle.h"

#include "engine/content/ValueRanges.h"
#include "engine/core/Engine.h"

namespace rg {

RG_REGISTER_COMPONENT(NavObstacle, "NavObstacle") {
    t.Field("shape", &NavObstacle::shape_, {{"Box", Shape::Box}, {"Cylinder", Shape::Cylinder}});
    t.Field("size", &NavObstacle::size_);
    t.Field("center", &NavObstacle::center_);
    t.Field("radius", &NavObstacle::radius_, 0.0f, ranges::kMaxRadius);
    t.Field("height", &NavObstacle::height_, 0.0f, ranges::kMaxRadius);
}

void NavObstacle::SetBox(const Vec3& size, const Vec3& center) {
    shape_ = Shape::Box;
    size_ = size;
    center_ = center;
    // While nothing is carved the new shape is only stored, and the next Carve picks it up.
    if (isCarving()) {
        Carve();
    }
}

void NavObstacle::SetCylinder(float radius, float height, const Vec3& center) {
    shape_ = Shape::Cylinder;
    radius_ = radius;
    height_ = height;
    center_ = center;
    if (isCarving()) {
        Carve();
    }
}

void NavObstacle::OnEnable() {
    NavigationSystem::Of(engine()).Add(*this);
    Carve();
}

void NavObstacle::OnDisable() {
    StopCarving();
    if (auto* system = engine().GetSystem<NavigationSystem>()) {
        system->Remove(*this);
    }
}

void NavObstacle::Carve() {
    StopCarving();
    auto* system = engine().GetSystem<NavigationSystem>();
    NavWorld* world = system ? system->WorldFor(gameObject(), binding_) : nullptr;
    if (!world) {
        return;
    }
    const Transform& t = transform();
    const Vec3 middle = t.TransformPoint(center_);
    // The absolute value keeps extents positive under a mirrored scale. A box of size (2, 1, 4) at
    // scale (1, 2, -1) gets half extents (1, 1, 2).
    const Vec3 scale = glm::abs(t.lossyScale());
    if (shape_ == Shape::Box) {
        handle_ = world->AddBoxObstacle(middle, size_ * scale * 0.5f, t.eulerAngles().y);
    } else {
        // A cylinder stays round, so the larger horizontal scale wins: radius 0.5 at scale (2, 1,
        // 3) carves 1.5.
        const float r = radius_ * std::max(scale.x, scale.z);
        const float h = height_ * scale.y;
        // The position passed is the middle of the base, half the height below the centre.
        handle_ = world->AddCylinderObstacle(middle - Vec3(0, h * 0.5f, 0), r, h);
    }
    carvedVersion_ = t.version();
}

void NavObstacle::StopCarving() {
    auto* system = engine().GetSystem<NavigationSystem>();
    // The handle is used only while its world still resolves; otherwise it is just forgotten.
    if (NavWorld* world = system ? system->Resolve(binding_) : nullptr) {
        world->RemoveObstacle(handle_);
    }
    handle_ = NavWorld::kNone;
    binding_ = {};
}

void NavObstacle::BeforeStep() {
    auto* system = engine().GetSystem<NavigationSystem>();
    const bool inWorld = system && system->Resolve(binding_);
    if (!inWorld || transform().version() != carvedVersion_) {
        Carve();  // not carving yet, the world was rebuilt, or the obstacle moved
    }
}

}  // namespace rg
