// Renders the rig with the rifle in a window (skipped without a display), writes the frames to
// the build folder and checks where the rifle, the crosshair and the scope land in the pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/player/RigFixture.h"

#include "support/PngImage.h"

namespace rg::test {
namespace {

class RigLookTest : public RigTest {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "needs a display (./run-tests starts one)";
        }
        window_ = std::make_unique<Window>(WindowSettings{.vsync = false, .hidden = true});
        RigTest::SetUp();
        engine().AddSystem(std::make_unique<Screen>(*window_));
        render_ =
            &engine().AddSystem(std::make_unique<RenderSystem>(std::make_unique<GlRenderDevice>()));
        engine().AddSystem(std::make_unique<UiSystem>());

        // The crosshair container of the start scene: a full-screen rect on a canvas.
        engine().Destroy(*engine().Find("AimContent"));
        Frames(1);
        GameObject& canvas = engine().CreateObject("UIRoot");
        canvas.AddComponent<Canvas>();
        GameObject& content = engine().CreateObject("AimContent", &canvas.transform());
        content.AddComponent<RectTransform>().Stretch();

        auto floor = render_->materials().Get("Floor");
        floor->SetColor({0.55f, 0.62f, 0.45f, 1});
        Block(*floor, PrimitiveType::Plane, Vec3(0, -1.6f, 30), Vec3(60, 1, 100));
        auto red = render_->materials().Get("Red");
        red->SetColor({0.85f, 0.2f, 0.2f, 1});
        Block(*red, PrimitiveType::Box, Vec3(0, -0.6f, 25), Vec3(1, 2, 1));

        MakeRig();
        weapon().ChangeWeapon(game::WeaponType::BuQiang);
    }
    void TearDown() override {
        engine_.reset();  // the renderer goes while the context still exists
        window_.reset();
    }
    void Block(Material& /*material*/, PrimitiveType mesh, Vec3 at, Vec3 size) {
        GameObject& o = engine().CreateObject("Block");
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(size);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = mesh;
        r.materialName = mesh == PrimitiveType::Plane ? "Floor" : "Red";
    }
    PngImage Take(const std::string& name) {
        const std::string path = std::string(RG_BINARY_DIR) + "/" + name;
        render_->SaveScreenshot(path);
        return PngImage::Read(path);
    }

    std::unique_ptr<Window> window_;
    RenderSystem* render_ = nullptr;
};

TEST_F(RigLookTest, RifleAtTheBottomCrosshairCentredScopeCoversWhenAimed) {
    Frames(3);
    const PngImage idle = Take("rig_idle.png");
    ASSERT_GT(idle.width, 0);
    EXPECT_GT(idle.Brightness(0.5f, 0.5f), 0.85f) << "the crosshair dot at the centre";
    EXPECT_GT(idle.Brightness(0.5f + 55.0f / 1080, 0.5f), 0.85f) << "the right arm";
    // The rifle fills part of the lower right of the view in its dark metal and wood.
    int dark = 0;
    for (float fx = 0.5f; fx < 1.0f; fx += 0.02f) {
        for (float fy = 0.0f; fy < 0.35f; fy += 0.02f) {
            dark += idle.Brightness(fx, fy) < 0.3f ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 10) << "no rifle at the bottom of the view";

    fire().StartHold();
    Seconds(0.4);
    const PngImage aimed = Take("rig_aimed.png");
    EXPECT_LT(aimed.Brightness(0.05f, 0.05f), 0.1f) << "the scope's shade in the corner";
    EXPECT_LT(aimed.Brightness(0.95f, 0.9f), 0.1f);
    EXPECT_LT(aimed.Brightness(0.1f, 0.27f), 0.1f) << "the lens ring covers the window's corners";
    EXPECT_GT(aimed.Brightness(0.55f, 0.62f), 0.2f) << "the view through the lens";
}

}  // namespace
}  // namespace rg::test
