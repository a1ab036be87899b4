/*
 * Finds faces of static scene pieces that share a plane and overlap, and reports them as content
 * errors. CheckScene is registered with the content checks at start-up; for a scene it walks the
 * JSON tree with Collect, which turns boxes and planes into world-space faces through FacesOf.
 * TouchingPairs then narrows these to pairs whose bounds meet, and Coplanar makes the exact
 * decision on each remaining pair. Faces are referred to by their index in one list, so that list
 * must not change between pairing and reporting.
 */
#include "engine/render/CoplanarSurfaceCheck.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/content/ContentChecker.h"
#include "engine/math/Rotation.h"

namespace rg {

namespace {

constexpr float kPlaneTolerance = 1e-3f;    // metres: nearer than this is one plane
constexpr float kOverlapTolerance = 1e-3f;  // metres: touching edges are no overlap

/// The spread of `corners` along `axis`.
std::pair<float, float> Spread(const std::vector<Vec3>& corners, const Vec3& axis) {
    float lo = std::numeric_limits<float>::max();
    float hi = -lo;
    for (const Vec3& c : corners) {
        const float d = glm::dot(c, axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    return {lo, hi};
}

/// Return whether two convex polygons in one plane (normal `n`) overlap: no edge direction of
/// either separates them by less than the tolerance.
bool Overlap(const std::vector<Vec3>& a, const std::vector<Vec3>& b, const Vec3& n) {
    // A separating-axis test: two convex shapes are apart exactly when some edge of one of them
    // has a perpendicular along which their spreads do not meet, so the edges of both must be
    // tried.
    for (const auto* poly : {&a, &b}) {
        for (size_t i = 0; i < poly->size(); ++i) {
            const Vec3 edge = (*poly)[(i + 1) % poly->size()] - (*poly)[i];
            const Vec3 axis = glm::cross(n, edge);
            const float len = glm::length(axis);
            // Repeated corners give an edge without a direction; dividing by its length would
            // spoil the axis.
            if (len < 1e-6f) {
                continue;
            }
            const auto [alo, ahi] = Spread(a, axis / len);
            const auto [blo, bhi] = Spread(b, axis / len);
            // The shared length along the axis. Spreads 0 to 1 and 1 to 2 share 0, so floor tiles
            // laid edge to edge count as apart; 0 to 1 and 0.9 to 2 share 0.1 and the search goes
            // on.
            if (std::min(ahi, bhi) - std::max(alo, blo) <= kOverlapTolerance) {
                return false;
            }
        }
    }
    return true;
}

// Static pieces of a scene file (its own boxes and planes; template instances are their
// template's business), walked with their world matrices.
void Collect(const Json& node, const std::string& pointer, const Mat4& parent,
             std::vector<StaticFace>& faces) {
    if (!node.is_object()) {
        return;
    }
    Mat4 local(1);
    // A missing or malformed vector falls back to its default, so a broken node does not stop the
    // walk.
    const auto vec3 = [&](const char* key, Vec3 fallback) {
        const auto it = node.find(key);
        if (it == node.end() || !it->is_array() || it->size() != 3) {
            return fallback;
        }
        for (const auto& v : *it) {
            if (!v.is_number()) {
                return fallback;
            }
        }
        return Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    };
    // Each step multiplies on the right, so a corner is scaled first, then rotated, then moved.
    local = glm::translate(local, vec3("position", Vec3(0)));
    local *= glm::mat4_cast(QuatFromEuler(vec3("rotation", Vec3(0))));
    local = glm::scale(local, vec3("scale", Vec3(1)));
    const Mat4 world = parent * local;
    // This leaves before the children are visited too, so nothing below a template instance is
    // collected.
    if (node.contains("template")) {
        return;
    }
    if (const auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
        for (const auto& c : *comps) {
            if (!c.is_object() || c.value("type", "") != "MeshRenderer") {
                continue;
            }
            const Json fields = c.value("fields", Json::object());
            const std::string mesh = fields.value("mesh", "Box");
            if (mesh != "Box" && mesh != "Plane") {
                continue;
            }
            const auto add = FacesOf(world, mesh == "Plane", fields.value("material", ""), pointer);
            faces.insert(faces.end(), add.begin(), add.end());
        }
    }
    if (const auto kids = node.find("children"); kids != node.end() && kids->is_array()) {
        for (size_t i = 0; i < kids->size(); ++i) {
            Collect((*kids)[i], pointer + "/children/" + std::to_string(i), world, faces);
        }
    }
}

// Faces that lie in one plane and overlap have overlapping bounds (widened by more than the
// tolerances), so only pairs whose bounds overlap are worth the full test: a sweep over the
// bounds along the axis the scene spreads out along most, against the size of its faces.
// Returns the pairs (i < j) in the order the loop over every pair would meet them.
std::vector<std::pair<size_t, size_t>> TouchingPairs(const std::vector<StaticFace>& faces) {
    // Works out at 0.02 metres, added on both sides of the bounds, so pairs up to 0.04 metres
    // apart still reach the full test.
    constexpr float kMargin = 10 * (kPlaneTolerance + kOverlapTolerance);
    std::vector<std::pair<Vec3, Vec3>> bounds;
    bounds.reserve(faces.size());
    Vec3 sceneLo(std::numeric_limits<float>::max());
    Vec3 sceneHi(-std::numeric_limits<float>::max());
    Vec3 extents(0);
    for (const StaticFace& f : faces) {
        Vec3 lo(std::numeric_limits<float>::max());
        Vec3 hi(-std::numeric_limits<float>::max());
        for (const Vec3& c : f.corners) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        bounds.emplace_back(lo - kMargin, hi + kMargin);
        sceneLo = glm::min(sceneLo, lo);
        sceneHi = glm::max(sceneHi, hi);
        extents += hi - lo + 2 * kMargin;
    }
    int axis = 0;
    float best = -1;
    for (int a = 0; a < 3; ++a) {
        // The room along the axis over the summed size of the faces: 100 metres holding 200 metres
        // of faces scores 0.5, 5 metres holding 50 scores 0.1, and the first is swept because
        // fewer faces share a position there.
        const float spread = (sceneHi[a] - sceneLo[a]) / std::max(extents[a], 1e-6f);
        if (spread > best) {
            best = spread;
            axis = a;
        }
    }
    std::vector<size_t> order(faces.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return bounds[a].first[axis] < bounds[b].first[axis]; });
    const auto overlap = [&](const std::pair<Vec3, Vec3>& a, const std::pair<Vec3, Vec3>& b) {
        for (int k = 0; k < 3; ++k) {
            if (b.first[k] > a.second[k] || a.first[k] > b.second[k]) {
                return false;
            }
        }
        return true;
    };
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t k = 0; k < order.size(); ++k) {
        const auto& a = bounds[order[k]];
        // The order is by lower bound, so once one face starts beyond the end of `a`, the later
        // ones do too and the inner loop can stop.
        for (size_t m = k + 1; m < order.size() && bounds[order[m]].first[axis] <= a.second[axis];
             ++m) {
            if (overlap(a, bounds[order[m]])) {
                pairs.emplace_back(std::min(order[k], order[m]), std::max(order[k], order[m]));
            }
        }
    }
    // The sweep meets pairs in order of position; sorting by index makes the reports follow the
    // file instead.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

void CheckScene(const CheckedResource& resource, std::vector<ContentError>& problems) {
    if (resource.kind != "scene") {
        return;
    }
    const Json& root = resource.doc.root();
    const auto roots = root.find("roots");
    if (roots == root.end() || !roots->is_array()) {
        return;
    }
    std::vector<StaticFace> faces;
    for (size_t i = 0; i < roots->size(); ++i) {
        Collect((*roots)[i], "/roots/" + std::to_string(i), Mat4(1), faces);
    }
    std::vector<std::pair<std::string, std::string>> reported;
    for (const auto& [i, j] : TouchingPairs(faces)) {
        const StaticFace& a = faces[i];
        const StaticFace& b = faces[j];
        // Same material, same pixels: nothing flickers. Faces turned down are never seen.
        if (a.material == b.material || a.pointer == b.pointer || a.normal.y < -0.5f ||
            !Coplanar(a, b)) {
            continue;
        }
        // Two pieces can share several faces, but one report per pair is enough. Faces of one
        // piece sit together in the list and i < j, so a pair of pieces turns up in the same order
        // each time.
        const auto pair = std::make_pair(a.pointer, b.pointer);
        if (std::find(reported.begin(), reported.end(), pair) != reported.end()) {
            continue;
        }
        reported.push_back(pair);
        problems.emplace_back(resource.doc.file(), resource.doc.PosOf(b.pointer), "scale",
                              "a face of this piece (\"" + b.material +
                                  "\") lies in one plane with an overlapping face of " + a.pointer +
                                  " (\"" + a.material +
                                  "\"): they would flicker; move one by a centimetre");
    }
}

// The value itself is not read; initialising it is what registers the check before main runs.
const bool kRegistered = ContentChecks::Instance().Register("coplanar surfaces", CheckScene);

}  // namespace

std::vector<StaticFace> FacesOf(const Mat4& model, bool plane, const std::string& material,
                                const std::string& pointer) {
    std::vector<StaticFace> faces;
    const auto corner = [&](Vec3 p) { return Vec3(model * Vec4(p, 1)); };
    // The inverse transpose keeps normals at right angles to their faces when the scale differs by
    // axis.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.0f, 1.0f}) {
            if (plane && (axis != 1 || s < 0)) {
                continue;
            }
            // A box face sits half a unit from the centre, while a plane lies at its object's own
            // height and has only the +y face.
            const float h = plane ? 0.0f : 0.5f;
            Vec3 n(0), u(0), v(0);
            // For axis 1 and s = 1 the normal is +y, u runs along z, v along x and the face centre
            // is (0, 0.5, 0).
            n[axis] = s;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            const Vec3 c = n * h;
            StaticFace f;
            f.normal = glm::normalize(normalMat * n);
            f.corners = {corner(c - u - v), corner(c + u - v), corner(c + u + v),
                         corner(c - u + v)};
            f.material = material;
            f.pointer = pointer;
            faces.push_back(std::move(f));
        }
    }
    return faces;
}

bool Coplanar(const StaticFace& a, const StaticFace& b) {
    // Allows a tilt of about 0.8 degrees. Faces turned opposite ways give -1, so a crate's
    // underside resting on a floor is not a match.
    if (glm::dot(a.normal, b.normal) < 0.9999f) {
        return false;
    }
    // The plane is given by its distance from the origin along a's normal; each corner of `b` must
    // keep that distance, which also catches a slight tilt over a long face.
    const float da = glm::dot(a.normal, a.corners[0]);
    for (const Vec3& c : b.corners) {
        if (std::abs(glm::dot(a.normal, c) - da) > kPlaneTolerance) {
            return false;
        }
    }
    return Overlap(a.corners, b.corners, a.normal);
}

}  // namespace rg
