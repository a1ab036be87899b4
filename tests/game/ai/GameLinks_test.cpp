// The registry as the battle flow drives it, and the units' view of the real battle flow and
// player rig.
#include <gtest/gtest.h>

#include "engine/bt/BehaviorTree.h"
#include "engine/physics/RaycastHit.h"
#include "game/ai/AIPig.h"
#include "game/ai/AIRegistryLink.h"
#include "game/ai_support/AIFixture.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayController.h"
#include "game/battle/GameAIBattle.h"
#include "game/contracts/LevelAISpawner.h"
#include "game/contracts/LevelNodeSpawner.h"
#include "game/player/Player.h"

namespace rg::test {
namespace {

using game::AIBase;
using game::AICamp;

// The windows' part, which the interface issue wires in; the rest is the real flow and player.
class FlowBattle : public game::GameAIBattle {
  public:
    void AddKillCount(game::HurtType) override {}
    // Calls for the windows do nothing or return empty values here, so the results checked below
    // come from the flow and the player.
    game::CoinWindows coinWindows() const override { return {}; }
    void ReportAttack(const Component&) override {}
    void ReportHit(game::HitKind) override {}
    Vec2 WorldToHudPoint(const Vec3&) const override { return {}; }
};

// Supplies the trees and the pig template as assets, and gives each test fresh battle controllers.
class GameLinksTest : public AITest {
  protected:
    void SetUp() override {
        AITest::SetUp();
        // The controllers are singletons that outlast a fixture, so a level or limit set by an
        // earlier test has to be cleared before this one starts.
        game::Battle::BattleController::ResetInstance();
        game::Battle::BattlePlayController::ResetInstance();
        Write("Trees/Idle.json", R"({"kind": "tree", "root": {"type": "Wait", "seconds": 100}})");
        // The wait of 50 differs from the idle tree's 100, and that number is how the test tells
        // which tree a pig is running.
        Write("BehaviorTree/FriendWin.json",
              R"({"kind": "tree", "root": {"type": "Wait", "seconds": 50}})");
        // The Friend camp is what puts the pigs among the live friends. The tree does not start by
        // itself, so it runs only when told to.
        Write("AI/AIPig.json", R"({"kind": "template", "name": "Pig", "components": [
            {"type": "AIPig", "fields": {"aiCamp": "Friend"}}, {"type": "AIMoveBase"},
            {"type": "BehaviorTree", "fields": {"tree": "Trees/Idle", "startWhenEnabled": false}}]})");
    }
    void TearDown() override {
        AITest::TearDown();
        // Clears the pointers and references to this test's objects, so no later test can reach
        // them.
        game::Battle::BattleController::ResetInstance();
        game::Battle::BattlePlayController::ResetInstance();
    }
};

TEST_F(GameLinksTest, FlowCreatesLinesUpSwitchesAndReplacesThePigs) {
    game::AIRegistryLink link;
    for (int i = 0; i < 3; ++i) {
        link.CreatePig();
    }
    // An enemy in the same registry, which LiveFriends has to skip and DestroyFriends has to
    // spare.
    AIBase& soldier = Unit<AIBase>(AICamp::Enemy);
    Frames(1);
    ASSERT_EQ(link.LiveFriends().size(), 3u);
    const Transform* first = link.LiveFriends()[0];
    // The pigs were created before the soldier, so the first friend is also the first unit in the
    // registry.
    EXPECT_EQ(first, &registry().list[0]->transform());
    link.SwitchFriendsToWin();
    for (Transform* pig : link.LiveFriends()) {
        auto* tree = pig->gameObject().GetComponent<BehaviorTree>();
        ASSERT_NE(tree->instance(), nullptr);
        EXPECT_EQ(tree->instance()->asset().root().seconds, 50.0) << "the win tree is in place";
    }
    link.DestroyFriends();
    EXPECT_TRUE(link.LiveFriends().empty());
    // The pigs leave the registry at once, before a frame has run; their objects are looked for
    // only after the next frame.
    ASSERT_EQ(registry().list.size(), 1u);
    EXPECT_EQ(registry().list[0].get(), &soldier);
    Frames(1);
    EXPECT_EQ(engine().FindAll<game::AIPig>().size(), 0u);
}

TEST_F(GameLinksTest, UnitsReadTheRealBattleFlowAndHurtTheRealPlayer) {
    auto flow = std::make_shared<FlowBattle>();
    // Set before the unit is made, so that its first frame reads the level and node from the real
    // flow.
    registry().links = flow;
    game::Battle::BattleController& battle = game::Battle::BattleController::Instance();
    battle.currentLevel.id = 100003;
    battle.nodeIndex = 1;
    GameObject& node = engine().CreateObject("Node");
    node.transform().SetPosition({0, 0, 50});
    battle.currentNode = Ref<game::LevelNodeSpawner>(&node.AddComponent<game::LevelNodeSpawner>());
    GameObject& content = engine().CreateObject("AIContent");
    battle.aiContent = ObjectRef(&content);
    // The rows become node 0 with 1 unit, then node 1 with 2 units twice. All three must come back
    // in this order, though the current node is 1, so spawners() does not filter by node.
    for (int n : {0, 1, 1}) {
        auto& marker = engine().CreateObject("Spawner").AddComponent<game::LevelAISpawner>();
        marker.nodeIndex = n;
        marker.aiCount = n + 1;
        marker.delay = 0.5f * static_cast<float>(n);
        marker.aiMovePathData.pathPoints = {{0, Vec3(n, 0, 0), 0}};
        battle.currentLevel.aiSpawners.emplace_back(&marker);
    }
    const auto orders = flow->spawners();
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[1].nodeIndex, 1);
    EXPECT_EQ(orders[1].aiCount, 2);
    EXPECT_EQ(orders[2].aiMovePathData.pathPoints[0].position, Vec3(1, 0, 0));

    // The limit is the defended target. It is handed to the play controller by pointer, and the
    // flow must return that same object.
    GameObject& target = engine().CreateObject("Limit");
    auto& limit = target.AddComponent<game::Limit>();
    game::Battle::BattlePlayController::Instance().limit = &limit;
    EXPECT_EQ(flow->limit(), &limit);

    AIBase& unit = Unit<AIBase>(AICamp::Enemy);
    // The level is 100003, so 90 grows to 116. The unit is placed at z = 10 and the node stands at
    // z = 50, so facing the node means looking along +z.
    unit.hp = 90;
    unit.aIMovePathData.pathPoints = {{0, Vec3(0, 0, 10), 0}};
    Frames(1);
    EXPECT_EQ(unit.nodeIndex, 1);
    EXPECT_EQ(unit.hp, 116.0f);
    EXPECT_NEAR(unit.transform().forward().z, 1.0f, 1e-5f) << "faces the node";

    auto& player = engine().CreateObject("Player").AddComponent<game::Player>();
    EXPECT_FALSE(flow->playerIsDie());
    // Damage to the limit is taken from the player in whole points: 3.7 costs 3.
    limit.Hurt(3.7f, RaycastHit{});
    EXPECT_EQ(player.hp, game::Player::MaxHp - 3);
    EXPECT_FALSE(flow->currentGunDieForce().has_value()) << "no gun in hand";
}

}  // namespace
}  // namespace rg::test
