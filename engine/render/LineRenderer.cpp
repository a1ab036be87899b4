/*
 * Registers the line's editable fields, grows its point list on demand and converts the first two
 * points to world space.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/content/ValueRanges.h"
#include "engine/core/Transform.h"

namespace rg {

RG_REGISTER_COMPONENT(LineRenderer, "LineRenderer") {
    t.Field("positions", &LineRenderer::positions);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("width", &LineRenderer::width, 0.0f, ranges::kMaxRadius);
    t.Field("color", &LineRenderer::color);
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
    // A negative index writes point 0. Growing fills gaps with zeros: index 4 on a list of two
    // leaves points 2 and 3 at the origin.
    const auto i = static_cast<size_t>(std::max(0, index));
    if (positions.size() <= i) {
        positions.resize(i + 1, Vec3(0));
    }
    positions[i] = p;
}

std::array<Vec3, 2> LineRenderer::worldPositions() const {
    if (useWorldSpace) {
        return {positions[0], positions[1]};
    }
    return {transform().TransformPoint(positions[0]), transform().TransformPoint(positions[1])};
}

}  // namespace rg
