/*
 * Checks the rocket launcher from trigger to blast: which holds launch on release, how the
 * magazine empties and refills, and what an explosion damages. Some tests work the trigger and let
 * a real rocket fly; others skip the flight, place a rocket at the point of impact with StrikeAt
 * and call its blast queries HitAI and HitGoods directly. StrikeAt must come first in those, as it
 * sets the rocket they use. Haptic counts are compared with a snapshot taken before the action, so
 * earlier pulses do not matter.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/effects/CameraShake.h"
#include "game/weapons/HeavyGunFixture.h"
#include "game/weapons/RPG.h"
#include "game/weapons/RPGAimView.h"
#include "game/weapons/RPGBullet.h"

namespace rg::test {
namespace {

using game::RPG;
using game::RPGBullet;
using game::WeaponType;

class RocketTest : public HeavyGunTest {
  protected:
    static constexpr int kGroundLayer = 4;
    static constexpr int kPropLayer = 18;

    void SetUp() override {
        HeavyGunTest::SetUp();
        weapon().ChangeWeapon(WeaponType::RPG);
        gun_ = dynamic_cast<RPG*>(fire().currentGun);
        ASSERT_NE(gun_, nullptr);
        Frames(1);
    }
    // Derived from what is missing in the magazine, so a refill brings it back to 0.
    int Rockets() const { return kRocketMagazine - gun_->currentBulletCount.value(); }
    /// A wall on the ground layer whose near face is the plane z = `z`.
    GameObject& Wall(float z) {
        GameObject& o = engine().CreateObject("Wall");
        o.SetLayer(kGroundLayer);
        // The box is 1 thick, so its centre lies half a unit behind the face: z = 30 puts it at
        // 30.5.
        o.transform().SetPosition(Vec3(0, 0, z + 0.5f));
        o.AddComponent<BoxCollider>().SetSize(Vec3(40, 40, 1));
        return o;
    }
    /// A rocket object to run the blast queries from, and a hit on `wall` at `point`.
    RaycastHit StrikeAt(GameObject& wall, Vec3 point) {
        GameObject& o = engine().CreateObject("Rocket");
        o.transform().SetPosition(point);
        rocket_ = &o.AddComponent<RPGBullet>();
        RaycastHit hit;
        hit.point = point;
        hit.collider = Ref<Collider>(wall.GetComponent<Collider>());
        return hit;
    }
    game::RPGAimView& crosshair() {
        return *dynamic_cast<game::RPGAimView*>(gun_->aim->gunAimView.get());
    }

    RPG* gun_ = nullptr;
    RPGBullet* rocket_ = nullptr;
};

TEST_F(RocketTest, FiresOnReleaseOnlyAfterMoreThanPointFourSeconds) {
    struct Case {
        const char* name;
        int holdFrames;  // at 60 frames per second
        int rockets;
    };
    // In seconds the holds are 3 / 60 = 0.05, 23 / 60 = 0.383 and 30 / 60 = 0.5.
    const Case cases[] = {
        {"a tap", 3, 0},
        {"just under 0.4 s", 23, 0},
        {"half a second", 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gun_->Reset();
        fire().StartHold();
        Frames(c.holdFrames);
        EXPECT_EQ(Rockets(), 0) << "never while held";
        fire().OnCancelHold();
        // No frame runs after the release, so the launch has to happen inside OnCancelHold.
        EXPECT_EQ(Rockets(), c.rockets);
        EXPECT_EQ(gun_->timer, 0) << "the next hold starts from 0";
        Frames(2);
    }
}

TEST_F(RocketTest, TwoHoldsOfPointThreeDoNotAddUp) {
    // Added together the holds would make 0.6 s and launch; each alone stays under 0.4 s.
    for (int i = 0; i < 2; ++i) {
        fire().StartHold();
        Seconds(0.3);
        fire().OnCancelHold();
        Frames(1);
    }
    EXPECT_EQ(Rockets(), 0);
}

TEST_F(RocketTest, HoldZoomsInAndPlaysTheAimAnimationReleaseZoomsOut) {
    fire().StartHold();
    Seconds(0.45);
    EXPECT_NEAR(camera().fieldOfView, 40, 1e-3f);
    EXPECT_EQ(crosshair().animator->currentState(), "Hold");
    fire().OnCancelHold();
    Seconds(0.15);
    EXPECT_NEAR(camera().fieldOfView, 60, 1e-3f);
    EXPECT_EQ(crosshair().animator->currentState(), "Idle");
}

TEST_F(RocketTest, LaunchSendsOneRocketAtSpeedHundredAndEmptyMagazineReloads) {
    const HapticCounts before = haptics();
    for (int i = 0; i < kRocketMagazine; ++i) {
        fire().StartHold();
        Seconds(0.5);
        fire().OnCancelHold();
        // Looked at before another frame runs, while the first rocket still has its launch speed
        // and is the only one.
        if (i == 0) {
            auto rockets = engine().FindAll<RPGBullet>();
            ASSERT_EQ(rockets.size(), 1u);
            const Vec3 v = rockets[0]->gameObject().GetComponent<Rigidbody>()->velocity();
            EXPECT_NEAR(glm::length(v), 100, 1e-3f);
            EXPECT_EQ(haptics().vibrate, before.vibrate + 1);
            EXPECT_EQ(haptics().light, before.light + 1);
            EXPECT_FALSE(gun_->isOnReload());
        }
    }
    // The last launch itself starts the reload and closes the gate; no further trigger pull is
    // needed.
    EXPECT_TRUE(gun_->isOnReload());
    EXPECT_TRUE(fire().limitFire());
    Seconds(kRocketReload + 0.05);
    EXPECT_EQ(gun_->currentBulletCount.value(), kRocketMagazine);
    EXPECT_FALSE(fire().limitFire());
}

TEST_F(RocketTest, ClosingTheGateDuringALongHoldLaunches) {
    fire().StartHold();
    Seconds(0.5);
    // Closing the gate counts as a release: the 0.5 s hold launches without a call to
    // OnCancelHold.
    fire().AddLimit(game::PlayerFire::LimitReason::ChangeNode);
    EXPECT_EQ(Rockets(), 1);
}

TEST_F(RocketTest, BlastDamagesLivingUnitsStrictlyInsideFiveUnitsWithFullDamage) {
    GameObject& wall = Wall(30);
    const Vec3 point(0, 0, 30);
    struct Case {
        const char* name;
        Vec3 at;
        bool dead;
        float hpLost;
    };
    // The rows fix the edge of the radius: 4.9 still takes full damage, with no falloff, while 5
    // itself is already outside.
    const Case cases[] = {
        {"at the point", point, false, kRocketDamage},
        {"4.9 away", point + Vec3(4.9f, 0, 0), false, kRocketDamage},
        {"exactly 5 away", point + Vec3(0, 5, 0), false, 0},
        {"5.1 away", point + Vec3(0, 0, -5.1f), false, 0},
        {"dead, 1 away", point + Vec3(1, 0, 0), true, 0},
    };
    std::vector<game::AIBase*> units;
    for (const Case& c : cases) {
        units.push_back(&MakeUnit(c.at));
        units.back()->SetIsDie(c.dead);
    }
    const RaycastHit hit = StrikeAt(wall, point);
    EXPECT_TRUE(rocket_->HitAI(hit));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // 100 is the hit points a unit starts with. No frame may run before this check, because
        // units rescale them for the level on their first one.
        EXPECT_FLOAT_EQ(100 - units[i]->hp, cases[i].hpLost);
    }
}

TEST_F(RocketTest, BlastWithOnlyDeadOrDistantUnitsReportsNoUnitHit) {
    GameObject& wall = Wall(30);
    MakeUnit(Vec3(0, 0, 30)).SetIsDie(true);
    MakeUnit(Vec3(0, 0, 40));
    const RaycastHit hit = StrikeAt(wall, Vec3(0, 0, 30));
    EXPECT_FALSE(rocket_->HitAI(hit));
}

TEST_F(RocketTest, BlastDamagesPropsOnTheirOwnLayerOncePerCollider) {
    GameObject& wall = Wall(30);
    const Vec3 point(0, 0, 30);
    struct Case {
        const char* name;
        int layer;
        bool dead;
        bool trigger;
        int colliders;
        int hits;
        bool found;
    };
    // Found and hits are separate results: a dead prop makes the query succeed yet takes nothing,
    // and two colliders on one object bring two hits.
    const Case cases[] = {
        {"live prop", kPropLayer, false, false, 1, 1, true},
        {"two colliders on one object", kPropLayer, false, false, 2, 2, true},
        {"already dead prop still counts", kPropLayer, true, false, 1, 0, true},
        {"a trigger is not found", kPropLayer, false, true, 1, 0, false},
        {"another layer is not found", 20, false, false, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTarget* prop = MakeTarget(point + Vec3(2, 0, 0), c.layer);
        prop->dead = c.dead;
        prop->gameObject().GetComponent<BoxCollider>()->SetTrigger(c.trigger);
        for (int i = 1; i < c.colliders; ++i) {
            prop->gameObject().AddComponent<BoxCollider>();
        }
        const RaycastHit hit = StrikeAt(wall, point);
        EXPECT_EQ(rocket_->HitGoods(hit), c.found);
        EXPECT_EQ(prop->hits, c.hits);
        EXPECT_EQ(prop->taken, c.hits * kRocketDamage);
        // Removed at once, since the loop runs no frames and a leftover prop would be in the next
        // blast.
        engine().DestroyImmediate(prop->gameObject());
        engine().DestroyImmediate(rocket_->gameObject());
    }
}

TEST_F(RocketTest, RocketStrikesOnceWithTheDamageOfTheGunInHandAndShakesTheCamera) {
    Wall(30);
    // From the middle of the wall's face at (0, 0, 30) the near unit is about 1.4 away and the far
    // one 6, beyond the radius of 5.
    game::AIBase& near = MakeUnit(Vec3(1, 0, 29));
    game::AIBase& far = MakeUnit(Vec3(0, 0, 36));
    const HapticCounts before = haptics();
    fire().StartHold();
    Seconds(0.5);
    fire().OnCancelHold();
    const float nearHp = near.hp;  // as the units scaled it for the level on their first frame
    const float farHp = far.hp;
    // Changed while the rocket is in flight: losing 9 shows that damage is read from the gun at
    // the strike, not at launch.
    rocketDamage_ = 9;  // an upgrade before the strike changes the damage dealt
    gun_->OnUpgradeGun();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(nearHp - near.hp, 9);
    EXPECT_EQ(far.hp, farHp);
    EXPECT_TRUE(engine().FindAll<RPGBullet>().empty()) << "the rocket is gone after its blast";
    EXPECT_EQ(haptics().medium, before.medium + 1) << "the camera shake's pulse";
    EXPECT_EQ(haptics().vibrate, before.vibrate + 2) << "launch and strike";
    EXPECT_TRUE(game::Player::Instance()->cameraShake->tweener.valid());
}

TEST_F(RocketTest, StrikeOnABareWallStillShakesAndVibrates) {
    Wall(30);
    const HapticCounts before = haptics();
    fire().StartHold();
    Seconds(0.5);
    fire().OnCancelHold();
    Seconds(0.5);
    EXPECT_EQ(haptics().medium, before.medium + 1);
    // One pulse for the launch and one for the strike, which needs no victim.
    EXPECT_EQ(haptics().vibrate, before.vibrate + 2);
    EXPECT_TRUE(engine().FindAll<RPGBullet>().empty());
}

}  // namespace
}  // namespace rg::test
