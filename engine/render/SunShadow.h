#pragma once
// Where the sun's shadow map looks: an orthographic view along the light that holds the first
// metres of a camera's view.
#include "engine/math/Types.h"

namespace rg {

/// What the fit needs to know of the camera.
struct ShadowViewSlice {
    Mat4 view{1};            // the camera's world-to-view matrix (looking down -z)
    float fieldOfView = 60;  // vertical, degrees
    float aspect = 1;        // width / height
    float nearPlane = 0.3f;  // metres
    float distance = 45;     // metres of the view the map covers
};

/// Return the sun's clip matrix for `slice`: it holds the sphere around the slice of the view
/// frustum, reaches `reachBehind` metres further towards the sun (for casters out of view), and
/// its centre moves in whole texels of a `mapSize` map, so shadow edges do not crawl while the
/// camera moves and turns. `lightDirection` is the way the light travels.
Mat4 FitSunToView(const ShadowViewSlice& slice, const Vec3& lightDirection, int mapSize,
                  float reachBehind = 80.0f);

}  // namespace rg
