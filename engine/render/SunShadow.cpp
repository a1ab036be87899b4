#include "engine/render/SunShadow.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace rg {

Mat4 FitSunToView(const ShadowViewSlice& slice, const Vec3& lightDirection, int mapSize,
                  float reachBehind) {
    const float tanY = std::tan(glm::radians(slice.fieldOfView) * 0.5f);
    const float tanX = tanY * slice.aspect;
    const float nearD = slice.nearPlane;
    const float farD = std::max(slice.distance, nearD + 0.1f);
    // The slice's sphere: its centre on the view axis, equally far from the near and far rims
    // (or at the far rim's centre when that is nearer), so its size depends on the lens only.
    const float rimFar2 = farD * farD * (tanX * tanX + tanY * tanY);
    const float rimNear2 = nearD * nearD * (tanX * tanX + tanY * tanY);
    float centreD = 0.5f * (farD + nearD) + 0.5f * (rimFar2 - rimNear2) / (farD - nearD);
    centreD = std::min(centreD, farD);
    const float radius =
        std::sqrt((farD - centreD) * (farD - centreD) + rimFar2) * 1.02f;  // a little slack
    const Mat4 cameraToWorld = glm::inverse(slice.view);
    const Vec3 centre = Vec3(cameraToWorld * Vec4(0, 0, -centreD, 1));

    const Vec3 dir = glm::normalize(lightDirection);
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 lightView = glm::lookAt(Vec3(0), dir, up);
    Vec3 c = Vec3(lightView * Vec4(centre, 1));
    const float texel = 2.0f * radius / float(std::max(mapSize, 1));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const Mat4 projection = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                       -c.z - radius - reachBehind, -c.z + radius);
    return projection * lightView;
}

}  // namespace rg
