#pragma once
// Scene-wide look: linear fog, the sun (one directional light with its shadow map), the sky and
// anti-aliasing.
#include "engine/math/Types.h"

namespace rg {

/// The sky dome drawn behind everything by a camera that clears to a solid colour. While it is
/// on, the fog takes the horizon's colour so the far end of a scene fades into the sky.
struct SkySettings {
    bool enabled = false;
    Color zenith{0.32f, 0.55f, 0.86f, 1};   // straight up
    Color horizon{0.78f, 0.86f, 0.93f, 1};  // the band along the horizon, and the fog
    Color ground{0.45f, 0.42f, 0.38f, 1};   // light bounced up from below, for the ambient
    float sunSize = 0.035f;                 // the sun disc's radius, radians
};

/// Sun shadows: a depth map seen from the sun, fitted to the first `distance` metres of the view.
struct ShadowSettings {
    bool enabled = true;
    int mapSize = 1024;         // texels a side
    float distance = 45.0f;     // metres of the view that receive shadows
    float strength = 0.9f;      // share of the sunlight a shadow takes away
    float casterReach = 20.0f;  // metres along the light a caster's shadow can fall
};

struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStart = 10.0f;  // metres from the camera where fog begins
    float fogEnd = 120.0f;   // metres where fog hides everything
    Vec3 lightDirection = glm::normalize(Vec3(0.3f, -1.0f, 0.5f));  // the way the light travels
    Color lightColor{1, 1, 1, 1};
    float ambient = 0.45f;  // share of the colour lit where the light does not reach
    SkySettings sky;
    ShadowSettings shadows;
    // Anti-aliasing: samples per pixel of the scene image (1: none), or one sample smoothed on
    // the way to the screen. A software rasteriser (llvmpipe) skips both unless told to: there
    // either costs about as much again as the whole frame.
    int msaaSamples = 4;
    bool fxaa = false;
    bool antiAliasInSoftware = false;

    /// Return the fog colour the shaders use: the sky's horizon while the sky is on.
    Color effectiveFogColor() const { return sky.enabled ? sky.horizon : fogColor; }
};

}  // namespace rg
