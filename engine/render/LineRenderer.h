#pragma once
// Draws a straight band between two points, turned to face the camera.
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace rg {

class LineRenderer : public Component {
  public:
    /// Start and end; world space, or the object's local space when useWorldSpace is false.
    std::array<Vec3, 2> positions{Vec3(0), Vec3(0, 0, 1)};
    bool useWorldSpace = true;
    float width = 0.05f;  // metres
    Color color{};
    /// Optional shared material; its colour multiplies `color`.
    std::shared_ptr<Material> material;

    /// Set point `index` (0 or 1).
    void SetPosition(int index, const Vec3& p) { positions.at(static_cast<size_t>(index)) = p; }
    /// Return the two points in world space.
    std::array<Vec3, 2> worldPositions() const;
};

}  // namespace rg
