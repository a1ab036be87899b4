#pragma once
// Scene-wide look: linear fog and the one directional light.
#include "engine/math/Types.h"

namespace rg {

struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStart = 10.0f;  // metres from the camera where fog begins
    float fogEnd = 120.0f;   // metres where fog hides everything
    Vec3 lightDirection = glm::normalize(Vec3(0.3f, -1.0f, 0.5f));  // the way the light travels
    Color lightColor{1, 1, 1, 1};
    float ambient = 0.45f;  // share of the colour lit where the light does not reach
};

}  // namespace rg
