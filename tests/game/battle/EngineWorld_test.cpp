#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "game/battle/EngineWorld.h"
#include "game/scene/RenderStyleTarget.h"
#include "game/standins/FlowFixture.h"

namespace rg::game::test {
namespace {

class EngineWorldTest : public FlowTest {
  protected:
    GameObject& Box(const char* name, Vec3 at, Vec3 size, int layer, bool trigger = false) {
        GameObject& o = engine().CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return o;
    }
};

// The slab is 1 thick and centred at 0, so its top is 0.5. From y 6 the ray must pass the crate,
// whose layer is outside the mask, and the trigger, which has the right layer but is not solid.
// From 19 the floor is 18.5 away and found; from 25 it is 24.5 away and out of reach; from -2
// nothing lies below.
TEST_F(EngineWorldTest, FloorRaySeesSolidGroundOnlyWithinReach) {
    Battle::EngineWorld real(engine());
    PhysicsWorld::Of(engine());
    Box("Ground", {0, 0, 0}, {40, 1, 40}, Layer::Ground);
    Box("Crate", {0, 3, 0}, {1, 1, 1}, Layer::AIGoods);
    Box("Zone", {0, 2, 0}, {2, 0.5f, 2}, Layer::Ground, /*trigger=*/true);
    Frames(1);
    struct Case {
        Vec3 from;
        std::optional<float> floor;
    };
    const Case cases[] = {{{0, 6, 0}, 0.5f},
                          {{5, 19, 5}, 0.5f},
                          {{0, 25, 0}, std::nullopt},
                          {{0, -2, 0}, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.y);
        const auto hit =
            real.Raycast(c.from, Vec3(0, -1, 0), Config::GroundRayLength, Config::GroundMask);
        // Presence is asserted first, so the dereference of the expected floor below runs only
        // when both sides hold a value.
        ASSERT_EQ(hit.has_value(), c.floor.has_value());
        if (hit) {
            EXPECT_NEAR(hit->y, *c.floor, 1e-3f);
        }
    }
}

TEST_F(EngineWorldTest, CameraCloneStandsWhereTheMainCameraIsAndDrawsOverIt) {
    Battle::EngineWorld real(engine());
    GameObject& eye = engine().CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.transform().SetPositionAndRotation({1, 2, 3}, QuatFromEuler({10, 20, 0}));
    Camera& main = eye.AddComponent<Camera>();
    // A depth other than zero shows that the clone gets the main camera's depth plus one, 2 to 3,
    // and not a fixed number.
    main.depth = 2;
    GameObject& clone = real.CloneMainCamera();
    // Without this check the position and rotation comparisons would pass trivially on the main
    // camera itself.
    ASSERT_NE(&clone, &eye);
    Camera* cam = clone.GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->depth, 3);
    EXPECT_NEAR(glm::distance(clone.transform().position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_LT(AngleBetween(clone.transform().rotation(), eye.transform().rotation()), 0.1f);
}

TEST_F(EngineWorldTest, StyleColoursSharedMaterialsFogAndTheRigCamera) {
    RenderSystem& render =
        engine().AddSystem(std::make_unique<RenderSystem>(std::make_unique<NullRenderDevice>()));
    GameObject& holder = engine().CreateObject("Player");
    Transform& rigRoot = rig->EnsureCreated(holder.transform());
    GameObject& head = engine().CreateObject("Head", &rigRoot);
    Camera& rigCamera = head.AddComponent<Camera>();
    // The root is looked up through a function, so the target holds no pointer of its own to a rig
    // that may be created later.
    auto target = std::make_shared<RenderStyleTarget>(engine(), [this] { return rig->root(); });
    SceneStyleController& styles = SceneStyleController::Instance();
    styles.SetTarget(target);
    styles.Init();
    styles.ChangeSceneStyle(Battle::BattleController::SceneStyleOf(100011));
    EXPECT_EQ(render.GetMaterial("dimian")->color(), Rgba255(189, 177, 255));
    EXPECT_EQ(render.GetMaterial("zhuZi")->color(), Rgba255(86, 56, 118));
    EXPECT_EQ(render.settings().fogColor, Rgba255(157, 157, 219));
    // The rig camera's background must equal the fog colour, or distant fogged geometry would
    // stand out against the empty background.
    EXPECT_EQ(rigCamera.backgroundColor, Rgba255(157, 157, 219));
}

}  // namespace
}  // namespace rg::game::test
