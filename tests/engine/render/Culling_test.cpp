// What the renderer gathers, headless: the meshes a camera's frustum holds, the cameras that
// draw at all, and nothing gathered when the device makes no pixels.
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineFixture.h"

namespace rg {
namespace {

class CullingTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().AddSystem(std::make_unique<Screen>(100, 100));
        render_ = &engine().AddSystem(
            std::make_unique<RenderSystem>(std::make_unique<NullRenderDevice>()));
        GameObject& o = engine().CreateObject("Camera");
        camera_ = &o.AddComponent<Camera>();  // at the origin, looking along +z
        camera_->farClipPlane = 100;
    }
    MeshRenderer& Mesh(const char* name, PrimitiveType type, Vec3 position, Vec3 scale) {
        GameObject& o = engine().CreateObject(name);
        o.transform().SetPosition(position);
        o.transform().SetLocalScale(scale);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = type;
        return r;
    }
    RenderSystem* render_ = nullptr;
    Camera* camera_ = nullptr;
};

TEST_F(CullingTest, OnlyMeshesInsideTheFrustumAreDrawn) {
    const struct {
        const char* name;
        PrimitiveType mesh;
        Vec3 position;
        Vec3 scale;
        bool seen;
    } cases[] = {
        {"ahead", PrimitiveType::Box, {0, 0, 10}, Vec3(1), true},
        {"behind", PrimitiveType::Box, {0, 0, -10}, Vec3(1), false},
        {"far left", PrimitiveType::Sphere, {-40, 0, 10}, Vec3(1), false},
        {"past the far plane", PrimitiveType::Box, {0, 0, 102}, Vec3(1), false},
        {"straddling the far plane", PrimitiveType::Box, {0, 0, 100.5f}, Vec3(2), true},
        // Centre outside the view, but the wide floor reaches into it.
        {"wide floor to the side", PrimitiveType::Plane, {-30, -2, 20}, {60, 1, 60}, true},
        // The capsule's tip (1 up from its centre, scaled) pokes into the view from below.
        {"tall capsule below", PrimitiveType::Capsule, {0, -14, 10}, {1, 10, 1}, true},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        Mesh(c.name, c.mesh, c.position, c.scale);
        if (c.seen) {
            expected.push_back(c.name);
        }
    }
    const auto visible = render_->VisibleMeshes(*camera_, 1.0f);
    ASSERT_EQ(visible.size(), expected.size());
    // In creation order, each at its own place.
    size_t k = 0;
    for (const auto& c : cases) {
        if (c.seen) {
            EXPECT_EQ(Vec3(visible[k].model[3]), c.position) << c.name;
            ++k;
        }
    }
}

TEST_F(CullingTest, CamerasBeforeTheLastSolidClearAreNotDrawn) {
    Camera& overlay = engine().CreateObject("Overlay").AddComponent<Camera>();
    overlay.depth = 2;
    overlay.clearFlags = ClearFlags::DepthOnly;
    Camera& clone = CloneCamera(*camera_);
    clone.depth = 1;
    EXPECT_EQ(render_->CamerasToDraw(), (std::vector<const Camera*>{&clone, &overlay}));
    clone.SetEnabled(false);
    EXPECT_EQ(render_->CamerasToDraw(), (std::vector<const Camera*>{camera_, &overlay}));
    camera_->clearFlags = ClearFlags::Nothing;  // nothing clears: every camera draws
    clone.SetEnabled(true);
    clone.clearFlags = ClearFlags::Nothing;
    EXPECT_EQ(render_->CamerasToDraw(), (std::vector<const Camera*>{camera_, &clone, &overlay}));
}

TEST_F(CullingTest, HeadlessFramesGatherNothing) {
    Mesh("ahead", PrimitiveType::Box, {0, 0, 10}, Vec3(1));
    Frames(2);
    const RenderStats& stats = render_->device().stats();
    EXPECT_EQ(stats.cameras, 0);
    EXPECT_EQ(stats.meshes, 0);
    EXPECT_EQ(stats.drawCalls, 0);
    EXPECT_EQ(render_->framesDrawn(), 2u);
}

}  // namespace
}  // namespace rg
