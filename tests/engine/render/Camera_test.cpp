/*
 * Checks the camera's mapping between world and screen, its cloning and the choice of the main
 * camera, then the primitive meshes and their welding. The camera tests share a fixture that adds
 * a 540 by 960 Screen before any camera is made, and the expected pixels follow from that size.
 * Projected points are also turned back into rays, so the two directions check each other. The
 * mesh tests need no engine: MakePrimitive yields loose triangles of three corners each, and Weld
 * turns them into shared corners with indices that must lead back to the same triangles.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "support/EngineFixture.h"

namespace rg {
namespace {

class CameraTest : public test::EngineTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first, since the Screen is added to its engine.
        EngineTest::SetUp();
        engine().AddSystem(std::make_unique<Screen>(540, 960));
    }
    Camera& MakeCamera(const Vec3& position, const Vec3& euler) {
        GameObject& o = engine().CreateObject("Camera");
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles(euler);
        return o.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, WorldToScreenOfKnownPoints) {
    // Half of a 60 degree vertical view, which the cases take as the camera's default. At 10 m the
    // top edge is 10 * 0.577 = 5.77 m up, and the right edge is that times the aspect of 0.5625,
    // about 3.25 m across.
    const float tan30 = std::tan(glm::radians(30.0f));
    const float aspect = 540.0f / 960.0f;
    struct Case {
        const char* name;
        Vec3 euler;
        Vec3 world;
        Vec3 screen;  // pixels, pixels, metres in front
    };
    // Pixels start at the lower left with y upwards, so the top edge is 960 and the lower-left
    // corner 0, 0. With no rotation the camera looks along +z. Depth is measured along the view
    // and keeps its sign, which is how a caller tells a point behind from one ahead: both can land
    // on 270, 480.
    const Case cases[] = {
        {"ahead is the centre", {0, 0, 0}, {0, 0, 10}, {270, 480, 10}},
        {"top edge of the view", {0, 0, 0}, {0, 10 * tan30, 10}, {270, 960, 10}},
        {"right edge of the view", {0, 0, 0}, {10 * tan30 * aspect, 0, 10}, {540, 480, 10}},
        {"lower-left corner", {0, 0, 0}, {-5 * tan30 * aspect, -5 * tan30, 5}, {0, 0, 5}},
        {"behind has negative depth", {0, 0, 0}, {0, 0, -4}, {270, 480, -4}},
        {"turned right, +x is ahead", {0, 90, 0}, {7, 0, 0}, {270, 480, 7}},
        {"pitched down, below is ahead", {90, 0, 0}, {0, -3, 0}, {270, 480, 3}},
        {"turned right, +z is on the left", {0, 90, 0}, {10, 0, 10 * tan30 * aspect}, {0, 480, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& cam = MakeCamera({0, 0, 0}, c.euler);
        const Vec3 s = cam.WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.05f);
        EXPECT_NEAR(s.y, c.screen.y, 0.05f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
        // Destroyed at once, so the cases never have two cameras alive together.
        engine().DestroyImmediate(cam.gameObject());
    }
}

TEST_F(CameraTest, ScreenPointRayPassesThroughTheProjectedPoint) {
    Camera& cam = MakeCamera({1, 2, 3}, {20, 40, 0});
    // Set away from the 60 degrees used above, so both conversions have to read the field.
    cam.fieldOfView = 45;
    for (const Vec3& world : {Vec3(4, 1, 12), Vec3(-3, 5, 9), Vec3(10, 2, 2)}) {
        const Vec3 s = cam.WorldToScreenPoint(world);
        const Ray ray = cam.ScreenPointToRay({s.x, s.y});
        // Measured from the ray's own origin, so the check holds wherever along the line the ray
        // starts. A dot product above 0.99999 allows about a quarter of a degree.
        const Vec3 toPoint = glm::normalize(world - ray.origin);
        EXPECT_GT(glm::dot(ray.direction, toPoint), 0.99999f);
    }
}

TEST_F(CameraTest, CloneCopiesPoseAndSettings) {
    Camera& cam = MakeCamera({1, 2, 3}, {10, 20, 0});
    cam.fieldOfView = 35;
    cam.depth = 2;
    cam.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    cam.clearFlags = ClearFlags::DepthOnly;
    cam.gameObject().SetTag("MainCamera");
    Camera& copy = CloneCamera(cam);
    // The copy needs an object of its own; pose, settings and tag are then compared with the
    // source, which stays alive.
    EXPECT_NE(&copy.gameObject(), &cam.gameObject());
    EXPECT_LT(glm::length(copy.transform().position() - Vec3(1, 2, 3)), 1e-5f);
    EXPECT_LT(glm::length(copy.transform().forward() - cam.transform().forward()), 1e-5f);
    EXPECT_EQ(copy.fieldOfView, 35);
    EXPECT_EQ(copy.depth, 2);
    EXPECT_EQ(copy.backgroundColor, cam.backgroundColor);
    EXPECT_EQ(copy.clearFlags, ClearFlags::DepthOnly);
    EXPECT_EQ(copy.gameObject().tag(), "MainCamera");
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheLowestDepth) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& a = MakeCamera({}, {});
    a.depth = 3;
    Camera& b = MakeCamera({}, {});
    b.depth = -1;
    // With no tag in play the lower depth wins, -1 over 3, although b was made later.
    EXPECT_EQ(Camera::Main(), &b);
    a.gameObject().SetTag("MainCamera");
    // The tag outranks depth, so a wins in spite of its 3.
    EXPECT_EQ(Camera::Main(), &a);
    a.SetEnabled(false);
    // A disabled camera is passed over even when tagged, and the choice falls back to depth.
    EXPECT_EQ(Camera::Main(), &b);
}

// Walks each mesh triangle by triangle, comparing the winding's normal with the stored normals and
// gathering the bounds on the way.
TEST(PrimitiveMeshTest, ClosedShapesFaceOutwardWithinTheirBounds) {
    struct Case {
        PrimitiveType type;
        Vec3 halfExtent;
        bool closed;
    };
    const Case cases[] = {
        {PrimitiveType::Box, {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveType::Capsule, {0.5f, 1.0f, 0.5f}, true},
        {PrimitiveType::Cylinder, {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveType::Cone, {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveType::Plane, {0.5f, 0.0f, 0.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const Mesh m = MakePrimitive(c.type);
        ASSERT_GT(m.triangleCount(), 0u);
        ASSERT_EQ(m.positions.size(), m.normals.size());
        // Starts inside out, beyond any corner, so the first triangle sets both bounds.
        Vec3 lo(1e9f), hi(-1e9f);
        for (size_t i = 0; i < m.positions.size(); i += 3) {
            const Vec3 centre = (m.positions[i] + m.positions[i + 1] + m.positions[i + 2]) / 3.0f;
            // The normal comes from the corner order alone. A triangle with no area would give NaN
            // here, and the comparisons below would fail on it.
            const Vec3 n = glm::normalize(glm::cross(m.positions[i + 1] - m.positions[i],
                                                     m.positions[i + 2] - m.positions[i]));
            for (size_t k = 0; k < 3; ++k) {
                // Unit corner normals that lean with the face (smooth on round sides)...
                EXPECT_NEAR(glm::length(m.normals[i + k]), 1.0f, 1e-4f);
                // Above 0.5 means within 60 degrees of the face, enough to catch a flipped normal
                // while allowing smooth shading.
                EXPECT_GT(glm::dot(m.normals[i + k], n), 0.5f) << "face " << i / 3;
                // ...and exactly the face normal on flat shapes.
                if (c.type == PrimitiveType::Box || c.type == PrimitiveType::Plane) {
                    EXPECT_LT(glm::length(m.normals[i + k] - n), 1e-5f);
                }
            }
            if (c.closed) {
                // These shapes are convex and centred on the origin, so an outward normal points
                // the same way as the face's centre. The flat plane passes through the origin,
                // where that product is zero, so it is checked for facing up instead.
                EXPECT_GT(glm::dot(n, centre), 0.0f) << "face " << i / 3 << " points inward";
            } else {
                EXPECT_GT(n.y, 0.99f);
            }
            for (int k = 0; k < 3; ++k) {
                lo = glm::min(lo, m.positions[i + size_t(k)]);
                hi = glm::max(hi, m.positions[i + size_t(k)]);
            }
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(hi[axis], c.halfExtent[axis], 1e-4f);
            EXPECT_NEAR(lo[axis], -c.halfExtent[axis], 1e-4f);
        }
    }
}

}  // namespace

TEST(PrimitiveMeshTest, WeldingKeepsEveryTriangleAndSharesCorners) {
    struct Case {
        PrimitiveType type;
        WeldBy by;
        size_t maxCorners;  // the box: 4 a face with normals, its 8 corners without
    };
    // A zero marks a round shape with no fixed corner count; other values must match exactly.
    const Case cases[] = {
        {PrimitiveType::Box, WeldBy::PositionAndNormal, 24},
        {PrimitiveType::Box, WeldBy::Position, 8},
        {PrimitiveType::Plane, WeldBy::PositionAndNormal, 4},
        {PrimitiveType::Sphere, WeldBy::PositionAndNormal, 0},
        {PrimitiveType::Capsule, WeldBy::PositionAndNormal, 0},
        {PrimitiveType::Cylinder, WeldBy::Position, 0},
        {PrimitiveType::Cone, WeldBy::PositionAndNormal, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const Mesh m = MakePrimitive(c.type);
        const IndexedMesh w = Weld(m, c.by);
        // One index for each original corner, in the original order, so triangles are neither
        // dropped nor shuffled. The loop below relies on the equal sizes.
        ASSERT_EQ(w.indices.size(), m.positions.size());
        // Welding by position alone merges corners whose normals differ, so no normals are kept.
        EXPECT_EQ(w.normals.size(), c.by == WeldBy::Position ? 0u : w.positions.size());
        if (c.maxCorners) {
            EXPECT_EQ(w.positions.size(), c.maxCorners);
        } else {  // a round shape shares its corners among the triangles around them
            // Fewer than two thirds may remain: 600 loose corners must weld to under 400.
            EXPECT_LT(w.positions.size() * 3, m.positions.size() * 2);
        }
        for (size_t i = 0; i < w.indices.size(); ++i) {
            // Checked before the index is used, as a bad one would read past the end.
            ASSERT_LT(w.indices[i], w.positions.size());
            EXPECT_EQ(w.positions[w.indices[i]], m.positions[i]) << "corner " << i;
            if (c.by == WeldBy::PositionAndNormal) {
                EXPECT_EQ(w.normals[w.indices[i]], m.normals[i]) << "corner " << i;
            }
        }
    }
}

}  // namespace rg
