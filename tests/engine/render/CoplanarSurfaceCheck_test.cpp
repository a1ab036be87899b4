// The coplanar-surface check: flush faces of two materials that would flicker are found, and
// faces a centimetre apart, only touching, facing apart or of one material are left alone.
#include "engine/render/CoplanarSurfaceCheck.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/ContentChecker.h"
#include "engine/content/Resources.h"

namespace rg {
namespace {

Mat4 BoxAt(Vec3 centre, Vec3 size) {
    return glm::scale(glm::translate(Mat4(1), centre), size);
}

/// Return whether any face of `a` is coplanar with an overlapping face of `b`.
bool Flush(const Mat4& a, const Mat4& b, bool bIsPlane = false) {
    for (const StaticFace& fa : FacesOf(a, false, "A", "/a")) {
        for (const StaticFace& fb : FacesOf(b, bIsPlane, "B", "/b")) {
            if (Coplanar(fa, fb)) {
                return true;
            }
        }
    }
    return false;
}

TEST(CoplanarSurfaceCheckTest, FindsOnlyFlushOverlappingFaces) {
    const Mat4 ground = BoxAt({0, -0.01f, 0}, {10, 0.02f, 10});  // top at y = 0
    // The raised marking has its top at 0.01 and its bottom at -0.01, level with neither ground
    // face. The slab starts at x = 5, where the ground ends, so they share an edge but no area.
    // The block's bottom lies on the ground's top but faces the other way. The turn is applied
    // before the scale, and equal x and z sizes keep that box square.
    const struct {
        const char* name;
        Mat4 other;
        bool plane;
        bool flush;
    } cases[] = {
        {"a marking laid in the ground", BoxAt({0, -0.01f, 0}, {1, 0.02f, 4}), false, true},
        {"a plane on the ground's top", Mat4(1), true, true},
        {"the marking a centimetre up", BoxAt({0, 0.0f, 0}, {1, 0.02f, 4}), false, false},
        {"a slab beside it, edges touching", BoxAt({5.5f, -0.01f, 0}, {1, 0.02f, 1}), false, false},
        {"a block standing on it", BoxAt({0, 0.5f, 0}, {1, 1, 1}), false, false},
        {"turned 45 degrees, inside",
         glm::rotate(BoxAt({0, -0.01f, 0}, {1, 0.02f, 1}), glm::radians(45.0f), Vec3(0, 1, 0)),
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Flush(ground, c.other, c.plane), c.flush);
    }
}

TEST(CoplanarSurfaceCheckTest, TheLevelCheckerNamesTheFlickeringPiece) {
    // Road and Line share centre height and thickness, so their tops and bottoms are flush. Kerb
    // spans x from 4 to 4.3 and only meets the road's edge at 4, in the same material.
    const char* scene = R"({ "kind": "scene", "roots": [
      { "name": "Road", "position": [0, 0, 0], "scale": [8, 0.02, 40],
        "components": [ { "type": "MeshRenderer", "fields": { "material": "Asphalt" } } ] },
      { "name": "Line", "position": [0, 0, 0], "scale": [0.2, 0.02, 40],
        "components": [ { "type": "MeshRenderer", "fields": { "material": "LaneWhite" } } ] },
      { "name": "Kerb", "position": [4.15, 0.06, 0], "scale": [0.3, 0.14, 40],
        "components": [ { "type": "MeshRenderer", "fields": { "material": "Asphalt" } } ] }
    ] })";
    const JsonDocument doc = JsonDocument::Parse(scene, "Scenes/Test.json");
    Resources resources;
    const CheckedResource resource{"Scenes/Test", "scene", doc, resources};
    std::vector<ContentError> problems;
    // Runs all registered checks, so the scene must also satisfy the unrelated ones.
    for (const auto& [name, check] : ContentChecks::Instance().checks()) {
        check(resource, problems);
    }
    // One problem for the pair, although several of their faces are flush; asserted because the
    // next lines index it.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file(), "Scenes/Test.json");
    EXPECT_NE(std::string(problems[0].what()).find("/roots/0"), std::string::npos)
        << problems[0].what();
}

}  // namespace
}  // namespace rg
