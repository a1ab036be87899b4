#include "engine/math/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"

namespace rg {
namespace {

constexpr float kEps = 1e-4f;

void ExpectVecNear(const Vec3& actual, const Vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps) << "x";
    EXPECT_NEAR(actual.y, expected.y, eps) << "y";
    EXPECT_NEAR(actual.z, expected.z, eps) << "z";
}

// Two quaternions are the same rotation when they agree up to sign.
void ExpectSameRotation(const Quat& a, const Quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, 1e-4f);
}

// Angles compared on the circle, so 359.99997 matches 0.
float AngleGap(float a, float b) {
    return std::abs(WrapDegrees180(a - b));
}

struct AxisCase {
    const char* name;
    Vec3 euler;
    Vec3 axis;      // the local axis to turn
    Vec3 expected;  // where it ends up
};

TEST(EulerConvention, TurnsAxesAsDocumented) {
    const AxisCase cases[] = {
        {"yaw 90 turns forward to right", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {"pitch 90 turns forward down", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"roll 90 turns right up", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {"yaw -90 turns forward to left", {0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
        {"pitch -90 turns forward up", {-90, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {"yaw 180 turns right to left", {0, 180, 0}, {1, 0, 0}, {-1, 0, 0}},
        // Roll applies first, then pitch, then yaw: roll 90 then yaw 90 sends right to up still.
        {"roll then yaw keeps rolled right up", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
        // Pitch down then yaw: forward goes down whatever the yaw.
        {"pitch then yaw looks down", {90, 45, 0}, {0, 0, 1}, {0, -1, 0}},
        // Yaw is applied last, so it turns the pitched forward about world up.
        {"pitch 45 yaw 90", {45, 90, 0}, {0, 0, 1}, {std::sqrt(0.5f), -std::sqrt(0.5f), 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectVecNear(QuatFromEuler(c.euler) * c.axis, c.expected);
    }
}

TEST(EulerConvention, BasisVectorsFollowTheRotation) {
    const Quat q = QuatFromEuler({0, 90, 0});
    ExpectVecNear(ForwardOf(q), {1, 0, 0});
    ExpectVecNear(RightOf(q), {0, 0, -1});
    ExpectVecNear(UpOf(q), {0, 1, 0});
}

TEST(EulerConvention, ReadsBackTheAnglesItWasGiven) {
    // Away from straight up/down the angles come back exactly, wrapped into [0, 360).
    const Vec3 cases[] = {{0, 0, 0},      {10, 20, 30},   {-30, 200, -45}, {80, 359, 1},
                          {-89, 90, 180}, {45, -90, 270}, {0, 0, 359.5f},  {30, 720, 0}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const Vec3 back = EulerFromQuat(QuatFromEuler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            EXPECT_LT(AngleGap(back[i], e[i]), 1e-2f) << "axis " << i;
        }
    }
}

TEST(EulerConvention, RoundTripKeepsTheRotationEverywhere) {
    // Any rotation, including pitches past 90 and straight up or down, reads back as angles that
    // rebuild the same rotation.
    Random random(7);
    std::vector<Vec3> cases = {{90, 0, 0}, {-90, 30, 40}, {90, 10, 70}, {270, 5, 5}, {135, 10, 20}};
    for (int i = 0; i < 200; ++i) {
        cases.push_back({random.Range(-360.f, 360.f), random.Range(-360.f, 360.f),
                         random.Range(-360.f, 360.f)});
    }
    for (const Vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const Quat q = QuatFromEuler(e);
        const Vec3 back = EulerFromQuat(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        ExpectSameRotation(QuatFromEuler(back), q);
    }
}

TEST(LookRotation, ForwardIsTheDirectionAndRightIsUpCrossForward) {
    const struct {
        Vec3 forward, up;
    } cases[] = {
        {{0, 0, 1}, {0, 1, 0}},          {{1, 0, 0}, {0, 1, 0}},
        {{0, 0, -5}, {0, 1, 0}},         {{1, -1, 2}, {0, 1, 0}},
        {{0.3f, 0.9f, 0.1f}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}},  // an up that is not world up
        {{2, 3, 4}, {1, 1, 0}},  // an up that is not perpendicular to forward
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward.x << "," << c.forward.y << "," << c.forward.z);
        const Quat q = LookRotation(c.forward, c.up);
        const Vec3 f = glm::normalize(c.forward);
        ExpectVecNear(ForwardOf(q), f);
        ExpectVecNear(RightOf(q), glm::normalize(glm::cross(c.up, f)));
        // A proper rotation: up completes a right-handed frame and leans toward the given up.
        ExpectVecNear(UpOf(q), glm::cross(f, RightOf(q)));
        EXPECT_GT(glm::dot(UpOf(q), c.up), -1e-5f);
    }
}

TEST(LookRotation, DegenerateInputsStayFinite) {
    // Zero forward: identity. Forward along up: still looks that way, with some perpendicular up.
    ExpectSameRotation(LookRotation({0, 0, 0}), Quat(1, 0, 0, 0));
    for (const Vec3 f : {Vec3(0, 1, 0), Vec3(0, -3, 0)}) {
        const Quat q = LookRotation(f, {0, 1, 0});
        ExpectVecNear(ForwardOf(q), glm::normalize(f));
        EXPECT_NEAR(glm::dot(RightOf(q), ForwardOf(q)), 0.0f, kEps);
        EXPECT_NEAR(glm::length(RightOf(q)), 1.0f, kEps);
    }
}

TEST(LookRotation, AgreesWithEulerYawAndPitch) {
    // Looking along yaw 90 is Euler (0, 90, 0); looking down-forward 45 degrees is pitch 45.
    ExpectSameRotation(LookRotation({1, 0, 0}), QuatFromEuler({0, 90, 0}));
    ExpectSameRotation(LookRotation({0, -1, 1}), QuatFromEuler({45, 0, 0}));
}

TEST(AngleHelpers, WrapIntoTheirRanges) {
    const struct {
        float in, wrapped360, wrapped180;
    } cases[] = {
        {0, 0, 0},        {360, 0, 0}, {-90, 270, -90}, {540, 180, 180},
        {-180, 180, 180}, {725, 5, 5}, {-1e-7f, 0, 0},  {359.9f, 359.9f, -0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_NEAR(WrapDegrees360(c.in), c.wrapped360, 1e-3f);
        EXPECT_NEAR(WrapDegrees180(c.in), c.wrapped180, 1e-3f);
        EXPECT_LT(WrapDegrees360(c.in), 360.0f);
    }
}

TEST(AngleHelpers, AnglesBetweenAndTurningTowards) {
    EXPECT_NEAR(AngleBetween(QuatFromEuler({0, 10, 0}), QuatFromEuler({0, 350, 0})), 20.0f, 1e-2f);
    EXPECT_NEAR(AngleBetween(Vec3(1, 0, 0), Vec3(0, 0, 2)), 90.0f, 1e-3f);
    EXPECT_EQ(AngleBetween(Vec3(0, 0, 0), Vec3(0, 0, 1)), 0.0f);

    // Turning takes the short way and stops at the target.
    const Quat from = QuatFromEuler({0, 10, 0});
    const Quat to = QuatFromEuler({0, 350, 0});
    const Quat step = RotateTowards(from, to, 5);
    EXPECT_NEAR(AngleBetween(from, step), 5.0f, 1e-2f);
    EXPECT_NEAR(AngleBetween(step, to), 15.0f, 1e-2f);
    ExpectSameRotation(RotateTowards(from, to, 90), to);
}

}  // namespace
}  // namespace rg
