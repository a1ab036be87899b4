/*
 * Builds the primitive shapes as loose triangles, three corners each with its own normal, and
 * welds such a list into an indexed mesh. Round shapes start as a (radius, height) profile that
 * Revolve spins around y, while boxes and planes are put together from flat quads. Corners run
 * counter-clockwise seen from outside, and the flat normals are derived from that order. Weld
 * matches corners by exact value, so the builders must produce identical floats wherever two
 * triangles meet.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <tuple>

namespace rg {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// All three corners share the face normal, so the triangle shades flat. Swapping two corners flips
// both the winding and the normal.
void AddTriangle(Mesh& m, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // The length is twice the triangle's area; leaving here also keeps the division below away
    // from zero.
    if (len < 1e-9f) {
        return;  // degenerate (the poles of a sphere)
    }
    n /= len;
    m.positions.insert(m.positions.end(), {a, b, c});
    m.normals.insert(m.normals.end(), {n, n, n});
}

/// A triangle with a normal per corner (a smooth surface); skipped when degenerate.
void AddSmoothTriangle(Mesh& m, std::array<Vec3, 3> p, std::array<Vec3, 3> n) {
    if (glm::length(glm::cross(p[1] - p[0], p[2] - p[0])) < 1e-9f) {
        return;
    }
    m.positions.insert(m.positions.end(), p.begin(), p.end());
    m.normals.insert(m.normals.end(), n.begin(), n.end());
}

// The corners must go round the outline in order, because the quad is split along the a-c
// diagonal.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
}

Mesh Box() {
    Mesh m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.0f, 1.0f}) {
            Vec3 n(0), u(0), v(0);
            n[axis] = s;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            if (s < 0) {
                std::swap(u, v);  // keep the winding outward
            }
            // u x v equals n on each face, which is what makes the quad wind outward; for s = -1
            // only the swap above gives that.
            const Vec3 c = n * h;
            AddQuad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h);
        }
    }
    return m;
}

/// The outward normal (radial, up) of a profile at each of its points: the mean of the normals
/// of the edges that meet there; a pole looks straight along the axis.
std::vector<Vec2> ProfileNormals(const std::vector<Vec2>& profile) {
    std::vector<Vec2> edge;
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        const Vec2 d = profile[r + 1] - profile[r];
        // Turning an edge by a right angle points it outward only if the profile runs upward: (0,
        // 1) becomes (1, 0). Neighbouring points must differ, since a zero-length edge has no
        // direction.
        edge.push_back(glm::normalize(Vec2(d.y, -d.x)));
    }
    std::vector<Vec2> out(profile.size());
    for (size_t r = 0; r < profile.size(); ++r) {
        const bool end = r == 0 || r + 1 == profile.size();
        // The slope test tells a dome from a cone. The last edge normal of a sphere has a y above
        // 0.9, but the cone's is about (0.89, 0.45), so its tip falls through to the edge normal.
        if (end && profile[r].x == 0.0f && std::abs(edge[r == 0 ? 0 : r - 1].y) > 0.7f) {
            out[r] = Vec2(0, r == 0 ? -1.0f : 1.0f);  // a pole; a cone's tip keeps its slope
            continue;
        }
        // Point r lies between edges r - 1 and r; an end point has just one of them.
        Vec2 n(0);
        if (r > 0)
            n += edge[r - 1];
        if (r < edge.size())
            n += edge[r];
        out[r] = glm::normalize(n);
    }
    return out;
}

/// A surface of revolution around y: `profile` lists (radius, height) from bottom to top. The
/// side is smooth (round things read round); the caps are flat.
Mesh Revolve(const std::vector<Vec2>& profile, int segments, bool capBottom, bool capTop) {
    Mesh m;
    // The modulo brings the last column back to angle 0 exactly, so the seam closes without a gap
    // and its corners can be welded.
    auto angle = [&](int i) { return 2 * kPi * float(i % segments) / float(segments); };
    auto at = [&](const Vec2& p, int i) {
        const float a = angle(i);
        return Vec3(p.x * std::cos(a), p.y, p.x * std::sin(a));
    };
    const std::vector<Vec2> normals = ProfileNormals(profile);
    auto normalAt = [&](size_t r, int i) {
        const float a = angle(i);
        return Vec3(normals[r].x * std::cos(a), normals[r].y, normals[r].x * std::sin(a));
    };
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int i = 0; i < segments; ++i) {
            const std::array<Vec3, 4> p = {at(profile[r], i), at(profile[r + 1], i),
                                           at(profile[r + 1], i + 1), at(profile[r], i + 1)};
            const std::array<Vec3, 4> n = {normalAt(r, i), normalAt(r + 1, i),
                                           normalAt(r + 1, i + 1), normalAt(r, i + 1)};
            // At a pole two of the four corners coincide, so one of these two triangles is
            // degenerate and gets dropped. A full sphere keeps 168 of its 192 triangles.
            AddSmoothTriangle(m, {p[0], p[1], p[2]}, {n[0], n[1], n[2]});
            AddSmoothTriangle(m, {p[0], p[2], p[3]}, {n[0], n[2], n[3]});
        }
    }
    if (capBottom) {
        const Vec2 p = profile.front();
        for (int i = 0; i < segments; ++i) {
            // Caps use face normals, so the rim's corners differ from the side's in normal and the
            // edge stays sharp. The top cap below swaps its two rim corners to face up.
            AddTriangle(m, Vec3(0, p.y, 0), at(p, i), at(p, i + 1));
        }
    }
    if (capTop) {
        const Vec2 p = profile.back();
        for (int i = 0; i < segments; ++i) {
            AddTriangle(m, Vec3(0, p.y, 0), at(p, i + 1), at(p, i));
        }
    }
    return m;
}

// Gives rings + 1 points, both ends included: 4 rings from -pi/2 to pi/2 stop at -90, -45, 0, 45
// and 90 degrees. ProfileNormals also relies on the exact zero radius to recognise a pole.
std::vector<Vec2> HalfCircle(float radius, float centreY, int rings, float from, float to) {
    std::vector<Vec2> out;
    for (int r = 0; r <= rings; ++r) {
        const float a = from + (to - from) * float(r) / float(rings);
        // Exactly zero at the poles: cos(±pi/2) in floats is a tiny signed value, and a negative
        // radius would turn the pole triangles inside out.
        const float x = std::abs(std::cos(a)) < 1e-6f ? 0.0f : radius * std::cos(a);
        out.emplace_back(x, centreY + radius * std::sin(a));
    }
    return out;
}

}  // namespace

// Shapes are centred on the origin and one unit across, except the capsule, which is two units
// tall. Detail changes only the round shapes.
Mesh MakePrimitive(PrimitiveType type, MeshDetail detail) {
    const bool full = detail == MeshDetail::Full;
    const int segments = full ? 12 : 8;
    switch (type) {
        case PrimitiveType::Box:
            return Box();
        case PrimitiveType::Sphere:
            return Revolve(HalfCircle(0.5f, 0, full ? 8 : 4, -kPi / 2, kPi / 2), segments, false,
                           false);
        case PrimitiveType::Capsule: {
            const int rings = full ? 4 : 2;
            auto profile = HalfCircle(0.5f, -0.5f, rings, -kPi / 2, 0);
            const auto top = HalfCircle(0.5f, 0.5f, rings, 0, kPi / 2);
            // The lower arc ends at (0.5, -0.5) and the upper one starts at (0.5, 0.5), so joining
            // them creates the straight side as one more edge.
            profile.insert(profile.end(), top.begin(), top.end());
            return Revolve(profile, segments, false, false);
        }
        case PrimitiveType::Cylinder:
            return Revolve({{0.5f, -0.5f}, {0.5f, 0.5f}}, segments, true, true);
        case PrimitiveType::Cone:
            return Revolve({{0.5f, -0.5f}, {0.0f, 0.5f}}, segments, true, false);
        case PrimitiveType::Plane: {
            Mesh m;
            // One quad facing up (+y); it has no underside.
            AddQuad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
            return m;
        }
    }
    return {};
}

// Keeps the order of the corners, so every three indices are still one triangle with its winding.
// A box's 36 corners become 8 vertices by position alone, or 24 when normals must match too.
IndexedMesh Weld(const Mesh& mesh, WeldBy by) {
    const bool normals = by == WeldBy::PositionAndNormal;
    using Key = std::tuple<float, float, float, float, float, float>;
    std::map<Key, uint16_t> seen;
    IndexedMesh out;
    out.indices.reserve(mesh.positions.size());
    for (size_t v = 0; v < mesh.positions.size(); ++v) {
        const Vec3& p = mesh.positions[v];
        // A zero normal in every key leaves the position alone to decide.
        const Vec3 n = normals ? mesh.normals[v] : Vec3(0);
        const Key key{p.x, p.y, p.z, n.x, n.y, n.z};
        auto at = seen.find(key);
        if (at == seen.end()) {
            // Checked before the cast, which would otherwise wrap to 0. Index 65535 is still
            // usable, so 65536 distinct corners fit.
            if (out.positions.size() > UINT16_MAX) {
                throw std::length_error("a mesh has more corners than 16-bit indices reach");
            }
            at = seen.emplace(key, static_cast<uint16_t>(out.positions.size())).first;
            out.positions.push_back(p);
            // When welding by position alone, the result's normals stay empty.
            if (normals) {
                out.normals.push_back(n);
            }
        }
        out.indices.push_back(at->second);
    }
    return out;
}

}  // namespace rg
