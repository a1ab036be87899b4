// Draws each window over a small level backdrop with the OpenGL device in a hidden window and
// checks that its buttons appear where the layout puts them, in their colours. With
// RG_SCREENSHOT_DIR set, the pictures are kept there as ui-<window>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/ui/PlayUI.h"
#include "game/ui/WinUI.h"
#include "game/ui/WindowFixture.h"

namespace rg::game::test {
namespace {

using UI::WinName;

// Rebuilds the WindowTest scene on a real OpenGL window, so that what is drawn can be read back as
// pixels. A test opens a window, takes a picture with Shoot() and samples it with DistanceAt(). A
// distance below 0.1 allows about 25 of 255 levels in a single channel; one above 0.15 asks for at
// least 38.
class ScreenshotTest : public WindowTest {
  protected:
    // Calls EngineTest::SetUp() and not WindowTest::SetUp(), which would add a Screen that has no
    // Window behind it. The pointers the base class keeps to its systems and canvas must therefore
    // be filled in here as well.
    void SetUp() override {
        // The skip leaves SetUp() at once, but TearDown() still runs and then finds window_ empty.
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "needs a display (./run-tests starts one)";
        }
        // The singletons outlive a test, so whatever an earlier one left in them is dropped before
        // the scene is built.
        ResetSingletons();
        EngineTest::SetUp();
        window_ = std::make_unique<Window>(WindowSettings{.title = "windows",
                                                          .width = kWidth,
                                                          .height = kHeight,
                                                          .vsync = false,
                                                          .hidden = true});
        screen_ = &engine().AddSystem(std::make_unique<Screen>(*window_));
        render_ =
            &engine().AddSystem(std::make_unique<RenderSystem>(std::make_unique<GlRenderDevice>()));
        input_ = &engine().AddSystem(std::make_unique<Input>());
        engine().AddSystem(std::make_unique<UiSystem>());
        resources_ = &engine().AddSystem(std::make_unique<Resources>());
        texts_ = &engine().AddSystem(std::make_unique<Localization>(*resources_, "en"));
        BuildBackdrop();
        GameObject& root = engine().CreateObject(UI::UIController::kRootName);
        canvas_ = &root.AddComponent<Canvas>();
        PlayerDataManager::Instance().Init();
        // Five nodes: a finished one, a path, two plain ones and the end.
        SetLevel(100012, {{.complete = true}, {.isPath = true}, {}, {}, {.isEnd = true}});
        // 1250 lies between the two upgrade prices of the MainMenu test, 1200 and 1300, so one can
        // be bought and the other cannot. coins() goes through playerData, hence its place after
        // Init().
        coins().Set(1250);
    }
    // The engine goes first: its Screen was built on *window_, and its OpenGL device needs the
    // window's context while it is being destroyed.
    void TearDown() override {
        engine_.reset();
        window_.reset();
        ResetSingletons();
    }

    /// A floor, a wall of crates and a tower in the fog, seen from a post.
    void BuildBackdrop() {
        GameObject& cam = engine().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 3, -8});
        cam.transform().SetEulerAngles({8, 0, 0});
        cam.AddComponent<Camera>().backgroundColor = {0.55f, 0.80f, 0.95f, 1};
        auto& look = render_->settings();
        look.fog = true;
        look.fogColor = {0.62f, 0.78f, 0.90f, 1};
        look.fogStart = 20;
        look.fogEnd = 90;
        auto box = [&](const char* material, Color color, Vec3 position, Vec3 scale) {
            auto m = render_->GetMaterial(material);
            m->SetColor(color);
            GameObject& o = engine().CreateObject(material);
            o.transform().SetPosition(position);
            o.transform().SetLocalScale(scale);
            o.AddComponent<MeshRenderer>().material = m;
        };
        // Positions are centres. The floor's top is at -0.5 + 1 / 2 = 0, and the crates, tower and
        // rock are placed at half their height so that they stand on it.
        box("Floor", {0.46f, 0.66f, 0.38f, 1}, {0, -0.5f, 30}, {80, 1, 100});
        // The top is at -0.45 + 0.5 = 0.05, just above the floor; two faces at the same height
        // would flicker through each other.
        box("Road", {0.78f, 0.70f, 0.55f, 1}, {0, -0.45f, 30}, {8, 1, 100});
        box("Crate", {0.72f, 0.50f, 0.28f, 1}, {-6, 1, 14}, {3, 2, 2});
        box("CrateB", {0.72f, 0.50f, 0.28f, 1}, {6, 1.5f, 18}, {3, 3, 3});
        // 53 units ahead of the camera (z 45 against -8), between the fog's start at 20 and its
        // end at 90, so it is only partly faded.
        box("Tower", {0.85f, 0.85f, 0.82f, 1}, {-12, 6, 45}, {5, 12, 5});
        box("Rock", {0.55f, 0.55f, 0.6f, 1}, {14, 2, 40}, {6, 4, 6});
    }

    /// Draw and keep the frame; return its pixels.
    PixelImage Shoot(const std::string& name) {
        Frames(2);
        const char* dir = std::getenv("RG_SCREENSHOT_DIR");
        const std::filesystem::path file =
            dir ? std::filesystem::path(dir) / ("ui-" + name + ".png")
                : std::filesystem::path(::testing::TempDir()) / ("ui-" + name + ".png");
        // The picture is written even when it is not to be kept, so every run checks the saving
        // too.
        render_->SaveScreenshot(file.string());
        EXPECT_TRUE(std::filesystem::exists(file));
        if (!dir) {
            std::filesystem::remove(file);
        }
        // No frame runs between the save and this read, so the pixels tested are those of the
        // saved picture.
        return render_->device().ReadPixels();
    }

    /// Return how far the pixel at a fraction (fx, fy) of the widget at `path` lies from `colour`
    /// (0..1 channels, Euclidean).
    float DistanceAt(const PixelImage& image, UI::UIBase& window, const std::string& path,
                     Vec2 fraction, Color colour) {
        // Corners 0 and 2 are opposite each other: fraction (0, 0) is the first, (1, 1) the
        // second, and (0.5, 0.12) lies midway across and 12% along the height.
        const auto corners = At<RectTransform>(window, path).screenCorners();
        const Vec2 p = glm::mix(corners[0], corners[2], fraction);
        // Screen y grows upwards, so y 100 in a picture 960 high is row 859. The point must lie
        // inside the picture, because the index below is used as it is.
        const int x = int(p.x), y = image.height - 1 - int(p.y);  // image rows from the top
        // Four bytes to a pixel; the alpha byte is left out of the comparison.
        const size_t i = (size_t(y) * size_t(image.width) + size_t(x)) * 4;
        const Vec3 got(image.rgba[i] / 255.f, image.rgba[i + 1] / 255.f, image.rgba[i + 2] / 255.f);
        return glm::length(got - Vec3(colour.r, colour.g, colour.b));
    }

    static Color Rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1}; }

    std::unique_ptr<Window> window_;
    RenderSystem* render_ = nullptr;
};

const Color kGreen = {76 / 255.f, 196 / 255.f, 96 / 255.f, 1};
const Color kBlue = {62 / 255.f, 128 / 255.f, 222 / 255.f, 1};

TEST_F(ScreenshotTest, MainMenu) {
    auto& guns = *PlayerDataManager::Instance().playerGunData;
    guns.Find(WeaponType::BuQiang)->playerWeaponSaveData.level = 8;   // 1200: affordable
    guns.Find(WeaponType::JiaTeLin)->playerWeaponSaveData.level = 9;  // 1300: out of reach
    UI::UIBase& menu = windows().Open(WinName::MainUI);
    const PixelImage shot = Shoot("main");
    EXPECT_LT(DistanceAt(shot, menu, "StartButton/Face", {0.5f, 0.12f}, kGreen), 0.1f);
    EXPECT_LT(DistanceAt(shot, menu, "Upgrades/BuQiang/Face", {0.5f, 0.97f}, kBlue), 0.1f);
    // The unaffordable upgrade is dimmed.
    EXPECT_GT(DistanceAt(shot, menu, "Upgrades/JiaTeLin/Face", {0.5f, 0.97f}, kBlue), 0.15f);
}

TEST_F(ScreenshotTest, BattleDisplay) {
    MakeRig(WeaponType::JiaTeLin);
    auto& hud = dynamic_cast<UI::PlayUI&>(windows().Open(WinName::PlayUI));
    Frames(1);
    guns_[WeaponType::JiaTeLin]->currentBulletCount.Set(0);
    guns_[WeaponType::JiaTeLin]->reloadRemainTime.Set(1.2f);
    guns_[WeaponType::RPG]->currentBulletCount.Set(3);
    for (int i = 0; i < 3; ++i) {
        hud.killTipTools.AddKillCount(HurtType::Bullet);
    }
    // 24 frames, in which the tip raised by the three kills can appear in the picture.
    Seconds(0.4);
    const PixelImage shot = Shoot("play");
    EXPECT_LT(DistanceAt(shot, hud, "SelectContent/BuQiang/Face", {0.5f, 0.97f}, kBlue), 0.1f);
    // The gun in hand, which is also the empty one, must not show the plain blue that BuQiang's
    // button has.
    EXPECT_GT(DistanceAt(shot, hud, "SelectContent/JiaTeLin/Face", {0.5f, 0.97f}, kBlue), 0.15f);
    // The reload was set to 1.2 of the 3.0 seconds MakeRig() gives this gun, so the bar is part
    // way; a point a fifth of the way along must have the fill's colour.
    EXPECT_LT(DistanceAt(shot, hud, "LoadingContent/Loading/Fill", {0.2f, 0.5f}, Rgb(255, 206, 64)),
              0.1f);
}

TEST_F(ScreenshotTest, WinWindow) {
    // 240 + 1700 gives the 1940 expected below. Both are set before the window opens.
    auto& scores = Battle::BattleValueController::Instance();
    scores.killScore = 240;
    scores.levelScore = 1700;
    auto& win = dynamic_cast<UI::WinUI&>(windows().Open(WinName::WinUI));
    // The total is compared only after these 192 frames, when it must have reached its final
    // value.
    Seconds(3.2);
    const PixelImage shot = Shoot("win");
    EXPECT_EQ(win.totalScoreText->text(), "1940");
    EXPECT_LT(DistanceAt(shot, win, "NextButton/Face", {0.5f, 0.12f}, kGreen), 0.1f);
}

TEST_F(ScreenshotTest, LoseWindow) {
    UI::UIBase& lose = windows().Open(WinName::LoseUI);
    const PixelImage shot = Shoot("lose");
    EXPECT_LT(DistanceAt(shot, lose, "RestartButton/Face", {0.5f, 0.12f}, Rgb(240, 128, 40)), 0.1f);
}

}  // namespace
}  // namespace rg::game::test
