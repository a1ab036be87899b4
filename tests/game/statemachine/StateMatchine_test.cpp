/*
 * Drives a state machine by raising the host's frame event by hand and compares the hooks its
 * states receive. Start and Resume subscribe the machine to that event, Pause, Exit and Dispose
 * take it off, and many tests check both the journal and the subscriber count, because a doubled
 * or forgotten subscription may not show in one alone. The later tests add units, with a machine
 * that hands each state its unit and an attack state that picks a target from a shared list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/ai/AIBase.h"
#include "game/ai/BattleAIController.h"
#include "game/battle/GamePlay.h"
#include "game/statemachine/AttackStateNode.h"
#include "game/statemachine/EnemyHumanStateMachine.h"
#include "game/statemachine/StateMatchineController.h"
#include "support/EngineFixture.h"

namespace rg::game {
namespace {

using StateMatchine::StateNode;

// A state that writes every hook it receives into a shared journal.
class JournalNode : public StateMatchine::AINodeState {
  public:
    // The journal is kept by reference and must outlive the node.
    JournalNode(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    void OnInit(StateMatchine::StateMatchine& m, AIBase& ai) override {
        // The base class call comes first so that the node is tied to its machine and unit like
        // any other state before the hook is noted.
        AINodeState::OnInit(m, ai);
        journal_.push_back(name_ + " init " + ai.gameObject().name());
    }
    void OnEnd() override { journal_.push_back(name_ + " end"); }
    void OnPause() override { journal_.push_back(name_ + " pause"); }
    void OnResume() override { journal_.push_back(name_ + " resume"); }
    void OnUpdate() override { journal_.push_back(name_ + " update"); }
    void OnEnter() override { journal_.push_back(name_ + " enter"); }

  private:
    std::string name_;
    std::vector<std::string>& journal_;
};

// The machine is stepped by the game host's frame event; the tests raise it by hand, one call a
// frame, so nothing else of the game's start-up runs.
class StateMatchineTest : public rg::test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = &GamePlay::Instance();
        GamePlay::LinkGameUpdate(engine());
        auto node = std::make_unique<JournalNode>("A", journal);
        // The machine's list owns the node once it is moved in. This plain pointer and currentNode
        // merely point at it, so they stay valid only while the list keeps the node.
        nodeA = node.get();
        machine.stateNodes.push_back(std::move(node));
        machine.currentNode = nodeA;
    }
    void TearDown() override {
        // The controller's list refers to units of this test's engine, so it is dropped before
        // that engine goes.
        BattleAIController::ResetInstance();
        EngineTest::TearDown();
    }
    // Raises the event directly without running an engine frame, so the machine is stepped but no
    // component is updated.
    void GameFrames(int n) {
        for (int i = 0; i < n; ++i) {
            host->OnGameUpdate();
        }
    }
    int Updates() const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), "A update"));
    }

    GamePlay* host = nullptr;
    std::vector<std::string> journal;
    StateMatchine::StateMatchine machine;
    StateNode* nodeA = nullptr;
};

TEST_F(StateMatchineTest, StartStepsTheCurrentStateOncePerFrameHoweverOftenStarted) {
    GameFrames(2);
    EXPECT_TRUE(journal.empty()) << "nothing steps before Start";
    machine.Start();
    // A second subscription would step the state twice a frame and give 6 updates over the next 3
    // frames instead of 3.
    machine.Start();
    GameFrames(3);
    EXPECT_EQ(Updates(), 3);
    EXPECT_EQ(host->OnGameUpdate.count(), 1u);

    // The machine stays subscribed here; each step has to cope with an empty current state.
    machine.currentNode = nullptr;
    GameFrames(2);
    EXPECT_EQ(Updates(), 3) << "no current state, nothing stepped";
}

TEST_F(StateMatchineTest, PauseStopsStepsAndResumeRestartsThemOnce) {
    machine.Start();
    GameFrames(1);
    machine.Pause();
    GameFrames(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"A update", "A pause"}));
    machine.Resume();
    // The resume hook runs on both calls, but the subscription is made once, so two frames bring
    // two updates and not four.
    machine.Resume();
    GameFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"A update", "A pause", "A resume", "A resume",
                                                 "A update", "A update"}));
    EXPECT_EQ(host->OnGameUpdate.count(), 1u);
}

TEST_F(StateMatchineTest, ExitEndsTheStateAndItsSteps) {
    machine.Start();
    GameFrames(1);
    // Exit sends the end hook and unsubscribes, so the three frames after it add nothing to the
    // journal.
    machine.Exit();
    GameFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"A update", "A end"}));
    EXPECT_FALSE(machine.subscribed());
}

TEST_F(StateMatchineTest, SwitchStateOnlyLeavesTheCurrentState) {
    auto other = std::make_unique<JournalNode>("B", journal);
    machine.stateNodes.push_back(std::move(other));
    // One name that exists, one empty and one unknown all give the same result: the current state
    // gets its end hook and currentNode stays as it was. Entering a state takes a separate
    // EnterNode call.
    for (const std::string name : {"B", "", "no such state"}) {
        SCOPED_TRACE(name);
        journal.clear();
        machine.SwitchState(name);
        EXPECT_EQ(journal, std::vector<std::string>{"A end"}) << "no state is entered";
        EXPECT_EQ(machine.currentNode, nodeA);
    }
    // With no current state there is nothing to leave, and null nodes are ignored by both
    // EnterNode and ExitNode.
    machine.currentNode = nullptr;
    journal.clear();
    machine.SwitchState("B");
    machine.EnterNode(nullptr);
    machine.ExitNode(nullptr);
    EXPECT_TRUE(journal.empty());
    machine.EnterNode(nodeA);
    EXPECT_EQ(journal, std::vector<std::string>{"A enter"});
}

TEST_F(StateMatchineTest, DisposeAndDestructionEndTheFrameSubscription) {
    // Counting from a baseline keeps the check independent of other subscribers the host might
    // have.
    const size_t before = host->OnGameUpdate.count();
    machine.Start();
    machine.Dispose();
    GameFrames(2);
    EXPECT_EQ(Updates(), 0) << "no step after dispose";
    EXPECT_EQ(host->OnGameUpdate.count(), before);
    machine.Dispose();  // twice is harmless

    {
        StateMatchine::StateMatchine shortLived;
        shortLived.Start();
        EXPECT_EQ(host->OnGameUpdate.count(), before + 1);
    }
    EXPECT_EQ(host->OnGameUpdate.count(), before) << "a destroyed machine leaves no subscriber";
    // Raising the event once more would call into the destroyed machine if its subscription had
    // survived the scope.
    GameFrames(1);
}

TEST_F(StateMatchineTest, AMachineOutlivingTheHostDisposesSafely) {
    machine.Start();
    // The event dies with the host, so from here on the machine must not reach for it when it
    // unsubscribes. The fixture's host pointer is dangling too and is not used again.
    engine().DestroyImmediate(host->gameObject());
    machine.Pause();
    machine.Dispose();
    EXPECT_FALSE(machine.subscribed());
}

TEST_F(StateMatchineTest, ControllerDrivesTheMachineInHand) {
    StateMatchine::StateMatchineController controller;
    controller.PauseMachine();
    controller.ResumeMachine();
    controller.Dispose();  // none in hand: nothing happens

    auto shared = std::make_shared<StateMatchine::StateMatchine>();
    // A journal of its own keeps these entries apart from those of the fixture's machine.
    std::vector<std::string> own;
    auto node = std::make_unique<JournalNode>("C", own);
    // Set before the move: moving a unique_ptr leaves the node at the same address, so currentNode
    // stays valid.
    shared->currentNode = node.get();
    shared->stateNodes.push_back(std::move(node));
    controller.StartMachine(shared);
    GameFrames(1);
    controller.PauseMachine();
    GameFrames(1);
    controller.ResumeMachine();
    GameFrames(1);
    // Dispose lets go of the machine without sending an end hook, which is why the journal stops
    // at the last update. The test's own shared pointer keeps the machine alive for the final
    // check.
    controller.Dispose();
    GameFrames(1);
    EXPECT_EQ(own, (std::vector<std::string>{"C update", "C pause", "C resume", "C update"}));
    EXPECT_EQ(controller.currentMatchine, nullptr);
    EXPECT_FALSE(shared->subscribed());
}

class AIStateMachineTest : public StateMatchineTest {
  protected:
    AIBase& MakeUnit(const std::string& name, AICamp camp) {
        AIBase& ai = engine().CreateObject(name).AddComponent<AIBase>();
        ai.aiCamp = camp;
        return ai;
    }
};

TEST_F(AIStateMachineTest, InitHandsEveryStateItsUnitInOrder) {
    AIBase& soldier = MakeUnit("Soldier", AICamp::Enemy);
    EnemyHumanStateMachine human;
    human.stateNodes.push_back(std::make_unique<JournalNode>("first", journal));
    human.stateNodes.push_back(std::make_unique<JournalNode>("second", journal));
    // Init passes the unit to the states in list order and then has the attack state at the back,
    // so the two journal nodes become entries 0 and 1 of 3.
    human.Init(soldier);
    EXPECT_EQ(human.Owner(), &soldier);
    EXPECT_EQ(journal, (std::vector<std::string>{"first init Soldier", "second init Soldier"}));
    ASSERT_EQ(human.stateNodes.size(), 3u) << "the human machine adds its attack state";
    auto* attack = dynamic_cast<AttackStateNode*>(human.stateNodes.back().get());
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->Owner(), &soldier);
}

TEST_F(AIStateMachineTest, AttackSearchTakesTheFirstUnitOfAnotherCamp) {
    AIBase& soldier = MakeUnit("Soldier", AICamp::Enemy);
    AIBase& comrade = MakeUnit("Comrade", AICamp::Enemy);
    AIBase& pig = MakeUnit("Pig", AICamp::Friend);
    AIBase& bystander = MakeUnit("Bystander", AICamp::None);
    EnemyHumanStateMachine human;
    human.Init(soldier);
    // A cast to a reference throws if the last state is of another type, so the test cannot go on
    // with a wrong node.
    auto& attack = dynamic_cast<AttackStateNode&>(*human.stateNodes.back());

    auto& list = BattleAIController::Instance().list;
    list = {Ref<AIBase>(&soldier), Ref<AIBase>(&comrade)};
    attack.Search();
    EXPECT_FALSE(attack.target) << "only its own camp in the list: the target stays empty";

    // The comrade shares the soldier's camp and is passed over. The bystander comes next and
    // differs, so the search stops there and the pig is not reached.
    list = {Ref<AIBase>(&comrade), Ref<AIBase>(&bystander), Ref<AIBase>(&pig)};
    attack.Search();
    EXPECT_EQ(attack.target.get(), &bystander) << "list order decides; camp None differs too";

    list = {Ref<AIBase>(&comrade)};
    attack.Search();
    EXPECT_EQ(attack.target.get(), &bystander) << "no match keeps the last target";
    list.clear();
}

}  // namespace
}  // namespace rg::game
