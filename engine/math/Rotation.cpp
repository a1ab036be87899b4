#include "engine/math/Rotation.h"

#include <algorithm>
#include <cmath>

namespace rg {
namespace {

constexpr float kGimbalLimit = 0.99999f;

Quat AxisAngle(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

}  // namespace

Quat QuatFromEuler(const Vec3& degrees) {
    return AxisAngle(degrees.y, {0, 1, 0}) * AxisAngle(degrees.x, {1, 0, 0}) *
           AxisAngle(degrees.z, {0, 0, 1});
}

Vec3 EulerFromQuat(const Quat& q) {
    // For M = Ry Rx Rz: m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x,
    // m10 = cos x sin z, m11 = cos x cos z (row, column). glm indexes [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float m12 = m[2][1];
    float x, y, z;
    if (std::abs(m12) < kGimbalLimit) {
        x = std::asin(-m12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll share an axis; put it all in yaw.
        x = m12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapDegrees360(glm::degrees(x)), WrapDegrees360(glm::degrees(y)),
            WrapDegrees360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) {
        return Quat(1, 0, 0, 0);
    }
    const Vec3 f = forward / len;
    Vec3 right = glm::cross(up, f);
    if (glm::length(right) < 1e-6f) {
        // Forward is parallel to up: any right perpendicular to forward will do.
        right = glm::cross(std::abs(f.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0), f);
    }
    right = glm::normalize(right);
    const Vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Vec3 ForwardOf(const Quat& q) {
    return q * Vec3(0, 0, 1);
}
Vec3 RightOf(const Quat& q) {
    return q * Vec3(1, 0, 0);
}
Vec3 UpOf(const Quat& q) {
    return q * Vec3(0, 1, 0);
}

float WrapDegrees360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) {
        r += 360.0f;
    }
    // fmod of a tiny negative can round to exactly 360.
    return r >= 360.0f ? 0.0f : r;
}

float WrapDegrees180(float degrees) {
    float r = WrapDegrees360(degrees);
    return r > 180.0f ? r - 360.0f : r;
}

float AngleBetween(const Quat& a, const Quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

float AngleBetween(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) {
        return 0;
    }
    const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    if (angle <= maxDegrees || angle < 1e-4f) {
        return to;
    }
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace rg
