#pragma once
// Draws a straight band between two points, turned to face the camera.
#include <array>
#include <memory>

#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace rg {

class LineRenderer : public Component {
    RG_COMPONENT(LineRenderer)
  public:
    /// Start and end; world space, or the object's local space when useWorldSpace is false.
    /// Only the first two points are drawn; fewer than two draw nothing.
    std::vector<Vec3> positions{Vec3(0), Vec3(0, 0, 1)};
    bool useWorldSpace = true;
    float width = 0.05f;  // metres
    Color color{};
    /// Optional shared material; its colour multiplies `color`.
    std::shared_ptr<Material> material;

    /// Set point `index` (0 or 1), growing the list if needed.
    void SetPosition(int index, const Vec3& p);
    /// Return the first two points in world space (call only with two or more points).
    std::array<Vec3, 2> worldPositions() const;
};

}  // namespace rg
