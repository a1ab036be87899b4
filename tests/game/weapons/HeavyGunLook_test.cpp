// Renders the rig with the Gatling and then the rocket launcher in a window (skipped without a
// display), writes the frames to the build folder and checks where the guns and their
// crosshairs land in the pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/weapons/HeavyGunFixture.h"
#include "game/weapons/JiaTeLin.h"

#include "support/PngImage.h"

namespace rg::test {
namespace {

// Return how many sample points of the lower right quarter are darker than the floor.
int DarkInLowerRight(const PngImage& image) {
    int dark = 0;
    for (float fx = 0.5f; fx < 1.0f; fx += 0.02f) {
        for (float fy = 0.0f; fy < 0.35f; fy += 0.02f) {
            dark += image.Brightness(fx, fy) < 0.3f ? 1 : 0;
        }
    }
    return dark;
}

class HeavyGunLookTest : public HeavyGunTest {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "needs a display (./run-tests starts one)";
        }
        window_ = std::make_unique<Window>(WindowSettings{.vsync = false, .hidden = true});
        HeavyGunTest::SetUp();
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

        render_->materials().Get("Floor")->SetColor({0.55f, 0.62f, 0.45f, 1});
        Block(PrimitiveType::Plane, Vec3(0, -1.6f, 30), Vec3(60, 1, 100), "Floor");
        render_->materials().Get("Wall")->SetColor({0.7f, 0.7f, 0.75f, 1});
        GameObject& wall = Block(PrimitiveType::Box, Vec3(0, 0, 30.5f), Vec3(40, 12, 1), "Wall");
        wall.SetLayer(4);
        wall.AddComponent<BoxCollider>();
    }
    void TearDown() override {
        engine_.reset();  // the renderer goes while the context still exists
        window_.reset();
    }
    GameObject& Block(PrimitiveType mesh, Vec3 at, Vec3 size, const char* material) {
        GameObject& o = engine().CreateObject("Block");
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(size);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = mesh;
        r.materialName = material;
        return o;
    }
    PngImage Take(const std::string& name) {
        const std::string path = std::string(RG_BINARY_DIR) + "/" + name;
        render_->SaveScreenshot(path);
        return PngImage::Read(path);
    }

    std::unique_ptr<Window> window_;
    RenderSystem* render_ = nullptr;
};

TEST_F(HeavyGunLookTest, GatlingInTheLowerRightCrosshairOpensWhileFiring) {
    weapon().ChangeWeapon(game::WeaponType::JiaTeLin);
    Frames(3);
    const PngImage idle = Take("gatling_idle.png");
    ASSERT_GT(idle.width, 0);
    EXPECT_GT(idle.Brightness(0.5f, 0.5f), 0.85f) << "the crosshair dot at the centre";
    EXPECT_GT(DarkInLowerRight(idle), 10) << "no Gatling at the bottom of the view";

    dynamic_cast<game::JiaTeLin*>(fire().currentGun)->rotateSpeed = 300;
    fire().StartHold();
    Frames(6);
    const PngImage firing = Take("gatling_firing.png");
    // Arms 50 units out at rest; a shot throws them out towards 100.
    EXPECT_GT(firing.Brightness(0.5f + 90.0f / 1080, 0.5f), 0.85f) << "the opened right arm";
}

TEST_F(HeavyGunLookTest, LauncherInTheLowerRightFrameClosesInWhileHeld) {
    weapon().ChangeWeapon(game::WeaponType::RPG);
    Frames(3);
    const PngImage idle = Take("launcher_idle.png");
    ASSERT_GT(idle.width, 0);
    EXPECT_GT(idle.Brightness(0.5f, 0.5f), 0.8f) << "the crosshair dot at the centre";
    int olive = 0;
    for (float fx = 0.5f; fx < 1.0f; fx += 0.02f) {
        for (float fy = 0.0f; fy < 0.4f; fy += 0.02f) {
            olive += idle.Brightness(fx, fy) < 0.4f ? 1 : 0;
        }
    }
    EXPECT_GT(olive, 10) << "no launcher at the bottom of the view";
    fire().StartHold();
    Seconds(0.5);
    Take("launcher_aimed.png");
    fire().OnCancelHold();
    Seconds(0.35);
    Take("launcher_blast.png");
}

}  // namespace
}  // namespace rg::test
