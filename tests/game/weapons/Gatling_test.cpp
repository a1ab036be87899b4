/*
 * Tests the Gatling on a full rig: barrel spin, rate of fire, reload, recoil, crosshair and
 * damage. SetUp takes the gun in hand and keeps it in gun_. Some tests hold the trigger through
 * fire(), which spins the barrel up and lets the gun shoot by itself; others set rotateSpeed to
 * 300, full spin, and call gun_->Fire for a single shot without the wait. The effects are then
 * read from the gun, its crosshair, the camera and the player's view after a number of frames.
 */
#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "game/weapons/HeavyGunFixture.h"
#include "game/weapons/JiaTeLin.h"
#include "game/weapons/JiaTeLinAimView.h"
#include "game/weapons/JiaTeLinBullet.h"
#include "game/weapons/JiaTeLinView.h"
#include "game/world/IgnoreBullet.h"

namespace rg::test {
namespace {

using game::JiaTeLin;
using game::WeaponType;

class GatlingTest : public HeavyGunTest {
  protected:
    void SetUp() override {
        HeavyGunTest::SetUp();
        weapon().ChangeWeapon(WeaponType::JiaTeLin);
        gun_ = dynamic_cast<JiaTeLin*>(fire().currentGun);
        ASSERT_NE(gun_, nullptr);
        Frames(1);
    }
    // Rounds missing from the magazine, so the figure holds only until a reload refills it.
    int Shots() const { return kGatlingMagazine - gun_->currentBulletCount.value(); }
    /// Run frames until the first shot or `limit` frames; return the frames run.
    int FramesToFirstShot(int limit) {
        // Compared with the count at the start, so rounds fired earlier do not end the wait. If no
        // shot comes, the result equals the limit.
        const int before = Shots();
        int n = 0;
        while (Shots() == before && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
    game::JiaTeLinAimView& crosshair() {
        return *dynamic_cast<game::JiaTeLinAimView*>(gun_->aim->gunAimView.get());
    }
    Vec3 viewOffset() { return game::Player::Instance()->playerViewMove->moveOffset; }

    JiaTeLin* gun_ = nullptr;
};

TEST_F(GatlingTest, BulletsLeaveOnlyOnceTheBarrelHasSpunUp) {
    struct Case {
        const char* name;
        float startSpin;
        int earliestFrame;  // at 60 frames per second
        int latestFrame;
    };
    // The second barrel lacks only 5 of the 300 that mean full spin, so it fires almost at once.
    // The ranges leave room for the interval between attempts.
    const Case cases[] = {
        {"from standstill, about a second", 0, 55, 80},
        {"a quick re-press near top speed", 295, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gun_->rotateSpeed = c.startSpin;
        // Cleared so that time counted in the previous case does not bring the first attempt
        // forward.
        gun_->timer = 0;
        fire().StartHold();
        const int frames = FramesToFirstShot(200);
        EXPECT_GE(frames, c.earliestFrame);
        EXPECT_LE(frames, c.latestFrame);
        fire().OnCancelHold();
        gun_->Reset();
    }
}

TEST_F(GatlingTest, ShortHoldLeavesTheBarrelSpinningAndItSpinsDownAfterRelease) {
    fire().StartHold();
    Seconds(0.5);
    fire().OnCancelHold();
    EXPECT_EQ(Shots(), 0);
    const float spin = gun_->rotateSpeed;
    // Half a second must turn the barrel noticeably yet stay below full spin, which is why no
    // round has left.
    EXPECT_GT(spin, 100);
    EXPECT_LT(spin, 300);
    Frames(10);
    EXPECT_FLOAT_EQ(gun_->rotateSpeed, spin - 30) << "3 per frame, not per second";
    // 200 frames at 3 each would take off 600, twice the full spin, so the speed must stop at zero
    // and not turn negative.
    Frames(200);
    EXPECT_EQ(gun_->rotateSpeed, 0);
}

TEST_F(GatlingTest, AtFullSpinEveryAttemptFiresAboutTwentyTimesASecondAndTheBarrelTurns) {
    auto& model = *dynamic_cast<game::JiaTeLinView*>(gun_->view.get());
    ASSERT_TRUE(model.QiangGuan);
    const Quat before = model.QiangGuan->transform().localRotation();
    gun_->rotateSpeed = 300;
    fire().StartHold();
    Seconds(0.3);
    // One attempt on the first frame after more than 0.05 s: every 3rd or 4th frame.
    EXPECT_GE(Shots(), 4);
    // 0.3 s is 18 frames: a shot every 3rd frame gives 6, every 4th gives 4. That is below the
    // magazine of 8, so no reload interferes.
    EXPECT_LE(Shots(), 6);
    EXPECT_GT(AngleBetween(before, model.QiangGuan->transform().localRotation()), 1.0f);
    // A turn about the barrel's own x axis leaves that axis where it was, so its directions before
    // and after must agree, with a dot product of 1.
    const Vec3 axis = model.QiangGuan->transform().localRotation() * Vec3(1, 0, 0);
    EXPECT_NEAR(glm::dot(axis, before * Vec3(1, 0, 0)), 1, 1e-4f) << "turns about its own x";
}

TEST_F(GatlingTest, EmptyMagazineReloadsReleasesTheHoldAndRefills) {
    gun_->rotateSpeed = 300;
    fire().StartHold();
    int frames = 0;
    // Eight rounds at 3 or 4 frames each take about 30 frames; the limit of 300 just keeps a
    // failure from looping forever.
    while (!gun_->isOnReload() && frames < 300) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(gun_->isOnReload());
    EXPECT_EQ(gun_->currentBulletCount.value(), 0);
    EXPECT_TRUE(fire().limitFire());
    EXPECT_FALSE(fire().isHold) << "the closed gate released the hold";
    EXPECT_FALSE(gun_->isOnHold);
    // The extra 0.05 s covers rounding to whole frames.
    Seconds(kGatlingReload + 0.05);
    EXPECT_FALSE(gun_->isOnReload());
    EXPECT_EQ(gun_->currentBulletCount.value(), kGatlingMagazine);
    EXPECT_FALSE(fire().limitFire());
}

TEST_F(GatlingTest, ShotDirectionJittersAroundTheAimAtFullMuzzleSpeed) {
    gun_->rotateSpeed = 300;
    // Read before the shot, because the recoil moves the view afterwards.
    const Vec3 muzzle = gun_->view->muzzle().position();
    const Vec3 aimed(0, 0, 50);
    gun_->Fire(aimed);
    auto bullets = engine().FindAll<game::JiaTeLinBullet>();
    ASSERT_EQ(bullets.size(), 1u);
    const Vec3 v = bullets[0]->gameObject().GetComponent<Rigidbody>()->velocity();
    const Vec3 unit = glm::normalize(aimed - muzzle);
    // Each component of the unit direction moved by at most 0.03; the speed is not renormalised.
    for (int axis = 0; axis < 3; ++axis) {
        // Dividing by the muzzle speed of 200 gives the direction back, which is compared axis by
        // axis. The extra 1e-4 allows for float error.
        EXPECT_NEAR(v[axis] / 200, unit[axis], 0.03f + 1e-4f) << axis;
    }
    // The bullet points along its jittered velocity, not along the original aim.
    EXPECT_NEAR(AngleBetween(bullets[0]->transform().forward(), v), 0, 0.01f);
}

TEST_F(GatlingTest, RecoilKicksByTheNextEntryAndWrapsAndAnEmptyTableGivesNone) {
    // The fixture's table is (-1,0,0), (0,2,0), (0,0,4). The index advances before it is used, so
    // the first kick is entry 1, the third wraps to entry 0, and the fourth is entry 1 again.
    const Vec3 kicks[] = {{0, 2, 0}, {0, 0, 4}, {-1, 0, 0}, {0, 2, 0}};
    Vec3 expected = viewOffset();
    for (const Vec3& kick : kicks) {
        gun_->rotateSpeed = 300;  // the idle barrel spins down between shots
        gun_->Fire(Vec3(0, 0, 50));
        Seconds(0.2);
        // Kicks add up; the view does not return between shots.
        expected += kick;
        EXPECT_NEAR(glm::length(viewOffset() - expected), 0, 0.05f);
    }

    // Four shots took the index through 1, 2, 0 and back to 1.
    EXPECT_EQ(gun_->aim->index, 1);
    weapon().Reset();
    EXPECT_EQ(gun_->aim->index, 0) << "a reset starts the table over";

    // With no entries there is nothing to wrap around, so the index must stay 0 and the view must
    // not move at all.
    gun_->aim->offsets.clear();
    const Vec3 still = viewOffset();
    gun_->rotateSpeed = 300;
    gun_->Fire(Vec3(0, 0, 50));
    Seconds(0.2);
    EXPECT_EQ(viewOffset(), still);
    EXPECT_EQ(gun_->aim->index, 0);
}

TEST_F(GatlingTest, ASecondShotWithinTheKickCutsTheFirstShort) {
    gun_->rotateSpeed = 300;
    const Vec3 start = viewOffset();
    gun_->Fire(Vec3(0, 0, 50));  // kicks by entry 1: yaw 2
    Frames(2);
    gun_->Fire(Vec3(0, 0, 50));  // kicks by entry 2: roll 4
    Seconds(0.3);
    const Vec3 moved = viewOffset() - start;
    // A kick is spread over six frames. Two of them give 2 * 2 / 6, about 0.67, and the rest of
    // the first kick is dropped when the second starts.
    EXPECT_NEAR(moved.y, 2.0f * 2 / 6, 0.05f) << "two of the six frames of the first kick";
    EXPECT_NEAR(moved.z, 4, 0.05f);
}

TEST_F(GatlingTest, ShotOpensTheCrosshairAndPunchesTheFieldOfView) {
    gun_->rotateSpeed = 300;
    const HapticCounts before = haptics();
    gun_->Fire(Vec3(0, 0, 50));
    EXPECT_EQ(haptics().light, before.light + 1);
    EXPECT_EQ(haptics().vibrate, before.vibrate + 1);
    EXPECT_EQ(camera().fieldOfView, 58);
    EXPECT_EQ(crosshair().currentValue, 100);
    Seconds(0.6);
    // The spread closes from 100 to 50 over 1.2 s, so after 0.6 s it stands at about 75.
    EXPECT_NEAR(crosshair().currentValue, 100 - 50 / 1.2f * 0.6f, 0.5f);
    EXPECT_NEAR(camera().fieldOfView, 60, 1e-3f);
    EXPECT_EQ(crosshair().aims[0]->anchoredPosition(), Vec2(-crosshair().currentValue, 0));
    Seconds(1);
    // 1.6 s after the shot the closing is over, and the value must rest at exactly 50.
    EXPECT_EQ(crosshair().currentValue, 50);
}

TEST_F(GatlingTest, BulletsDamageLiveTargetsOnlyAndShowHitMarks) {
    struct Case {
        const char* name;
        bool dead;
        bool ignoreBullet;
        float damage;
        bool marks;
    };
    const Case cases[] = {
        {"live", false, false, kGatlingDamage, true},
        {"dead", true, false, 0, false},
        {"marked IgnoreBullet", false, true, 0, false},
    };
    gun_->aim->offsets.clear();  // keep the aim still
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A jitter of 0.03 shifts the bullet by about 0.6 at a distance of 20, so the target is
        // made broad enough to be struck regardless.
        TestTarget* target = MakeTarget(Vec3(0, 0, 20), 20, true, Vec3(4, 4, 1));
        target->dead = c.dead;
        if (c.ignoreBullet) {
            target->gameObject().AddComponent<game::IgnoreBullet>();
        }
        // Marks from the live case would otherwise still be there when the dead one is checked.
        crosshair().killedTween.clear();
        gun_->rotateSpeed = 300;
        gun_->Fire(gun_->FirePoint());
        // 20 units at 200 a second take 0.1 s, so the bullet has had time to arrive.
        Seconds(0.2);
        EXPECT_EQ(target->taken, c.damage);
        EXPECT_EQ(!crosshair().killedTween.empty(), c.marks);
        engine().DestroyImmediate(target->gameObject());
    }
}

}  // namespace
}  // namespace rg::test
