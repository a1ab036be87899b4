/*
 * Fires rifle rounds at test targets and checks what they strike, how much damage lands and when
 * the level ends after the final shot. BulletTest spawns bullets directly with SpawnBullet, steps
 * frames, then reads the target's counters and the rifle's hit marks. FinalShotTest goes through
 * hold and release on the fire control instead, and measures in game time, which the shot itself
 * slows down. Both fixtures build the rig and put the rifle in hand before a test body runs.
 */
#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "game/contracts/IExplore.h"
#include "game/player/RigFixture.h"
#include "game/weapons/BuQiang.h"
#include "game/weapons/BuQiangAimView.h"
#include "game/weapons/BulletLaunch.h"
#include "game/weapons/LastBullet.h"
#include "game/weapons/StandInGun.h"
#include "game/world/IgnoreBullet.h"

namespace rg::test {
namespace {

using game::WeaponType;

// Set off on the bullet's own object by the base hit step.
class CountingCharge : public Component, public game::IExplore {
  public:
    int explored = 0;
    void Explore() override { ++explored; }
};

class BulletTest : public RigTest {
  protected:
    // Has to differ from kRifleDamage, or the test that swaps guns in flight could not tell whose
    // damage was dealt.
    static constexpr float kStandInDamage = 3;

    void SetUp() override {
        RigTest::SetUp();
        game::GunSource source;
        source.gunItemData.bulletCount = 10;
        // Must match the kind name that StandInGun.h registers for StandInAim.
        source.gunItemData.aimBase = Json{{"type", "StandInAim"}};
        source.bulletPower = [] { return kStandInDamage; };
        source.bulletCount = [] { return 10; };
        extraSources_[WeaponType::JiaTeLin] = source;
        MakeRig();
        // Built after MakeRig because MagazineGun::LoadView hangs its model on Player::Instance().
        auto gun = std::make_unique<MagazineGun>();
        gun->Init();
        weapon().gunDic[WeaponType::JiaTeLin] = std::move(gun);
        weapon().ChangeWeapon(WeaponType::BuQiang);
        Frames(1);
    }
    GameObject& Shoot(Vec3 from = Vec3(0, 0, 0), Vec3 dir = Vec3(0, 0, 1), float speed = 500) {
        return game::SpawnBullet("Bullet/Bullet_BuQiang", from, dir, speed);
    }
    /// Return whether the rifle's crosshair is showing hit marks.
    bool HitMarksShown() {
        // Looks the rifle up in gunDic rather than taking the gun in hand, so the answer stays
        // about the rifle after a weapon change.
        auto* rifle = dynamic_cast<game::BuQiang*>(weapon().gunDic[WeaponType::BuQiang].get());
        auto* view = dynamic_cast<game::BuQiangAimView*>(rifle->aim->gunAimView.get());
        return !view->killedTween.empty();
    }
};

TEST_F(BulletTest, HitsWithinTenUnitsBeforeAnyPhysicsStep) {
    TestTarget* target = MakeTarget(Vec3(0, 0, 8), 20);
    engine().SetStepLength(0);  // no physics step runs at all
    Shoot();
    Frames(1);
    EXPECT_EQ(target->taken, kRifleDamage);
    EXPECT_EQ(target->directedHits, 1) << "a unit contract takes the bullet's direction";
    EXPECT_TRUE(HitMarksShown());
}

TEST_F(BulletTest, SweepsItsPathEachPhysicsStep) {
    TestTarget* target = MakeTarget(Vec3(0, 0, 60), 18);
    GameObject& bullet = Shoot();
    Frames(1);
    EXPECT_EQ(target->hits, 0);
    Frames(6);
    EXPECT_GE(target->hits, 1);
    // The number of hits is left open, but each one must deal the full rifle damage.
    EXPECT_EQ(target->taken, kRifleDamage * target->hits);
    EXPECT_NEAR(bullet.transform().position().x, 0, 1e-4f);
}

TEST_F(BulletTest, HarmlessHits) {
    struct Case {
        const char* name;
        int layer;
        bool ignoreBullet;
        bool dead;
        bool contract;
        int explosions;  // base hit steps
    };
    // Only the marked object and the wall set off the bullet's charge; the dead unit and the
    // object without a contract leave it alone.
    const Case cases[] = {
        {"marked IgnoreBullet", 20, true, false, true, 1},
        {"dead unit", 20, false, true, true, 0},
        {"no contract", 18, false, false, false, 0},
        {"wall", 4, false, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTarget* target = MakeTarget(Vec3(0, 0, 5), c.layer, c.contract);
        // The target can be null in the case without a contract, so the struck object is reached
        // through its collider, the last in the list.
        GameObject* struck = &engine().FindAll<BoxCollider>().back()->gameObject();
        if (target) {
            target->dead = c.dead;
        }
        if (c.ignoreBullet) {
            struck->AddComponent<game::IgnoreBullet>();
        }
        engine().SetStepLength(0);
        GameObject& bullet = Shoot();
        // Added before the frame runs, so it is already on the bullet when the hit is worked out.
        auto& charge = bullet.AddComponent<CountingCharge>();
        Frames(1);
        EXPECT_EQ(target ? target->hits : 0, 0);
        EXPECT_EQ(charge.explored, c.explosions);
        EXPECT_FALSE(HitMarksShown());
        engine().Destroy(*struck);
        engine().Destroy(bullet);
        Frames(1);
    }
}

TEST_F(BulletTest, DealsTheDamageOfTheGunInHandWhenItHits) {
    TestTarget* target = MakeTarget(Vec3(0, 0, 80), 20);
    Shoot();
    Frames(1);
    weapon().ChangeWeapon(WeaponType::JiaTeLin);
    Frames(10);
    EXPECT_EQ(target->taken, kStandInDamage * target->hits);
    // With no hit, both sides of the check above would be zero, so this one shows that the bullet
    // landed.
    EXPECT_GE(target->hits, 1);
}

class FinalShotTest : public RigTest {
  protected:
    void SetUp() override {
        RigTest::SetUp();
        MakeRig();
        weapon().ChangeWeapon(WeaponType::BuQiang);
        Frames(1);
        atStartedEndNode_ = true;
    }
    /// Release into the final shot and run until the level ends; return the game time it took.
    double FireAndRunToLevelEnd() {
        fire().StartHold();
        Frames(1);
        const double start = engine().time().time;
        fire().OnCancelHold();
        double endedAt = -1;
        links_->endLevel = [&] {
            ++levelEnds_;
            endedAt = engine().time().time;
            // Puts normal speed back, so one pass's slow motion does not carry over into the next.
            engine().SetTimeScale(1);
        };
        // The cap is 1200 frames, 20 seconds at 60 a second. A ramp from 0 to 0.3 over 4 real
        // seconds yields 0.6 seconds of game time, and the other 0.4 at 0.3 takes about 1.3 more,
        // so one game second needs some 5.3 real ones.
        for (int i = 0; i < 60 * 20 && levelEnds_ == 0; ++i) {
            Frames(1);
        }
        // If the level never ends, this is -1 minus the start time, a negative value that fails
        // the caller's check.
        return endedAt - start;
    }
};

TEST_F(FinalShotTest, LevelEndsOneSecondOfGameTimeAfterTheShotHitOrNot) {
    for (bool withTarget : {true, false}) {
        SCOPED_TRACE(withTarget ? "hit" : "miss");
        // Left at 1 from the first pass, this would stop the wait loop before its first frame.
        levelEnds_ = 0;
        fire().fireLastBullet = false;
        // A prop: the final bullet sweeps the hurt mask, so of its layers 17 and 18 only
        // props on 18 can be struck.
        TestTarget* target = withTarget ? MakeTarget(Vec3(0, 0, 40), 18) : nullptr;
        if (target) {
            target->killAt = kRifleDamage;  // later hits on it must deal nothing
        }
        const double took = FireAndRunToLevelEnd();
        EXPECT_EQ(levelEnds_, 1);
        EXPECT_NEAR(took, 1.0, 0.05);
        if (target) {
            EXPECT_EQ(target->taken, kRifleDamage);
            engine().Destroy(target->gameObject());
        }
        // The final shot leaves isHold true, so a further release comes before the next pass
        // starts its own hold.
        fire().OnCancelHold();
        Frames(1);
    }
}

TEST_F(FinalShotTest, TimeFreezesThenRampsOverFourRealSeconds) {
    fire().StartHold();
    Frames(1);
    const int count = fire().currentGun->currentBulletCount.value();
    fire().OnCancelHold();
    EXPECT_EQ(fire().currentGun->currentBulletCount.value(), count) << "no round taken";
    ASSERT_FALSE(timeScales_.empty());
    EXPECT_EQ(timeScales_.front(), 0.0f);
    EXPECT_TRUE(fire().isHold);
    // Two of the four seconds give 2 / 4 * 0.3 = 0.15; the 2.5 more below make 4.5, past the
    // ramp's end, so the last scale set is the full 0.3.
    Seconds(2);
    EXPECT_NEAR(engine().timeScale(), 0.15, 0.02) << "a linear ramp without the editor curve";
    Seconds(2.5);
    EXPECT_NEAR(timeScales_.back(), 0.3, 1e-4);
}

TEST_F(FinalShotTest, FollowCameraStaysBehindAfterPointNineSeconds) {
    fire().StartHold();
    Frames(1);
    fire().OnCancelHold();
    auto bullets = engine().FindAll<game::LastBullet>();
    ASSERT_EQ(bullets.size(), 1u);
    Camera* follow = bullets[0]->lastCamera.get();
    ASSERT_NE(follow, nullptr);
    EXPECT_TRUE(follow->transform().IsChildOf(bullets[0]->transform()));
    const double start = engine().time().time;
    // The frame limit ends the wait should game time stay frozen.
    while (engine().time().time - start < 0.95 && engine().time().frameCount < 2000) {
        Frames(1);
    }
    EXPECT_EQ(follow->transform().parent(), nullptr);
    const Vec3 left = follow->transform().position();
    Frames(10);
    EXPECT_EQ(follow->transform().position(), left);
    EXPECT_GT(bullets[0]->transform().position().z, left.z);
}

}  // namespace
}  // namespace rg::test
