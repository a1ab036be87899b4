#pragma once
// An obstacle that carves the navigation mesh while it is enabled on an active object, so
// agents plan around it. Moving it re-carves at its new place. Only its turn about the vertical
// counts.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/NavigationSystem.h"

namespace rg {

class NavObstacle : public Component {
  public:
    /// The obstacle's outline.
    enum class Shape { Box, Cylinder };

    Shape shape() const { return shape_; }
    /// Return the box's full size, in local units.
    const Vec3& size() const { return size_; }
    /// Return the shape's centre, in local units.
    const Vec3& center() const { return center_; }
    /// Return the cylinder's radius and height, in local units.
    float radius() const { return radius_; }
    float height() const { return height_; }
    /// Make it a box of `size` around `center` (local units).
    void SetBox(const Vec3& size, const Vec3& center = Vec3(0));
    /// Make it an upright cylinder around `center` (local units).
    void SetCylinder(float radius, float height, const Vec3& center = Vec3(0));
    /// Return whether it carves a navigation mesh right now.
    bool isCarving() const { return handle_ != NavWorld::kNone; }

    RG_COMPONENT(NavObstacle)
    friend class NavigationSystem;

    void OnEnable() override;
    void OnDisable() override;
    void Carve();
    void StopCarving();
    void BeforeStep();

    Shape shape_ = Shape::Box;
    Vec3 size_{1, 1, 1};
    Vec3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;

    NavBinding binding_;
    NavWorld::Handle handle_ = NavWorld::kNone;
    uint64_t carvedVersion_ = 0;
};

}  // namespace rg
