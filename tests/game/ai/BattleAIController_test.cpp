/*
 * Tests the registry that creates units, keeps the list of live ones and decides when a node is
 * cleared. Spawn orders go in through the battle record; InitBattle starts the current node's
 * spawners, AIStart wakes units that came without a delay, and each removal may end in a win.
 * Wins, gold sounds and the list are then compared. Most cases differ only in camp, node or order
 * of registration, as these settle which unit counts.
 */
#include "game/ai/BattleAIController.h"

#include <gtest/gtest.h>

#include "engine/bt/BehaviorTree.h"
#include "engine/physics/RaycastHit.h"
#include "game/ai/AIPig.h"
#include "game/ai/VehicleBase.h"
#include "game/ai_support/AIFixture.h"

namespace rg::test {
namespace {

using game::AIBase;
using game::AICamp;
using game::AIType;

constexpr const char* kIdleTree = R"({"kind": "tree", "root": {"type": "Wait", "seconds": 100}})";

// A soldier and a pig as small templates: a unit, a mover and an idle tree that starts only
// when asked to.
std::string UnitTemplate(const char* type, const char* camp) {
    // The type and the camp are spliced in between raw strings: with AIPig and Friend the first
    // component becomes an AIPig whose aiCamp is Friend.
    return std::string(R"({"kind": "template", "name": "Unit", "components": [
        {"type": ")") +
           type + R"(", "fields": {"aiCamp": ")" + camp + R"("}},
        {"type": "AIMoveBase"},
        {"type": "BehaviorTree", "fields": {"tree": "Trees/Idle", "startWhenEnabled": false}}]})";
}

class RegistryTest : public AITest {
  protected:
    void SetUp() override {
        AITest::SetUp();
        Write("Trees/Idle.json", kIdleTree);
        // The file name is what CreateAI looks for by type, so a type without a file here gives
        // null.
        Write("AI/AI.json", UnitTemplate("AIBase", "Enemy"));
        Write("AI/AIPig.json", UnitTemplate("AIPig", "Friend"));
        Write("GetCoin.json", R"({"kind": "template", "name": "GetCoin"})");
    }
    game::AISpawnOrder Order(int count, float delay, int node = 0) {
        game::AISpawnOrder order;
        order.nodeIndex = node;
        order.delay = delay;
        order.aiCount = count;
        order.aiType = AIType::AI;
        order.aiMovePathData.pathPoints = {{0, Vec3(0), 0}, {1, Vec3(0, 0, 10), 0}};
        return order;
    }
    // Goes through the ordinary damage path, so the removal from the registry and the check for a
    // cleared node run as in battle.
    void Kill(AIBase& unit) { unit.Hurt(1000, RaycastHit{}); }
    // Copies the pointers out, because killing a unit shortens the registry's list and a loop over
    // the list itself would break.
    std::vector<AIBase*> Units() {
        std::vector<AIBase*> out;
        for (const auto& r : registry().list) {
            out.push_back(r.get());
        }
        return out;
    }
};

TEST_F(RegistryTest, CreateAIBuildsTheTypeTemplateUnderTheAIContainerAndStampsTheNode) {
    // A node other than 0, so the stamp cannot be mistaken for a default.
    battle().node = 2;
    AIBase* unit = registry().CreateAI(AIType::AI);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->nodeIndex, 2);
    EXPECT_EQ(unit->transform().parent(), battle().ai);
    EXPECT_EQ(Units(), std::vector<AIBase*>{unit});
    EXPECT_EQ(registry().CreateAI(AIType::Helicopter), nullptr) << "no AI/Helicopter template";
    EXPECT_EQ(registry().list.size(), 1u);
}

TEST_F(RegistryTest, DelayedSpawnerCreatesAllUnitsInOneFrameActingAtOnce) {
    // The second order belongs to node 1 while node 0 is current, so it must neither run nor be
    // counted as remaining.
    battle().orders = {Order(3, 2), Order(1, 0, /*node=*/1)};
    registry().InitBattle();
    EXPECT_EQ(registry().spawnerRemain, 1) << "only the current node's spawner runs";
    Frames(119);  // 1.983 s
    EXPECT_TRUE(registry().list.empty());
    // Frame 120 completes the 2 s. All three units come in this one frame, with their trees
    // already on although AIStart was never called.
    Frames(1);
    ASSERT_EQ(registry().list.size(), 3u);
    EXPECT_EQ(registry().spawnerRemain, 0);
    for (AIBase* unit : Units()) {
        EXPECT_TRUE(unit->behaviorTree()->treeEnabled());
        EXPECT_EQ(unit->aIMovePathData, battle().orders[0].aiMovePathData);
    }
}

TEST_F(RegistryTest, UndelayedUnitsWaitForAIStartWhichSkipsTheDeadAndPassengers) {
    battle().orders = {Order(3, 0)};
    registry().InitBattle();
    Frames(1);
    ASSERT_EQ(registry().list.size(), 3u);
    const std::vector<AIBase*> units = Units();
    for (AIBase* unit : units) {
        EXPECT_FALSE(unit->behaviorTree()->treeEnabled());
    }
    units[1]->isPassenger = true;
    // Kept out of the registry, so the list still holds just the three spawned units.
    auto& ride = Unit<game::VehicleBase>(AICamp::Enemy, Vec3(0), /*registered=*/false);
    units[1]->vehicle = Ref<game::VehicleBase>(&ride);
    registry().AIStart();
    EXPECT_TRUE(units[0]->behaviorTree()->treeEnabled());
    EXPECT_FALSE(units[1]->behaviorTree()->treeEnabled()) << "a passenger's tree stays off";
    EXPECT_TRUE(units[2]->behaviorTree()->treeEnabled());
}

TEST_F(RegistryTest, NodeIsNotClearedWhileASpawnerIsStillWaiting) {
    // Two units come at once and one after 10 s. Killing the first two empties the list, but the
    // waiting spawner still holds the node.
    battle().orders = {Order(2, 0), Order(1, 10)};
    registry().InitBattle();
    Frames(1);
    for (AIBase* unit : Units()) {
        Kill(*unit);
    }
    EXPECT_EQ(battle().wins, 0);
    // With the frame before, this passes the 10 s delay; the late unit is then the last one, and
    // its death wins.
    Frames(600);
    ASSERT_EQ(registry().list.size(), 1u);
    Kill(*Units()[0]);
    EXPECT_EQ(battle().wins, 1);
}

TEST_F(RegistryTest, UnitsOfCampNoneDoNotHoldTheNode) {
    AIBase& enemy = Unit<AIBase>(AICamp::Enemy);
    // Two units stay alive after the kill, yet neither may stop the win.
    Unit<AIBase>(AICamp::None);
    Unit<AIBase>(AICamp::None);
    Frames(1);
    Kill(enemy);
    EXPECT_EQ(battle().wins, 1);
}

TEST_F(RegistryTest, OnlyTheLastLiveEnemyOfTheCurrentNodeClearsIt) {
    AIBase& a = Unit<AIBase>(AICamp::Enemy);
    AIBase& b = Unit<AIBase>(AICamp::Enemy);
    AIBase& mate = Unit<AIBase>(AICamp::Friend);
    Frames(1);
    Kill(a);
    EXPECT_EQ(battle().wins, 0);
    Kill(mate);
    EXPECT_EQ(battle().wins, 0) << "a friend's removal never clears";
    // Unit b came while node 0 was current, so it no longer matches and its death must not clear
    // node 1.
    battle().node = 1;
    Kill(b);
    EXPECT_EQ(battle().wins, 0) << "a unit of an earlier node does not clear the current one";
    // Its death has already removed it, so a second removal must change nothing.
    registry().RemoveAI(b);
    EXPECT_EQ(battle().wins, 0);

    // Created under node 1, the current one, so this death does clear it.
    AIBase& c = Unit<AIBase>(AICamp::Enemy);
    Frames(1);
    Kill(c);
    EXPECT_EQ(battle().wins, 1);
    registry().RemoveAI(c);
    EXPECT_EQ(battle().wins, 1) << "removing an unregistered unit checks nothing";
}

TEST_F(RegistryTest, LastEnemyKilledWhilePlayerIsDeadTurnsFriendsToCoinsWithoutWinning) {
    AIBase& enemy = Unit<AIBase>(AICamp::Enemy);
    std::vector<AIBase*> pigs;
    for (int i = 0; i < 3; ++i) {
        pigs.push_back(registry().CreateAI(AIType::AIPig));
    }
    // A friend that is no pig shows that the change to coins goes by type and not by camp.
    AIBase& plainFriend = Unit<AIBase>(AICamp::Friend);
    Frames(1);
    for (AIBase* pig : pigs) {
        // Switched on first, so that finding them off after the kill shows that the registry
        // stopped them.
        pig->behaviorTree()->EnableTree();
        pig->aiMove->isMove = true;
    }
    battle().playerDead = true;
    Kill(enemy);
    EXPECT_EQ(battle().wins, 0);
    for (AIBase* pig : pigs) {
        EXPECT_FALSE(pig->aiMove->isMove);
        EXPECT_FALSE(pig->behaviorTree()->treeEnabled());
    }
    Frames(61);  // every coin timer (0-1 s) has fired
    EXPECT_EQ(Units(), std::vector<AIBase*>{&plainFriend}) << "only pigs turn into coins";
    EXPECT_EQ(battle().goldSounds, 3);
}

TEST_F(RegistryTest, GetEnemyReturnsTheEarliestRegisteredOpponentNotTheNearest) {
    AIBase& self = Unit<AIBase>(AICamp::Friend, Vec3(0));
    AIBase& deadFar = Unit<AIBase>(AICamp::Enemy, Vec3(90, 0, 0));
    Unit<AIBase>(AICamp::None, Vec3(1, 0, 0));
    AIBase& far = Unit<AIBase>(AICamp::Enemy, Vec3(50, 0, 0));
    Unit<AIBase>(AICamp::Enemy, Vec3(2, 0, 0));
    // Marks the unit dead but leaves it registered, so GetEnemy has to skip it by its state.
    deadFar.SetIsDie(true);
    // In order of registration come the dead one, the one of camp None, then far at 50 m, which
    // wins although the last enemy stands only 2 m away.
    EXPECT_EQ(registry().GetEnemy(self), &far);
    EXPECT_EQ(registry().GetEnemy(far), &self);
    registry().ClearAI();
    EXPECT_EQ(registry().GetEnemy(self), nullptr);
}

TEST_F(RegistryTest, RemoveAllPigTurnsEveryPigIntoACoinAndLeavesOthers) {
    // Five pigs in a row: a loop that lost its place when a pig left the list would skip a
    // neighbour.
    for (int i = 0; i < 5; ++i) {
        registry().CreateAI(AIType::AIPig);
    }
    AIBase* soldier = registry().CreateAI(AIType::AI);
    Frames(1);
    registry().RemoveAllPig();
    // The list is right in the same call, while the objects themselves go with the next frame.
    EXPECT_EQ(Units(), std::vector<AIBase*>{soldier});
    EXPECT_EQ(battle().goldSounds, 5);
    Frames(1);
    EXPECT_EQ(engine().FindAll<game::AIPig>().size(), 0u) << "the pigs vanish at once";
}

}  // namespace
}  // namespace rg::test
