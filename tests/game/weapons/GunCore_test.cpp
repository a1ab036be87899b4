/*
 * Tests what guns share: the magazine, the reload, and the gate in fire() that forbids shooting. A
 * plain MagazineGun sits in the JiaTeLin slot; Shoot spends its rounds, Step advances time in
 * exact fractions, and ChangeWeapon takes it in and out of hand. Reload state belongs to the gun
 * while the gate belongs to the gun in hand, so many tests check the two separately. The last test
 * spoils the rifle's data and checks both the error and the rig made from it.
 */
#include <gtest/gtest.h>

#include "game/player/RigFixture.h"
#include "game/weapons/BuQiang.h"
#include "game/weapons/GunBaseT.h"
#include "game/weapons/StandInGun.h"

namespace rg::test {
namespace {

using game::WeaponType;
using Reason = game::PlayerFire::LimitReason;

class GunCoreTest : public RigTest {
  protected:
    static constexpr double kStep = 1.0 / 64.0;  // exact in binary, so reload frames are exact
    static constexpr float kReload = 0.25f;      // 16 frames of kStep

    void SetUp() override {
        RigTest::SetUp();
        game::GunSource source;
        source.gunItemData.bulletCount = 10;
        source.gunItemData.reloadTime = kReload;
        source.gunItemData.aimBase = Json{{"type", "StandInAim"}};
        source.bulletPower = [] { return 3.0f; };
        // Reads magazine_ anew at each call, so a test can raise the capacity after the gun is
        // made.
        source.bulletCount = [this] { return magazine_; };
        source.onUpgradeGun = &magazineUpgrade_;
        extraSources_[WeaponType::JiaTeLin] = source;
        MakeRig();
        auto gun = std::make_unique<MagazineGun>();
        gun->Init();
        // Taken before the pointer is moved into gunDic, which then owns the gun. It stays valid
        // as long as that slot is not replaced.
        gun_ = gun.get();
        weapon().gunDic[WeaponType::JiaTeLin] = std::move(gun);
        weapon().ChangeWeapon(WeaponType::JiaTeLin);
    }
    void Shoot(int n) {
        for (int i = 0; i < n; ++i) {
            // The qualified call runs the base step itself, even if the gun's class overrides
            // Fire, and passes no aim point.
            gun_->GunBase::Fire(std::nullopt);
        }
    }
    void Step(int frames) { Frames(frames, kStep); }

    int magazine_ = 10;
    Multicast<> magazineUpgrade_;
    MagazineGun* gun_ = nullptr;
};

TEST_F(GunCoreTest, LastRoundReloadsClosesTheGateAndRefillsOnCompletion) {
    Shoot(9);
    EXPECT_FALSE(gun_->isOnReload());
    Shoot(1);
    EXPECT_TRUE(gun_->isOnReload());
    EXPECT_TRUE(fire().limitFire());
    EXPECT_TRUE(fire().limitReason.contains(Reason::Load));
    EXPECT_EQ(gun_->currentBulletCount.value(), 0);

    // One frame short of the end: 0.25 - 15/64 leaves 1/64 s, and the magazine must still be
    // empty.
    Step(15);
    EXPECT_EQ(gun_->currentBulletCount.value(), 0);
    EXPECT_FLOAT_EQ(gun_->reloadRemainTime.value(), kReload - 15 * kStep);
    EXPECT_TRUE(fire().limitFire());
    Step(1);  // the first frame at which reloadTime - elapsed <= 0
    EXPECT_EQ(gun_->currentBulletCount.value(), 10);
    EXPECT_FALSE(gun_->isOnReload());
    EXPECT_FALSE(fire().limitFire());
}

TEST_F(GunCoreTest, PutAwayPartlyUsedReloadsInTheBackground) {
    struct Case {
        const char* name;
        int framesAway;
        int expectedRounds;
    };
    for (const Case& c : {Case{"back early keeps the partial magazine", 8, 3},
                          Case{"back late finds it full", 20, 10}}) {
        SCOPED_TRACE(c.name);
        weapon().Reset();
        Shoot(7);
        // Three rounds are left, yet putting the gun away starts a reload. Coming back after 8 of
        // its 16 frames cancels it and leaves the 3; after 20 frames it has finished with 10.
        weapon().ChangeWeapon(WeaponType::BuQiang);
        EXPECT_TRUE(gun_->isOnReload());
        EXPECT_FALSE(fire().limitFire()) << "the rifle in hand is not reloading";
        Step(c.framesAway);
        weapon().ChangeWeapon(WeaponType::JiaTeLin);
        EXPECT_EQ(gun_->currentBulletCount.value(), c.expectedRounds);
        EXPECT_FALSE(gun_->isOnReload());
        // Both branches come to 0: a cancelled reload clears the remaining time, and a finished
        // one ends at 0.25 - 16/64.
        EXPECT_EQ(gun_->reloadRemainTime.value(), c.framesAway < 16 ? 0.0f : kReload - 16 * kStep);
        EXPECT_FALSE(fire().limitFire());
        // Longer than a whole reload, so a cancelled one that was still counting would show up as
        // a refill.
        Step(20);
        EXPECT_EQ(gun_->currentBulletCount.value(), c.expectedRounds) << "nothing runs on";
    }
}

TEST_F(GunCoreTest, EmptyGunKeepsReloadingAcrossASwitch) {
    Shoot(10);
    weapon().ChangeWeapon(WeaponType::BuQiang);
    Step(4);
    weapon().ChangeWeapon(WeaponType::JiaTeLin);
    EXPECT_TRUE(gun_->isOnReload());
    EXPECT_TRUE(fire().limitFire());
    // With the 4 frames spent out of hand this makes 16. Unlike a partial magazine, an empty one
    // keeps its reload on return, neither cancelled nor started over.
    Step(12);
    EXPECT_EQ(gun_->currentBulletCount.value(), 10);
    EXPECT_FALSE(fire().limitFire());
}

TEST_F(GunCoreTest, BackgroundReloadDoesNotOpenTheGateOfTheGunInHand) {
    Shoot(10);  // reloading, gate closed for Load
    weapon().ChangeWeapon(WeaponType::BuQiang);
    fire().AddLimit(Reason::Load);  // as if the rifle had a reason of its own
    Step(16);
    EXPECT_EQ(gun_->currentBulletCount.value(), 10);
    // The finished reload refills its own gun but must not lift a Load limit that now stands for
    // the rifle.
    EXPECT_TRUE(fire().limitFire());
}

TEST_F(GunCoreTest, ReloadStandsStillAtTimeScaleZero) {
    Shoot(10);
    Step(4);
    const float left = gun_->reloadRemainTime.value();
    engine().SetTimeScale(0);
    Step(200);
    EXPECT_EQ(gun_->reloadRemainTime.value(), left);
    EXPECT_TRUE(gun_->isOnReload());
    engine().SetTimeScale(1);
    // Four frames ran before the freeze, so 12 complete the reload. The 200 frozen frames count
    // for nothing.
    Step(12);
    EXPECT_FALSE(gun_->isOnReload());
}

TEST_F(GunCoreTest, UpgradeGrowsTheMagazineOnlyAtTheNextReload) {
    Shoot(4);
    magazine_ = 14;
    magazineUpgrade_();
    EXPECT_EQ(gun_->bulletCount(), 14);
    // 10 less the 4 shots. The raised capacity of 14 shows in bulletCount() at once but adds no
    // rounds until the magazine has been emptied and reloaded.
    EXPECT_EQ(gun_->currentBulletCount.value(), 6);
    Shoot(6);
    Step(16);
    EXPECT_EQ(gun_->currentBulletCount.value(), 14);
}

TEST_F(GunCoreTest, ResetRefillsAndCancelsAReload) {
    Shoot(10);
    weapon().Reset();
    EXPECT_FALSE(gun_->isOnReload());
    EXPECT_EQ(gun_->currentBulletCount.value(), 10);
    EXPECT_EQ(gun_->reloadRemainTime.value(), 0.0f);
    // Longer than the reload of 16 frames, so this also shows that nothing opens the gate by
    // itself after a reset.
    Step(20);
    EXPECT_TRUE(fire().limitFire()) << "the gate's Load reason waits for the next change";
    weapon().ChangeWeapon(WeaponType::JiaTeLin);
    EXPECT_FALSE(fire().limitFire());
}

TEST_F(GunCoreTest, FrameStepIsSubscribedOnceAndOnlyWhileShown) {
    // The gun is already in hand and subscribed here, so showing it again must not add to the
    // count. A second subscription would run its frame step twice per frame.
    const size_t base = gameUpdate_.count();
    weapon().ChangeWeapon(WeaponType::JiaTeLin);
    gun_->Show();
    EXPECT_EQ(gameUpdate_.count(), base);
    gun_->LoadView();
    EXPECT_EQ(gameUpdate_.count(), base);
    weapon().ChangeWeapon(WeaponType::BuQiang);
    // One subscription leaves and the rifle's arrives, so the total is unchanged.
    EXPECT_EQ(gameUpdate_.count(), base) << "the rifle took the gun's place";
}

TEST_F(GunCoreTest, WeaponChangeRaisesItsEventEveryTime) {
    int raised = 0;
    weapon().OnChangeWeapon.Add(this, 1, [&] { ++raised; });
    weapon().ChangeWeapon(WeaponType::JiaTeLin);
    weapon().ChangeWeapon(WeaponType::BuQiang);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(fire().currentGun, weapon().gunDic[WeaponType::BuQiang].get());
}

TEST_F(GunCoreTest, RifleCountRunsNegativeWithoutClosingTheGate) {
    weapon().ChangeWeapon(WeaponType::BuQiang);
    game::GunBase& rifle = *fire().currentGun;
    for (int i = 0; i < 3; ++i) {
        rifle.GunBase::Fire(std::nullopt);
    }
    // The rifle starts at -1, and three shots take it to -4. Since the count passes no zero on the
    // way, no reload begins.
    EXPECT_EQ(rifle.currentBulletCount.value(), -4);
    EXPECT_FALSE(rifle.isOnReload());
    EXPECT_FALSE(fire().limitFire());
    // Putting away a used rifle must not start a reload either, or the gate would be closed on
    // return.
    weapon().ChangeWeapon(WeaponType::JiaTeLin);
    weapon().ChangeWeapon(WeaponType::BuQiang);
    EXPECT_FALSE(fire().limitFire());
}

// Does not make a rig in SetUp, unlike GunCoreTest, because the test must spoil the rifle's data
// first.
class GunDataTest : public RigTest {};

TEST_F(GunDataTest, MissingOrMismatchedWeaponDataIsReportedByName) {
    struct Case {
        const char* name;
        Json aim;
        bool withData;
        const char* message;
    };
    const Case cases[] = {
        {"no entry", Json{{"type", "BuQiangAim"}}, false, "no entry for BuQiang"},
        {"unknown aim", Json{{"type", "NoSuchAim"}}, true, "unknown aim kind \"NoSuchAim\""},
        {"aim of another weapon", Json{{"type", "StandInAim"}}, true, "aim of another kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rifle_.gunItemData.aimBase = c.aim;
        if (!c.withData) {
            // A source without a bulletPower function counts as having no entry.
            rifle_.bulletPower = nullptr;
        }
        try {
            game::PlayerWeapon::CheckWeaponData();
            ADD_FAILURE() << "the weapon data passed";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // A rig made anyway lacks the gun instead of failing half-built.
        MakeRig();
        // The faulty weapon is left out of the map, and choosing it then gives a null currentGun
        // rather than an exception.
        EXPECT_FALSE(weapon().gunDic.contains(WeaponType::BuQiang));
        weapon().ChangeWeapon(WeaponType::BuQiang);
        EXPECT_EQ(fire().currentGun, nullptr) << "nothing to take in hand";
        // Restores the entry, so the next case fails because of its aim and not for lack of data.
        rifle_.bulletPower = [] { return 1.0f; };
    }
}

}  // namespace
}  // namespace rg::test
