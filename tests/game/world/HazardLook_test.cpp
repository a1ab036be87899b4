// Renders the hazards and a blast in a window (skipped without a display), writes the frames to
// the build folder ("hazards.png", "blast-N.png") and checks what a player would see: red props,
// a bright fireball that swells and fades, and a scorch mark left on the floor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/effects/BlastEffect.h"
#include "game/world/ZhaYaoTong.h"
#include "support/EngineFixture.h"
#include "support/PngImage.h"

namespace rg::test {
namespace {

// Cannot match a pixel that Fiery matches, since green must be below 90 here and above 90 there.
// That keeps red paint out of the fireball's count.
bool Red(int r, int g, int b) {
    return r > 150 && g < 90 && b < 90;
}
bool Fiery(int r, int g, int b) {
    return r > 200 && g > 90 && b < 120;
}
// The three channels together stay under 150, an average below 50 each.
bool Dark(int r, int g, int b) {
    return r + g + b < 150;
}

class HazardLookTest : public EngineTest {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            // Leaves SetUp before a window or engine is made. GoogleTest still calls TearDown
            // after a skip, where resetting the empty window pointer does nothing.
            GTEST_SKIP() << "needs a display (./run-tests starts one)";
        }
        // The window comes first because the render device made below needs its OpenGL context.
        // Without vsync the frames do not wait for the display.
        window_ = std::make_unique<Window>(WindowSettings{.vsync = false, .hidden = true});
        EngineTest::SetUp();
        resources_ = &engine().AddSystem(std::make_unique<Resources>());
        PhysicsWorld::Of(engine());
        engine().AddSystem(std::make_unique<Screen>(*window_));
        render_ =
            &engine().AddSystem(std::make_unique<RenderSystem>(std::make_unique<GlRenderDevice>()));
        GameObject& eye = engine().CreateObject("Camera");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition(Vec3(0, 3.5f, -7));
        // Tilted 14 degrees down from a height of 3.5, the middle of the view meets the floor
        // about 14 ahead, near z 7, a little behind the props that are measured.
        eye.transform().SetRotation(QuatFromEuler(Vec3(14, 0, 0)));
        eye.AddComponent<Camera>().backgroundColor = {0.55f, 0.75f, 0.9f, 1};
        render_->materials().Get("LookFloor")->SetColor({0.72f, 0.7f, 0.62f, 1});
        GameObject& floor = engine().CreateObject("Floor");
        floor.SetLayer(4);
        // The slab is 0.1 thick and centred at -0.05, so its top lies at y 0, the height at which
        // the props are placed.
        floor.transform().SetPosition(Vec3(0, -0.05f, 10));
        floor.transform().SetLocalScale(Vec3(60, 0.1f, 60));
        floor.AddComponent<BoxCollider>();
        auto& r = floor.AddComponent<MeshRenderer>();
        r.mesh = PrimitiveType::Box;
        r.materialName = "LookFloor";
    }
    void TearDown() override {
        engine_.reset();  // the renderer goes while the context still exists
        window_.reset();
    }
    GameObject& Place(const std::string& path, Vec3 at, float yaw = 0) {
        GameObject& o = Instantiate(*resources_->LoadTemplate(path));
        o.transform().SetPosition(at);
        o.transform().SetRotation(QuatFromEuler(Vec3(0, yaw, 0)));
        return o;
    }
    // Counts 60 frames to a second. Adding 0.5 rounds to the nearest frame, so a product that
    // lands just under a whole number does not lose one.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Saves the current picture to the build folder and reads it back from the file, so the checks
    // look at the same image that a person can open.
    PngImage Take(const std::string& name) {
        const std::string path = std::string(RG_BINARY_DIR) + "/" + name;
        render_->SaveScreenshot(path);
        return PngImage::Read(path);
    }

    std::unique_ptr<Window> window_;
    Resources* resources_ = nullptr;
    RenderSystem* render_ = nullptr;
};

TEST_F(HazardLookTest, PropsReadAtPhoneSizeAndTheBlastSwellsFadesAndScorches) {
    Place("World/ExplosionGoods", Vec3(-2.6f, 0, 3), 20);
    GameObject& barrel = Place("World/ZhaYaoTong", Vec3(0, 0, 3));
    // The trap and the container are only there to be seen in the saved picture; no check below
    // measures them.
    Place("World/TrapFist", Vec3(3.2f, 0, 4), -90);
    Place("World/SlidingContainer", Vec3(-1, 0, 12), 90);
    Frames(2);
    const PngImage props = Take("hazards.png");
    ASSERT_GT(props.width, 0);
    // The barrel stands in the middle of the lower half; the explosive to its left.
    EXPECT_GT(props.Count(0.42f, 0.42f, 0.58f, 0.55f, Red), 2000) << "a red barrel";
    // Regions are fractions of the picture, but the limits are plain counts, so a different window
    // size would call for other limits.
    EXPECT_GT(props.Count(0.03f, 0.4f, 0.2f, 0.52f, Red), 1000) << "a red explosive";

    // The pictures follow 3, 15, 51 and 135 frames after this hit, or about 0.05, 0.25, 0.85 and
    // 2.25 seconds.
    barrel.GetComponent<game::ZhaYaoTong>()->Hurt(1, RaycastHit{});
    Frames(3);
    const PngImage early = Take("blast-0.png");
    Frames(12);
    const PngImage swelling = Take("blast-1.png");
    Seconds(0.6);
    const PngImage fading = Take("blast-2.png");
    Seconds(1.4);
    const PngImage smoke = Take("blast-3.png");
    // Compares two moments of the same blast instead of using a fixed limit: if 4000 fiery pixels
    // were counted at the height, fewer than 1000 may be left.
    EXPECT_LT(smoke.Count(0.3f, 0.2f, 0.7f, 0.9f, Fiery),
              swelling.Count(0.3f, 0.2f, 0.7f, 0.9f, Fiery) / 4)
        << "the fireball has faded";
    EXPECT_GT(swelling.Count(0.3f, 0.2f, 0.7f, 0.9f, Fiery), 2000) << "a fireball over the barrel";
    // This picture and the fading one are only checked for having been written and read; how they
    // look is left to the eye.
    EXPECT_GT(early.width, 0);
    EXPECT_GT(fading.width, 0);
    EXPECT_GT(smoke.Count(0.3f, 0.33f, 0.7f, 0.45f, Dark), 2000) << "a scorch mark on the floor";
    // The same region as in the first picture, so the barrel's own red count is the measure: from
    // 2500, fewer than 500 may remain.
    EXPECT_LT(smoke.Count(0.42f, 0.42f, 0.58f, 0.55f, Red),
              props.Count(0.42f, 0.42f, 0.58f, 0.55f, Red) / 5)
        << "the barrel is gone (a few red shards lie about)";
    Seconds(2.2);
    EXPECT_TRUE(engine().FindAll<game::BlastEffect>().empty()) << "the blast cleared itself away";
}

}  // namespace
}  // namespace rg::test
