#pragma once
// The engine's value types: glm vectors and quaternions, used by value everywhere.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rg {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// A colour with channels in 0..1 (content files write 0..255).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace rg
