/*
 * Follows a battle from node to node: clearing a node with Win, travelling, arriving, and playing
 * the end box. The fixture's level has fighting nodes 0 and 3, nodes 1 and 2 that are walked
 * through, and end node 4. The current index changes when a travel leg begins, not on arrival, so
 * tests wait for the index and then run a few more seconds until nodeStart is set. The shared
 * journal and window list record side effects in order, and tests clear them just before the part
 * they examine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/PlayerRig.h"
#include "game/contracts/SaveKeys.h"
#include "game/standins/FlowFixture.h"
#include "game/weapons/RigLinks.h"

namespace rg::game::test {
namespace {

/// Notes the time scale seen in each frame together with the node being travelled to.
class TimeScaleProbe : public Component {
  public:
    // Lowest time scale seen per node index; -1 collects frames without a current node.
    std::map<int, float> minScaleByNode;

  protected:
    void OnFrame() override {
        auto& b = Battle::BattleController::Instance();
        const int node = b.currentNode ? b.currentNode->index : -1;
        const float s = static_cast<float>(engine().timeScale());
        // emplace inserts only when the node has no entry yet; otherwise it returns the existing
        // entry, which is then lowered if this frame was slower.
        auto [it, fresh] = minScaleByNode.emplace(node, s);
        if (!fresh)
            it->second = std::min(it->second, s);
    }
};

class NodeFlowTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        WriteLevel(100001, "Walk");
        // Placed out of order on purpose: the walk follows the indices.
        DefineScene("Walk", {{3, false, false, Vec3(0, 0, 24)},
                             {0, false, false, Vec3(0, 0, 0)},
                             {2, true, false, Vec3(0, 0, 16)},
                             {4, false, true, Vec3(0, 0, 32)},
                             {1, true, false, Vec3(0, 0, 8)}});
        StartGame();
        // Added after StartGame, so the announcement of node 0 on first entry is not in the list.
        battle().OnNewNodeStart.Add(this, 1, [this] { announced.push_back(CurrentIndex()); });
        probe = &engine().CreateObject("Probe").AddComponent<TimeScaleProbe>();
    }

    /// Clear node 0 and node 3 and run until the rig stands at the end node.
    void WalkToTheEnd() {
        // One Win carries the rig from 0 through 1 and 2 to 3, and the second leads from 3 to 4.
        // The loop allows 600 frames for the index to reach 3, and the extra seconds cover the
        // last leg and the arrival.
        battle().BattleStartLevel();
        battle().Win();
        for (int i = 0; i < 60 * 10 && CurrentIndex() != 3; ++i)
            Frames(1);
        RunSeconds(3);
        battle().Win();
        RunSeconds(3);
        ASSERT_EQ(CurrentIndex(), 4);
        ASSERT_TRUE(battle().nodeStart);
    }

    std::vector<int> announced;
    TimeScaleProbe* probe = nullptr;
};

TEST_F(NodeFlowTest, MarkersAreCollectedInIndexOrder) {
    std::vector<int> order;
    for (const auto& n : battle().currentLevel.nodeSpawners)
        order.push_back(n->index);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(CurrentIndex(), 0);
    EXPECT_EQ(rig->created, 1);
    EXPECT_EQ(ai->friends.size(), 4u) << "four pigs before the first target";
}

// Slow motion belongs to the leg that leaves a fighting node, and the probe files it under the
// destination. Leaving 0 therefore shows as a low value at 1, and leaving 3 as a low value at 4,
// while the legs to 2 and 3 stay at full speed.
TEST_F(NodeFlowTest, WalkSlowsOnlyWhenAFightingNodeIsLeft) {
    battle().BattleStartLevel();
    EXPECT_FALSE(rig->limitMove || rig->limitFire);
    battle().Win();  // 0 cleared: through 1 and 2 to 3
    for (int i = 0; i < 60 * 10 && CurrentIndex() != 3; ++i)
        Frames(1);
    ASSERT_EQ(CurrentIndex(), 3);
    EXPECT_FALSE(battle().nodeStart) << "not yet arrived";
    RunSeconds(3);
    EXPECT_TRUE(battle().nodeStart);
    EXPECT_FALSE(rig->changeNodeLimit || rig->limitMove) << "free to fight at 3";
    // Nodes 1 and 2 are passed without an announcement; only the node where the rig stops is
    // announced.
    EXPECT_EQ(announced, std::vector<int>{3});

    battle().Win();  // 3 cleared: to the end node
    RunSeconds(5);
    EXPECT_EQ(CurrentIndex(), 4);
    EXPECT_EQ(announced, (std::vector<int>{3, 4}));
    EXPECT_TRUE(rig->changeNodeLimit && rig->limitMove) << "the end box keeps controls locked";

    EXPECT_LT(probe->minScaleByNode.at(1), 0.2f) << "leaving fighting node 0";
    EXPECT_FLOAT_EQ(probe->minScaleByNode.at(2), 1.0f);
    EXPECT_FLOAT_EQ(probe->minScaleByNode.at(3), 1.0f);
    EXPECT_LT(probe->minScaleByNode.at(4), 0.2f) << "leaving fighting node 3";
    // Nodes that were merely walked through count as complete too. The end node does not, as no
    // Win has been called there.
    for (int i : {0, 1, 2, 3}) {
        EXPECT_TRUE(battle().currentLevel.nodeSpawners[i]->Complete) << i;
    }
    EXPECT_FALSE(battle().currentLevel.nodeSpawners[4]->Complete);
}

TEST_F(NodeFlowTest, EntryAnnouncesTheFirstNode) {
    // The subscription above came after entry; a fresh entry shows the announcement.
    battle().OnNewNodeStart.Add(this, 2, [this] { announced.push_back(-CurrentIndex() - 100); });
    battle().Restart();
    for (int i = 0; i < 10 && windows->Count(UI::WinName::MainUI) < 2; ++i)
        Frames(1);
    // Both listeners hear the same entry to node 0: the fixture's adds 0, and the second adds -0 -
    // 100 = -100.
    EXPECT_EQ(announced, (std::vector<int>{0, -100}));
}

TEST_F(NodeFlowTest, WinAtTheLastNodeDoesNothing) {
    // Index and node pointer are set together, since the flow keeps both and they must agree.
    battle().nodeIndex = 4;
    battle().currentNode = battle().currentLevel.nodeSpawners[4];
    // An unchanged routine count shows that Win started no travel or end sequence.
    const size_t routines = engine().routines().count();
    battle().Win();
    EXPECT_EQ(engine().routines().count(), routines);
    EXPECT_EQ(battle().nodeIndex, 4);
}

TEST_F(NodeFlowTest, TravelThatFindsThePlayerDeadStopsAfterOneFrame) {
    battle().BattleStartLevel();
    Transform& r = *rig->root();
    const Vec3 before = r.position();
    // Death is set before Win, so the node still advances from 0 to 1 at once, but the travel
    // finds the player dead. The rig must not move, the node limit must end up released, and no
    // spawners may start.
    rig->dead = true;
    journal.clear();
    battle().Win();
    RunSeconds(4);
    EXPECT_EQ(r.position(), before);
    EXPECT_FALSE(rig->changeNodeLimit);
    EXPECT_FALSE(battle().nodeStart);
    EXPECT_TRUE(std::find(journal.begin(), journal.end(), "spawners start") == journal.end());
    EXPECT_EQ(CurrentIndex(), 1) << "the node moved on; the travel did not";
}

// The payout is the starting 40 coins plus 500 level score plus 25 kill score, 565 in all. The
// level score has to be added before the window opens, and the coins arrive about half a second
// after the pigs turn.
TEST_F(NodeFlowTest, EndBoxOrderScoreLevelEndPigsThenCoins) {
    battle().BattleStartLevel();
    Observable<int>& coins = PlayerDataManager::Instance().playerData->Coin;
    coins.Set(40);
    Battle::BattleValueController::Instance().killScore = 25;
    double pigsAt = -1, paidAt = -1;
    int levelScoreAtWindow = -1;
    auto sub = coins.Subscribe([&](const int& v) {
        // Skips the starting amount, so only a real change counts as the payout.
        if (v != 40) {
            journal.push_back("coins " + std::to_string(v));
            paidAt = engine().time().time;
        }
    });
    windows->opened.clear();
    battle().Win();
    for (int i = 0; i < 60 * 10 && CurrentIndex() != 3; ++i)
        Frames(1);
    RunSeconds(3);
    journal.clear();
    battle().Win();
    for (int i = 0; i < 60 * 20 && paidAt < 0; ++i) {
        Frames(1);
        // Sampled once after each frame while the entry is still the newest one, so only the first
        // sighting sets the time.
        if (pigsAt < 0 && !journal.empty() && journal.back() == "pigs to coins") {
            pigsAt = engine().time().time;
        }
        if (levelScoreAtWindow < 0 && windows->Count(UI::WinName::WinUI) == 1) {
            levelScoreAtWindow = Battle::BattleValueController::Instance().levelScore;
        }
    }
    // The callback refers to local variables, so the subscription must end before they go out of
    // scope.
    sub.Dispose();
    std::vector<std::string> tail;
    for (const std::string& line : journal) {
        // Other systems write to the journal as well; only these four kinds of entry matter for
        // the order. The rfind call at position 0 is a prefix test.
        if (line == "animator on EndBox" || line == "open WinUI" || line == "pigs to coins" ||
            line.rfind("coins ", 0) == 0) {
            tail.push_back(line);
        }
    }
    EXPECT_EQ(tail, (std::vector<std::string>{"animator on EndBox", "open WinUI", "pigs to coins",
                                              "coins 565"}));
    EXPECT_EQ(levelScoreAtWindow, 500) << "the score is added before the level ends";
    // The tolerance is one and a half frames at 60 per second, because the start is only noticed
    // after a frame has ended.
    EXPECT_NEAR(paidAt - pigsAt, 0.5, 1.5 / 60);
    EXPECT_EQ(store->Load(SaveKeys::kLevelProgress), Json(100002));
    EXPECT_FLOAT_EQ(static_cast<float>(engine().timeScale()), 1.0f);
    EXPECT_FALSE(battle().cloneCamera) << "coins fly through the main camera again";
    GameObject* clone = engine().Find("CameraClone");
    ASSERT_NE(clone, nullptr);
    GameObject* box = engine().Find("EndBox");
    EXPECT_EQ(clone->transform().parent(), &box->transform());
    // The camera's place is compared in the box's own space, so the check does not depend on where
    // node 4 stands.
    const Vec3 local = box->transform().InverseTransformPoint(clone->transform().position());
    EXPECT_NEAR(glm::distance(local, Vec3(0.05f, 4, 7)), 0.0f, 1e-3f);
}

// A started end node alone does not tell the two arrivals apart, as the link reports true in both.
// After a travel the node limit stays on; when the level begins at its end node the limit is off,
// and that combination is what allows the final shot.
TEST_F(NodeFlowTest, FinalShotOnlyAtAnEndNodeSetUpWithoutTravel) {
    Battle::InstallRigLinks(engine());
    const auto finalShotOpen = [this] { return RigLinks::Of(engine())->atStartedEndNode(); };
    battle().BattleStartLevel();
    battle().Win();
    for (int i = 0; i < 60 * 10 && CurrentIndex() != 3; ++i)
        Frames(1);
    RunSeconds(3);
    ASSERT_TRUE(battle().nodeStart);
    battle().Win();  // 3 cleared: the end node is current before the travel closes the gate
    EXPECT_EQ(CurrentIndex(), 4);
    EXPECT_FALSE(rig->changeNodeLimit) << "the gate closes one frame later";
    EXPECT_FALSE(finalShotOpen()) << "a release in this frame would fire the final shot";
    RunSeconds(3);
    EXPECT_TRUE(finalShotOpen());
    EXPECT_TRUE(rig->changeNodeLimit) << "arrived by travel: the gate stays closed";

    // The next level starts at its end node, with nodeStart still true from this one.
    WriteLevel(100002, "Solo");
    // A single node is both the first and the end node, so the level is set up there without any
    // travel.
    DefineScene("Solo", {{0, false, true}});
    battle().EnterNextBattle();
    for (int i = 0; i < 10 && windows->Count(UI::WinName::MainUI) < 2; ++i)
        Frames(1);
    ASSERT_EQ(battle().currentLevel.id, 100002);
    EXPECT_TRUE(finalShotOpen());
    EXPECT_FALSE(rig->changeNodeLimit) << "set up without travel: the start button opens it";
}

// The end box runs over many frames and would later open the win window, save progress and pay
// coins. If it outlived the change of level, those effects would hit level 100002. Ten seconds
// give a leftover sequence time to show itself, and the empty routine list confirms that none
// remains.
TEST_F(NodeFlowTest, LeavingDuringTheEndBoxEndsItBeforeItEndsTheNextLevel) {
    WriteLevel(100002, "Walk");
    WalkToTheEnd();
    Observable<int>& coins = PlayerDataManager::Instance().playerData->Coin;
    coins.Set(40);
    windows->opened.clear();
    journal.clear();
    battle().EnterNextBattle();  // while the box's camera waits to fly
    RunSeconds(10);
    EXPECT_EQ(battle().currentLevel.id, 100002);
    EXPECT_EQ(windows->opened, std::vector<UI::WinName>{UI::WinName::MainUI});
    EXPECT_EQ(store->Load(SaveKeys::kLevelProgress), std::nullopt);
    EXPECT_EQ(Battle::BattleValueController::Instance().levelScore, 0);
    EXPECT_EQ(coins.value(), 40);
    EXPECT_TRUE(std::find(journal.begin(), journal.end(), "pigs to coins") == journal.end());
    EXPECT_EQ(engine().routines().count(), 0u);
}

// Restart has to end two pending sequences at once. A surviving travel would move the rig or set
// the node limit, and a surviving loss sequence would open a window besides the menu.
TEST_F(NodeFlowTest, RestartEndsTheLeftLevelsTravelAndLossSequence) {
    battle().BattleStartLevel();
    battle().Win();     // a travel starts next frame
    battle().OnLose();  // and a loss sequence waits for its window
    const Vec3 at = rig->root()->position();
    windows->opened.clear();
    battle().Restart();
    RunSeconds(4);
    EXPECT_EQ(windows->opened, std::vector<UI::WinName>{UI::WinName::MainUI});
    EXPECT_EQ(CurrentIndex(), 0);
    EXPECT_EQ(rig->root()->position(), at);
    EXPECT_FALSE(rig->changeNodeLimit);
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(NodeFlowTest, EndNodeGetsAWinCrowdAndAHiddenTarget) {
    battle().BattleStartLevel();
    battle().Win();
    for (int i = 0; i < 60 * 10 && CurrentIndex() != 3; ++i)
        Frames(1);
    RunSeconds(3);
    journal.clear();
    battle().Win();
    RunSeconds(4);
    ASSERT_EQ(CurrentIndex(), 4);
    // The size of the crowd is not fixed, so the test accepts the range from 100 to 149 inclusive.
    EXPECT_GE(ai->friends.size(), 100u);
    EXPECT_LE(ai->friends.size(), 149u);
    EXPECT_TRUE(std::find(journal.begin(), journal.end(), "friends win") != journal.end());
    GameObject* target = Battle::BattlePlayController::Instance().currentLimit.get();
    ASSERT_NE(target, nullptr);
    // The target must exist but be inactive: it still serves as the current limit without being
    // seen.
    EXPECT_FALSE(target->activeSelf());
}

}  // namespace
}  // namespace rg::game::test
