/*
 * Builds the rig through the battle flow's own PlayerRig and checks that calls on it reach the
 * live player, fire and view components. Set-up loads the player data and then installs the
 * battle's links over those of RigTest, so the rifle is compared with the game's data and not with
 * the base fixture's fixed numbers. The player data is a singleton, so it is reset both before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/battle/BattleController.h"
#include "game/battle/PlayerRig.h"
#include "game/data/PlayerDataManager.h"
#include "game/player/RigFixture.h"
#include "game/weapons/GunBase.h"

namespace rg::test {
namespace {

using game::WeaponType;

// The rig built the way the battle flow builds it, from the real weapon data of the content
// folder and the player data.
class RigLinkTest : public RigTest {
  protected:
    void SetUp() override {
        RigTest::SetUp();
        game::PlayerDataManager::ResetInstance();
        game::PlayerDataManager::Instance().Init();
        game::Battle::InstallRigLinks(engine());
        // Built in place here and not as a plain member, because the engine it takes is ready only
        // after the base set-up.
        rig_.emplace(engine());
        // Has to come after InstallRigLinks, so that this counter is the hook that stays in place.
        links_->onLose = [this] { ++losses_; };  // no level runs here
    }
    void TearDown() override {
        RigTest::TearDown();
        game::PlayerDataManager::ResetInstance();
    }
    game::Battle::PlayerRig& link() { return *rig_; }
    std::optional<game::Battle::PlayerRig> rig_;
};

TEST_F(RigLinkTest, RifleTakesItsTuningFromThePlayerDataAndItsUpgrades) {
    GameObject& holder = engine().CreateObject("Player");
    Transform& rig = link().EnsureCreated(holder.transform());
    EXPECT_EQ(&link().EnsureCreated(holder.transform()), &rig) << "made once";
    EXPECT_EQ(rig.parent(), &holder.transform());

    link().TakeRifle();
    game::GunBase& rifle = *fire().currentGun;
    game::GunInfo& info =
        *game::PlayerDataManager::Instance().playerGunData->gunDataDic[WeaponType::BuQiang];
    EXPECT_EQ(rifle.Type(), WeaponType::BuQiang);
    EXPECT_EQ(rifle.damage(), info.GetBulletPower());
    EXPECT_EQ(rifle.bulletCount(), info.GetBulletCount());
    EXPECT_EQ(rifle.bulletTemplate.path, "Bullet/Bullet_BuQiang");

    // The upgrade is paid from this balance, so it is filled first.
    game::PlayerDataManager::Instance().playerData->Coin.Set(100000);
    info.Upgrade(game::PlayerDataManager::Instance().playerData->Coin);
    // The rifle is not taken again after the upgrade, so its damage has to follow the player data
    // and not a value copied when it was taken.
    EXPECT_EQ(rifle.damage(), info.GetBulletPower());
    EXPECT_GT(rifle.damage(), info.gunItemData.damage);
}

TEST_F(RigLinkTest, FlowMovesTheGateAndTheView) {
    GameObject& holder = engine().CreateObject("Player");
    link().EnsureCreated(holder.transform());
    link().TakeRifle();
    link().SetChangeNodeLimit(true);
    EXPECT_TRUE(fire().limitFire());
    link().SetChangeNodeLimit(false);
    EXPECT_FALSE(fire().limitFire());
    link().SetLimitMove(true);
    EXPECT_TRUE(game::Player::Instance()->playerViewMove->limitMove);
    link().SetFireLastBullet(true);
    EXPECT_TRUE(fire().fireLastBullet);
    // One more than the 10 health of a new rig, so this single hit kills. The death must show
    // through the link and reach the onLose hook once.
    game::Player::Instance()->ChangeHp(-11);
    EXPECT_TRUE(link().isDie());
    EXPECT_EQ(losses_, 1);
}

}  // namespace
}  // namespace rg::test
