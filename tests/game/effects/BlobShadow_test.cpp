/*
 * Drives BlobShadow through a small physics scene and checks where its disc ends up after each
 * frame. The fixture builds a floor whose top is at y = 0 and a prop above it on another layer,
 * and the tests then place a caster and step the engine. A moved transform shows in the disc only
 * after a frame has run, so position checks follow a Frames call. Expected heights are the surface
 * top plus 0.025, within 0.001.
 */
#include <gtest/gtest.h>

#include "engine/anim/Ragdoll.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Layers.h"
#include "game/effects/BlobShadow.h"
#include "support/EngineFixture.h"

namespace rg::game::test {
namespace {

class BlobShadowTest : public rg::test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().AddSystem(std::make_unique<PhysicsWorld>());
        GameObject& floor = engine().CreateObject("Floor");
        floor.SetLayer(Layer::Ground);
        // The floor box is 1 high and centred at -0.5, which puts its top at exactly y = 0. It
        // reaches from -10 to 10 in x and z.
        floor.transform().SetPosition(Vec3(0, -0.5f, 0));
        floor.AddComponent<BoxCollider>().SetSize(Vec3(20, 1, 20));
        GameObject& roof = engine().CreateObject("Prop");  // not ground: shadows fall through it
        roof.SetLayer(Layer::AIGoods);
        roof.transform().SetPosition(Vec3(0, 3, 0));
        roof.AddComponent<BoxCollider>().SetSize(Vec3(2, 0.2f, 2));
    }
    // Runs one frame before returning, so the disc exists and has been placed with the radius set
    // here. The owner is named the same each time, so tests must keep the returned reference
    // rather than look it up.
    BlobShadow& Caster(Vec3 at) {
        GameObject& o = engine().CreateObject("Unit");
        o.transform().SetPosition(at);
        o.transform().SetEulerAngles(Vec3(30, 40, 0));  // a tilted owner never tilts its shadow
        auto& shadow = o.AddComponent<BlobShadow>();
        shadow.radius = 0.5f;
        Frames(1);
        return shadow;
    }
};

TEST_F(BlobShadowTest, TheDiscLiesFlatOnTheGroundBelowAndShrinksWithHeight) {
    BlobShadow& shadow = Caster(Vec3(1, 0, 2));
    GameObject* disc = shadow.disc();
    ASSERT_NE(disc, nullptr);
    EXPECT_TRUE(disc->activeInHierarchy());
    EXPECT_NEAR(disc->transform().position().y, 0.025f, 1e-3f);
    EXPECT_NEAR(disc->transform().position().x, 1, 1e-4f);
    EXPECT_EQ(disc->transform().rotation(), Quat(1, 0, 0, 0));
    // The disc's scale is its diameter: radius 0.5 gives 1.0 for an owner standing at ground
    // height.
    EXPECT_NEAR(disc->transform().localScale().x, 1.0f, 1e-4f);

    // The prop's top is at 3.1, so a disc that landed on it would sit near 3.125 instead of 0.025.
    shadow.transform().SetPosition(Vec3(0, 10, 0));  // over the prop, which casts no floor
    Frames(1);
    EXPECT_NEAR(disc->transform().position().y, 0.025f, 1e-3f);
    EXPECT_LT(disc->transform().localScale().x, 1.0f);

    shadow.transform().SetPosition(Vec3(50, 0, 0));  // off the floor: nothing below
    Frames(1);
    EXPECT_FALSE(disc->activeInHierarchy());
}

TEST_F(BlobShadowTest, TheDiscHidesWithItsOwnerAndGoesWithIt) {
    BlobShadow& shadow = Caster(Vec3(0, 0, 0));
    // A reference that empties on destruction is needed here, because a plain pointer could not be
    // tested after the owner is gone.
    const ObjectRef disc(shadow.disc());
    shadow.gameObject().SetActive(false);
    // No frame runs before this check, so hiding has to follow from the deactivation itself and
    // not from the next update.
    EXPECT_FALSE(disc.get()->activeInHierarchy());
    shadow.gameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(disc.get()->activeInHierarchy());
    engine().Destroy(shadow.gameObject());
    Frames(1);
    EXPECT_FALSE(disc);
}

TEST_F(BlobShadowTest, TheDiscFollowsALimpBodyAndHidesOnceItSinks) {
    GameObject& unit = engine().CreateObject("Unit");
    unit.transform().SetPosition(Vec3(0, 0, 0));
    GameObject& rig = engine().CreateObject("Ragdoll", &unit.transform());
    GameObject& pelvis = engine().CreateObject("Pelvis", &rig.transform());
    pelvis.transform().SetLocalPosition(Vec3(0, 1, 0));
    pelvis.AddComponent<BoxCollider>().SetSize(Vec3(0.3f));
    pelvis.AddComponent<Rigidbody>();
    Ragdoll& ragdoll = rig.AddComponent<Ragdoll>();
    auto& shadow = unit.AddComponent<BlobShadow>();
    Frames(1);
    GameObject* disc = shadow.disc();
    ASSERT_NE(disc, nullptr);

    ragdoll.SetState(RagdollState::Dead);
    ragdoll.SetPinWeight(0);  // limp, as a dead unit's
    // VelocityChange sets the body moving at 4 units per second along x whatever its mass.
    pelvis.GetComponent<Rigidbody>()->AddForce(Vec3(4, 0, 0), ForceMode::VelocityChange);
    Frames(60);  // the body falls and slides away from where the unit stood
    const Vec3 body = pelvis.transform().position();
    // Without this guard the next check would prove nothing: a body still near x = 0 could not
    // tell a shadow that follows it from one left at the unit.
    ASSERT_GT(body.x, 0.5f);
    EXPECT_NEAR(disc->transform().position().x, body.x, 0.02f) << "the shadow stays under it";
    EXPECT_TRUE(disc->activeInHierarchy());

    ragdoll.SetState(RagdollState::Frozen);
    // A box 0.3 high rests with its centre roughly 0.15 above the floor, so lowering the rig by
    // 0.6 takes it under the top at y = 0.
    rig.transform().SetPosition(Vec3(0, -0.6f, 0));  // sunk below the floor it lay on
    Frames(1);
    EXPECT_FALSE(disc->activeInHierarchy());
}

TEST_F(BlobShadowTest, AWalkingOwnersDiscClimbsAStepWithinAStride) {
    GameObject& step = engine().CreateObject("Step");
    step.SetLayer(Layer::Ground);
    step.transform().SetPosition(Vec3(3, 0.25f, 0));
    step.AddComponent<BoxCollider>().SetSize(Vec3(2, 0.5f, 2));  // top at 0.5, from x = 2
    // The owner stays at y = 1, above the step's top at 0.5, so the step is below it when it gets
    // there.
    BlobShadow& shadow = Caster(Vec3(0, 1, 0));
    for (float x = 0.05f; x < 3; x += 0.05f) {
        shadow.transform().SetPosition(Vec3(x, 1, 0));
        Frames(1);
        const Vec3 disc = shadow.disc()->transform().position();
        EXPECT_NEAR(disc.x, x, 1e-4f);
        // Between x = 2 and 2.35 the height is left unchecked, which allows the disc about seven
        // frames of 0.05 to notice the step.
        if (x < 2) {
            EXPECT_NEAR(disc.y, 0.025f, 1e-3f) << "at x " << x;
        } else if (x > 2.35f) {
            EXPECT_NEAR(disc.y, 0.525f, 1e-3f) << "at x " << x;
        }
    }
}

TEST_F(BlobShadowTest, TheDiscLooksAgainWhenItsGroundMovesOrGoes) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "moved");
        GameObject& platform = engine().CreateObject("Platform");
        platform.SetLayer(Layer::Ground);
        platform.transform().SetPosition(Vec3(5, 1, 0));
        platform.AddComponent<BoxCollider>().SetSize(Vec3(2, 0.2f, 2));  // top at 1.1
        BlobShadow& shadow = Caster(Vec3(5, 2, 0));
        EXPECT_NEAR(shadow.disc()->transform().position().y, 1.125f, 1e-3f);
        if (destroy) {
            engine().Destroy(platform);
        } else {
            // The platform's top drops to 0.6, so the disc should come to 0.625; in the destroyed
            // case only the floor is left, at 0.025.
            platform.transform().SetPosition(Vec3(5, 0.5f, 0));
        }
        Frames(1);
        shadow.transform().SetPosition(Vec3(5.05f, 2, 0));  // a small step, well within a stride
        Frames(1);
        EXPECT_NEAR(shadow.disc()->transform().position().y, destroy ? 0.025f : 0.625f, 1e-3f);
        // Both passes share one engine, so the caster and a surviving platform must go before the
        // next pass puts new ones in the same place.
        engine().Destroy(shadow.gameObject());
        if (!destroy) {
            engine().Destroy(platform);
        }
        Frames(1);
    }
}

}  // namespace
}  // namespace rg::game::test
