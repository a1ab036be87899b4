#pragma once
// A content check on scene files: two static boxes or planes of different materials whose faces
// lie in one plane, face the same way and overlap flicker where they overlap (the depth test
// cannot tell them apart), so the level checker reports them.
#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace rg {

/// One drawn face of a static piece: its outward normal, its corners and what it is.
struct StaticFace {
    Vec3 normal{0, 1, 0};
    std::vector<Vec3> corners;  // convex, in order
    std::string material;
    std::string pointer;  // the piece's place in its file
};

/// Return the faces of a box (or, with `plane`, the one upper face of a plane) under `model`.
std::vector<StaticFace> FacesOf(const Mat4& model, bool plane, const std::string& material,
                                const std::string& pointer);

/// Return whether two faces lie in one plane (within a millimetre), face the same way and
/// overlap by more than a millimetre across.
bool Coplanar(const StaticFace& a, const StaticFace& b);

}  // namespace rg
