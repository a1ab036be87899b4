// Each shipped level as the player first sees it, rendered in a hidden window: the view from node
// 0 in the level's colour style, with the defended target, the pigs and the first enemies where
// the battle flow puts them. The picture is kept in the build folder ("level-shots/") for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "game/contracts/AITypeName.h"
#include "game/contracts/LevelAISpawner.h"
#include "game/contracts/LevelNodeSpawner.h"
#include "game/scene/RenderStyleTarget.h"
#include "game/scene/SceneStyleController.h"
#include "support/EngineFixture.h"

namespace rg::game {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540;  // the game window's own size, portrait
constexpr int kHeight = 960;

struct Look {
    std::string scene;
    int levelId;
};

std::vector<Look> Looks() {
    std::vector<Look> looks;
    for (const auto& entry : fs::directory_iterator(Resources::DefaultRoot() / "Scenes")) {
        const std::string stem = entry.path().stem().string();
        if (stem.rfind("Level", 0) == 0 && stem.size() == 7) {
            looks.push_back({stem, 100000 + std::stoi(stem.substr(5))});
        }
    }
    std::sort(looks.begin(), looks.end(),
              [](const Look& a, const Look& b) { return a.levelId < b.levelId; });
    return looks;
}

Vec3 ToVec(const Color& c) {
    return {c.r, c.g, c.b};
}

class LevelLookTest : public rg::test::EngineTest, public ::testing::WithParamInterface<Look> {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "needs a display (./run-tests starts one)";
        }
        EngineTest::SetUp();
        window_ = std::make_unique<Window>(WindowSettings{
            .title = "level", .width = kWidth, .height = kHeight, .vsync = false, .hidden = true});
        engine().AddSystem(std::make_unique<Screen>(*window_));
        render_ =
            &engine().AddSystem(std::make_unique<RenderSystem>(std::make_unique<GlRenderDevice>()));
        Resources& resources = engine().AddSystem(std::make_unique<Resources>());
        InstantiateScene(*resources.LoadScene("Scenes/" + GetParam().scene));
        resources_ = &resources;
    }
    void TearDown() override {
        engine_.reset();
        window_.reset();
    }

    // Put what the flow places at node 0 into the scene, a camera at the node, and the style on.
    Camera& StageFirstNode(Color& sky) {
        std::vector<LevelNodeSpawner*> nodes = engine().FindAll<LevelNodeSpawner>();
        const auto first =
            std::find_if(nodes.begin(), nodes.end(), [](auto* n) { return n->index == 0; });
        EXPECT_NE(first, nodes.end());
        const Transform& node = (*first)->transform();
        const Vec3 p = node.position();
        const Vec3 f = node.forward();
        target_ = Vec3(p.x + 6 * f.x, 0, p.z + 6 * f.z);
        const Quat facing = QuatFromEuler(Vec3(0, EulerFromQuat(node.rotation()).y, 0));
        Instantiate(*resources_->LoadTemplate("Limit"), nullptr, target_, facing);
        for (int k = 0; k < 4; ++k) {  // one row of pigs, as the placement lines them up
            const Vec3 at = target_ - 1.5f * ForwardOf(facing) - float(k * 2 - 3) * RightOf(facing);
            Instantiate(*resources_->LoadTemplate("AI/AIPig"), nullptr, at, facing);
        }
        for (LevelAISpawner* s : engine().FindAll<LevelAISpawner>()) {
            if (s->nodeIndex != 0 || s->delay > 0) {
                continue;  // delayed units arrive later; other nodes' units are not made yet
            }
            const Vec3 at = s->aiMovePathData.pathPoints.front().position;
            const Quat toPlayer = LookRotation(Vec3(p.x - at.x, 0, p.z - at.z));
            for (int i = 0; i < s->aiCount; ++i) {
                GameObject& unit = Instantiate(*resources_->LoadTemplate(AITemplatePath(s->aiType)),
                                               nullptr, at + Vec3(1.2f * float(i), 0, 0), toPlayer);
                unit.transform().SetPosition(at + Vec3(1.2f * float(i), 0, 0));
            }
        }
        GameObject& eye = engine().CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition(p);
        eye.transform().SetRotation(node.rotation());
        Camera& camera = eye.AddComponent<Camera>();
        camera.fieldOfView = 60;
        camera.nearClipPlane = 0.1f;

        GameObject& host = engine().CreateObject("Style");
        auto& style = host.AddComponent<SceneStyleController>();
        style.Init();
        style.SetTarget(std::make_shared<RenderStyleTarget>(engine(), [] { return nullptr; }));
        const int index = ((GetParam().levelId - 100001) / 10) % 2;
        style.ChangeSceneStyle(index);
        sky = style.styleItems[static_cast<size_t>(index)].cameraColor;
        camera.backgroundColor = sky;
        return camera;
    }

    Vec3 Pixel(const PixelImage& image, Vec2 screen) const {
        const int x = std::clamp(int(screen.x), 0, image.width - 1);
        const int y = std::clamp(image.height - 1 - int(screen.y), 0, image.height - 1);
        const size_t i = (size_t(y) * size_t(image.width) + size_t(x)) * 4;
        return Vec3(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]) / 255.0f;
    }

    std::unique_ptr<Window> window_;
    RenderSystem* render_ = nullptr;
    Resources* resources_ = nullptr;
    Vec3 target_{0};
};

TEST_P(LevelLookTest, FirstNodeShowsSkyAboveAndTheDefendedGroundAhead) {
    Color sky;
    Camera& camera = StageFirstNode(sky);
    Frames(3);
    const PixelImage image = render_->device().ReadPixels();
    const fs::path shots = fs::path(RG_BINARY_DIR) / "level-shots";
    fs::create_directories(shots);
    render_->SaveScreenshot(
        (shots / ("level-" + std::to_string(GetParam().levelId) + ".png")).string());

    // Sky at the top middle: nothing of the level hangs in the player's face.
    EXPECT_LT(glm::length(Pixel(image, {kWidth / 2.0f, kHeight - 4.0f}) - ToVec(sky)), 0.03f);
    // The target's spot is on the screen, in the lower half, and something is drawn there.
    const Vec3 spot = camera.WorldToScreenPoint(target_ + Vec3(0, 0.3f, 0));
    EXPECT_GT(spot.z, 0) << "the target stands in front of the camera";
    EXPECT_GT(spot.x, 0);
    EXPECT_LT(spot.x, kWidth);
    EXPECT_GT(spot.y, 0);
    EXPECT_LT(spot.y, kHeight / 2.0f);
    EXPECT_GT(glm::length(Pixel(image, Vec2(spot)) - ToVec(sky)), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLookTest, ::testing::ValuesIn(Looks()),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             return info.param.scene;
                         });

}  // namespace
}  // namespace rg::game
