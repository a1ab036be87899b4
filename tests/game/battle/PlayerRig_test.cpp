/*
 * Checks the link between the battle flow and the real player rig, in both directions. PlayerRig
 * creates the rig and passes the flow's commands on to the player's parts, while RigLinks gives
 * weapons access to gun data, the update event and the time scale. The fixture adds resources,
 * input, physics and player data before any rig is made.
 */
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "game/battle/PlayerRig.h"
#include "game/player/Player.h"
#include "game/player/PlayerFire.h"
#include "game/player/PlayerViewMove.h"
#include "game/player/PlayerWeapon.h"
#include "game/standins/FlowFixture.h"
#include "game/weapons/GunBase.h"
#include "game/weapons/RigLinks.h"

namespace rg::game::test {
namespace {

class PlayerRigTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine().AddSystem(std::make_unique<Resources>());
        engine().AddSystem(std::make_unique<Input>());
        PhysicsWorld::Of(engine());
        PlayerDataManager::Instance().Init();
        engine().CreateObject("AimContent");
        Battle::InstallRigLinks(engine());
    }
};

TEST_F(PlayerRigTest, DrivesTheRealRigMadeOnceFromItsTemplate) {
    Battle::PlayerRig rigLink(engine());
    EXPECT_EQ(rigLink.root(), nullptr);
    GameObject& holder = engine().CreateObject("Player");
    Transform& made = rigLink.EnsureCreated(holder.transform());
    Player* player = Player::Instance();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(&made, &player->transform());
    EXPECT_EQ(made.parent(), &holder.transform());
    // A second holder stands for a later scene; the rig from the first call must come back
    // unchanged.
    GameObject& later = engine().CreateObject("Player");
    EXPECT_EQ(&rigLink.EnsureCreated(later.transform()), &made) << "kept, not made again";

    rigLink.TakeRifle();
    PlayerFire& fire = *player->playerFire.get();
    ASSERT_NE(fire.currentGun, nullptr);
    EXPECT_EQ(fire.currentGun, player->playerWeapon->gunDic.at(WeaponType::BuQiang).get());

    // The node limit and the fire limit are separate flags, and either one alone blocks firing.
    // The first is switched on and off again before the second is set, so each is seen acting by
    // itself.
    rigLink.SetChangeNodeLimit(true);
    EXPECT_TRUE(fire.limitFire());
    rigLink.SetChangeNodeLimit(false);
    EXPECT_FALSE(fire.limitFire());
    rigLink.SetLimitFire(true);
    EXPECT_TRUE(fire.limitFire());
    rigLink.SetLimitMove(true);
    EXPECT_TRUE(player->playerViewMove->limitMove);
    rigLink.SetFireLastBullet(true);
    EXPECT_TRUE(fire.fireLastBullet);

    player->ChangeHp(-11);
    EXPECT_TRUE(rigLink.isDie());
    rigLink.Reset();
    rigLink.ResetHp();
    EXPECT_FALSE(rigLink.isDie());
    EXPECT_EQ(player->hp, Player::MaxHp);
}

TEST_F(PlayerRigTest, RigLinksReachTheFlowAndThePlayersWeaponData) {
    RigLinks& links = *RigLinks::Of(engine());
    const GunSource rifle = links.gunSource(WeaponType::BuQiang);
    const GunInfo& info = *PlayerDataManager::Instance().playerGunData->Find(WeaponType::BuQiang);
    EXPECT_FLOAT_EQ(rifle.bulletPower(), info.GetBulletPower());
    EXPECT_EQ(rifle.bulletCount(), info.GetBulletCount());
    // Comparing addresses shows that the link hands out the gun data's own event, so listeners
    // hear upgrades made there.
    EXPECT_EQ(rifle.onUpgradeGun, &info.onUpgradeGun);
    EXPECT_EQ(links.gameUpdate, &GamePlay::Instance().OnGameUpdate);
    battle().fixedUpdateTime = 0.02f;
    links.setTimeScale(0.5f);
    EXPECT_DOUBLE_EQ(engine().timeScale(), 0.5);
    // The physics step shrinks with the time scale: 0.02 * 0.5 = 0.01. The small tolerance absorbs
    // the rounding of 0.02 as a float.
    EXPECT_NEAR(engine().stepLength(), 0.01, 1e-9);
    EXPECT_FALSE(links.atStartedEndNode());
}

}  // namespace
}  // namespace rg::game::test
