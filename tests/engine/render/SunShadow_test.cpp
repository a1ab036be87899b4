// The sun's shadow view: it holds what the camera sees of its first metres, and it moves only in
// whole texels so shadow edges stand still while the camera moves.
#include "engine/render/SunShadow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace rg {
namespace {

constexpr int kMapSize = 1024;

ShadowViewSlice SliceFrom(const Vec3& eye, const Vec3& target) {
    return {glm::lookAt(eye, target, Vec3(0, 1, 0)), 60, 540.0f / 960.0f, 0.3f, 45};
}

TEST(SunShadowTest, HoldsTheViewSliceFromEveryAngle) {
    const struct {
        const char* name;
        Vec3 eye, target, light;
    } cases[] = {
        {"slanted sun, level view", {0, 4, 0}, {0, 3, 20}, {0.3f, -1, 0.5f}},
        {"sun overhead", {5, 10, -3}, {0, 0, 20}, {0, -1, 0}},
        {"low sun against the view", {0, 2, 0}, {10, 1, 5}, {-0.9f, -0.2f, -0.4f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ShadowViewSlice slice = SliceFrom(c.eye, c.target);
        const Mat4 sun = FitSunToView(slice, c.light, kMapSize);
        const Mat4 toWorld = glm::inverse(slice.view);
        const float tanY = std::tan(glm::radians(slice.fieldOfView) / 2);
        for (float d : {slice.nearPlane, slice.distance / 2, slice.distance}) {
            for (float sx : {-1.0f, 1.0f}) {
                for (float sy : {-1.0f, 1.0f}) {
                    const Vec4 view(sx * d * tanY * slice.aspect, sy * d * tanY, -d, 1);
                    const Vec4 clip = sun * (toWorld * view);
                    for (int axis = 0; axis < 3; ++axis) {
                        EXPECT_LE(std::abs(clip[axis]), 1.0f) << "corner at " << d << " m";
                    }
                }
            }
        }
        // Casters up to 60 m towards the sun from the slice still land in the map's depth.
        const Vec3 centre = Vec3(toWorld * Vec4(0, 0, -slice.distance / 2, 1));
        const Vec4 up = sun * Vec4(centre - glm::normalize(c.light) * 60.0f, 1);
        EXPECT_GE(up.z, -1.0f);
    }
}

TEST(SunShadowTest, MovesInWholeTexels) {
    const Vec3 light{0.3f, -1, 0.5f};
    const Mat4 a = FitSunToView(SliceFrom({0, 4, 0}, {0, 3, 20}), light, kMapSize);
    const Mat4 b = FitSunToView(SliceFrom({0.37f, 4, 0.11f}, {0.37f, 3, 20.11f}), light, kMapSize);
    // The same world point lands on the map at the same place within a texel, moved by whole
    // texels: its sub-texel position does not change.
    const Vec3 p{2, 0, 10};
    for (int axis = 0; axis < 2; ++axis) {
        const float ta = ((a * Vec4(p, 1))[axis] * 0.5f + 0.5f) * kMapSize;
        const float tb = ((b * Vec4(p, 1))[axis] * 0.5f + 0.5f) * kMapSize;
        const float shift = ta - tb;
        EXPECT_NEAR(shift, std::round(shift), 0.02f) << "axis " << axis;
    }
}

}  // namespace
}  // namespace rg
