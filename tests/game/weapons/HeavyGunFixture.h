#pragma once
// The rig with all three guns built from weapon data the test controls: the Gatling and the
// rocket launcher with their real aims, models, crosshairs and bullet templates, small
// magazines so reloads come quickly, and a clean unit registry for the rocket's blast.
#include <memory>

#include "engine/platform/Haptics.h"
#include "game/ai/AIBase.h"
#include "game/ai/AIMoveBase.h"
#include "game/ai/BattleAIController.h"
#include "game/ai_support/AIFixture.h"
#include "game/player/RigFixture.h"

namespace rg::test {

class HeavyGunTest : public RigTest {
  protected:
    static constexpr float kGatlingDamage = 2;
    static constexpr int kGatlingMagazine = 8;
    static constexpr float kGatlingReload = 0.5f;
    static constexpr float kRocketDamage = 4;
    static constexpr int kRocketMagazine = 2;
    static constexpr float kRocketReload = 0.5f;

    void SetUp() override {
        RigTest::SetUp();
        game::BattleAIController::ResetInstance();
        battle_ = std::make_shared<TestBattle>();
        game::BattleAIController::Instance().links = battle_;

        game::GunSource gatling;
        gatling.gunItemData.bulletCount = kGatlingMagazine;
        gatling.gunItemData.reloadTime = kGatlingReload;
        gatling.gunItemData.bulletTemplate.path = "Bullet/Bullet_JiaTeLin";
        gatling.gunItemData.aimBase = Json{
            {"type", "JiaTeLinAim"}, {"fields", {{"offsets", {{-1, 0, 0}, {0, 2, 0}, {0, 0, 4}}}}}};
        gatling.bulletPower = [] { return kGatlingDamage; };
        gatling.bulletCount = [] { return kGatlingMagazine; };
        extraSources_[game::WeaponType::JiaTeLin] = gatling;

        game::GunSource rocket;
        rocket.gunItemData.bulletCount = kRocketMagazine;
        rocket.gunItemData.reloadTime = kRocketReload;
        rocket.gunItemData.bulletTemplate.path = "Bullet/Bullet_RPG";
        rocket.gunItemData.aimBase = Json{{"type", "RPGAim"}};
        rocket.bulletPower = [this] { return rocketDamage_; };
        rocket.bulletCount = [] { return kRocketMagazine; };
        extraSources_[game::WeaponType::RPG] = rocket;

        MakeRig();
    }
    void TearDown() override {
        RigTest::TearDown();
        game::BattleAIController::ResetInstance();
    }

    /// A registered enemy unit with `hp` hit points standing at `at`.
    game::AIBase& MakeUnit(Vec3 at, float hp = 100) {
        GameObject& o = engine().CreateObject("unit");
        o.transform().SetPosition(at);
        o.AddComponent<game::AIMoveBase>();
        game::AIBase& unit = o.AddComponent<game::AIBase>();
        unit.aiCamp = game::AICamp::Enemy;
        unit.hp = hp;
        game::BattleAIController::Instance().AddAI(unit);
        return unit;
    }
    HapticCounts haptics() { return Haptics::Of(engine()).counts(); }

    std::shared_ptr<TestBattle> battle_;
    float rocketDamage_ = kRocketDamage;
};

}  // namespace rg::test
