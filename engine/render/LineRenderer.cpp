#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"

namespace rg {

std::array<Vec3, 2> LineRenderer::worldPositions() const {
    if (useWorldSpace) {
        return positions;
    }
    return {transform().TransformPoint(positions[0]), transform().TransformPoint(positions[1])};
}

}  // namespace rg
