#pragma once
// Line lists a debug view can draw: colliders and navigation meshes, in world space.
#include <vector>

#include "engine/math/Types.h"

namespace rg {

/// World-space line segments: vertices[2i] to vertices[2i+1], coloured colors[i].
struct DebugLines {
    std::vector<Vec3> vertices;
    std::vector<Color> colors;

    /// Append one segment.
    void Add(const Vec3& a, const Vec3& b, const Color& color) {
        vertices.push_back(a);
        vertices.push_back(b);
        colors.push_back(color);
    }
    /// Return the number of segments.
    size_t size() const { return colors.size(); }
};

}  // namespace rg
