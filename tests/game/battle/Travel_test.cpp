/*
 * Follows the rig from one node to the next and checks its position, direction and time scale at
 * chosen moments, then the placing of target and pigs and the fall of the camera after a loss.
 * Enter builds a level from a list of nodes and starts the battle; Win or OnLose then sets off a
 * sequence, and the test reads the state after so many seconds. The times build on each other, so
 * a changed duration in the sequence moves the later checks too.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "game/battle/PlayerLoseProgress.h"
#include "game/standins/FlowFixture.h"

namespace rg::game::test {
namespace {

/// Counts the physics steps it takes part in.
class StepCounter : public Component {
  public:
    int steps = 0;

  protected:
    void OnPhysicsStep() override { ++steps; }
};

float AngleDegrees(const Quat& a, const Quat& b) {
    return AngleBetween(a, b);
}

class TravelTest : public FlowTest {
  protected:
    void Enter(std::vector<NodeSpec> nodes) {
        // Level record and scene come first because StartGame loads them. Starting the battle here
        // means that a test can call Win or OnLose straight away.
        WriteLevel(100001, "Travel");
        DefineScene("Travel", std::move(nodes));
        StartGame();
        battle().BattleStartLevel();
    }
    Transform& Rig() { return *rig->root(); }
};

// The waits add up: slow motion at 1.0 s, still at the start at 1.9 s, arrived at 2.6 s and turned
// at 2.95 s. The start rotation is counted once for the set-up and again after the last turn.
TEST_F(TravelTest, FightToFightTimelineAtDistanceEight) {
    Enter({{0}, {1, false, false, Vec3(0, 0, 8), 90}, {2, false, true, Vec3(0, 0, 30)}});
    battle().Win();
    RunSeconds(1.0);
    EXPECT_LT(engine().timeScale(), 0.2) << "deepest in the middle of the slow motion";
    RunSeconds(0.9);
    EXPECT_EQ(Rig().position(), Vec3(0)) << "standing still through the slow motion";
    RunSeconds(0.7);  // 2.6 s: arrived
    EXPECT_NEAR(glm::distance(Rig().position(), Vec3(0, 0, 8)), 0.0f, 1e-3f);
    EXPECT_EQ(rig->startRotations, 1) << "not before the last turn";
    RunSeconds(0.35);  // 2.95 s: turned to the node's direction, target and pigs placed
    EXPECT_LT(AngleDegrees(Rig().rotation(), QuatFromEuler(Vec3(0, 90, 0))), 0.1f);
    EXPECT_EQ(rig->startRotations, 2);
    EXPECT_DOUBLE_EQ(engine().timeScale(), 1.0);
    GameObject* target = Battle::BattlePlayController::Instance().currentLimit.get();
    ASSERT_NE(target, nullptr);
    // Six units ahead of the player (now facing +x), four below with no ground under it.
    EXPECT_NEAR(glm::distance(target->transform().position(), Vec3(6, -4, 8)), 0.0f, 1e-3f);
    EXPECT_EQ(ai->friends.size(), 4u);
}

TEST_F(TravelTest, WithoutSlowMotionTheTurnStartsAtOnce) {
    Enter({{0, true}, {1, false, false, Vec3(0, 0, 8)}, {2, false, true, Vec3(0, 0, 30)}});
    battle().Win();  // leaving a path node: no slow motion
    RunSeconds(0.25);
    // With slow motion the rig would still stand at z = 0 after 1.9 s; here it has gone more than
    // one unit in a quarter of a second.
    EXPECT_GT(Rig().position().z, 1.0f);
    EXPECT_DOUBLE_EQ(engine().timeScale(), 1.0);
}

TEST_F(TravelTest, NextNodeOnTheSameSpotKeepsTheRigRotation) {
    Enter({{0, false, false, Vec3(0), 30},
           {1, false, false, Vec3(0), 30},
           {2, false, true, Vec3(0, 0, 30)}});
    const Quat before = Rig().rotation();
    battle().Win();
    // With both nodes on one spot the way between them has length zero and gives no direction to
    // turn to. Normalizing it would yield NaN, so the rotation is tested in each frame and not
    // just at the end.
    for (int i = 0; i < 60 * 3; ++i) {
        Frames(1);
        const Quat q = Rig().rotation();
        ASSERT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
    }
    EXPECT_LT(AngleDegrees(Rig().rotation(), before), 0.1f);
    EXPECT_EQ(Rig().position(), Vec3(0));
}

TEST_F(TravelTest, TargetStandsOnTheGroundWhenThereIsGround) {
    // Has to be set before Enter, because the first node's target is placed during entry and is
    // read without running another frame.
    world->groundY = 1.0f;
    Enter({{0, false, false, Vec3(0, 5, 0)}, {1, false, true, Vec3(0, 5, 9)}});
    GameObject* target = Battle::BattlePlayController::Instance().currentLimit.get();
    ASSERT_NE(target, nullptr);
    EXPECT_NEAR(glm::distance(target->transform().position(), Vec3(0, 1, 6)), 0.0f, 1e-4f);
}

TEST_F(TravelTest, FriendsStandInRowsOfFourBeforeTheTarget) {
    struct Case {
        int k;
        Vec3 at;
    };
    // Target at the origin facing +z: the rows stand on the player's side (toward -z).
    const Case cases[] = {{0, {3, 0, -1.5f}},  {1, {1, 0, -1.5f}}, {2, {-1, 0, -1.5f}},
                          {3, {-3, 0, -1.5f}}, {4, {3, 0, -3}},    {9, {1, 0, -4.5f}}};
    for (const Case& c : cases) {
        EXPECT_EQ(Battle::FriendSlot(c.k, Vec3(0), Vec3(0, 0, 1), Vec3(1, 0, 0)), c.at) << c.k;
    }
}

TEST_F(TravelTest, ZeroTimeScaleStopsPhysicsWithoutDividing) {
    Enter({{0}, {1, false, true, Vec3(0, 0, 9)}});
    StepCounter& counter = engine().CreateObject("Counter").AddComponent<StepCounter>();
    battle().SetTimeScale(0);
    // The step length follows the time scale, so it is 0 here. Working out how many steps fit into
    // a frame would divide by it, hence no step may be taken at all.
    EXPECT_DOUBLE_EQ(engine().stepLength(), 0.0);
    RunSeconds(1);
    EXPECT_EQ(counter.steps, 0);
    battle().SetTimeScale(0.5f);
    EXPECT_NEAR(engine().stepLength(), 0.01, 1e-9);
    RunSeconds(1);
    // One real second at half speed is 0.5 s of game time, and with steps of 0.01 that makes 50.
    // Scaling the step too keeps the number of steps per real second the same.
    EXPECT_NEAR(counter.steps, 50, 1);
    battle().EndLevel();
    EXPECT_DOUBLE_EQ(engine().timeScale(), 1.0);
    EXPECT_NEAR(engine().stepLength(), 0.02, 1e-9);
}

TEST_F(TravelTest, LossCameraFallsToTheFloorOrToZero) {
    struct Case {
        std::optional<float> ground;
        float height;
    };
    // The camera comes to rest half a unit above the ground, 2.0 + 0.5 = 2.5. Without ground the
    // height is plain 0, with no half unit added.
    const Case cases[] = {{2.0f, 2.5f}, {std::nullopt, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        world->groundY = c.ground;
        EXPECT_FLOAT_EQ(Battle::PlayerLoseProgress::FallHeight(Vec3(0, 6, 0)), c.height);
    }
    world->groundY = 2.0f;
    Enter({{0, false, false, Vec3(0, 6, 0), 90}, {1, false, true, Vec3(0, 6, 9)}});
    battle().OnLose();
    EXPECT_TRUE(rig->limitFire && rig->limitMove);
    RunSeconds(0.5);
    GameObject* clone = engine().Find("CameraClone");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->transform().parent(), &battle().levelContent->transform());
    EXPECT_NEAR(clone->transform().position().y, 2.5f, 1e-4f);
    // Facing the node's way, tipped over about its own forward axis.
    EXPECT_LT(AngleDegrees(clone->transform().rotation(), QuatFromEuler(Vec3(0, 90, -65))), 0.1f);
    // The camera is down after half a second, but the window comes later: closed at 0.5 s, open at
    // 2.1 s.
    EXPECT_EQ(windows->Count(UI::WinName::LoseUI), 0);
    RunSeconds(1.6);
    EXPECT_EQ(windows->Count(UI::WinName::LoseUI), 1);
}

TEST_F(TravelTest, FallenViewDropsPitchAndRollsAboutItsForward) {
    // The pitch of 20 degrees is dropped, the yaw of 45 is kept, and a roll of -65 is added.
    const Quat node = QuatFromEuler(Vec3(20, 45, 0));
    const Quat fallen = Battle::PlayerLoseProgress::FallenRotation(node);
    EXPECT_LT(AngleDegrees(fallen, QuatFromEuler(Vec3(0, 45, -65))), 0.1f);
    // Rolling about the view's own forward keeps the forward on the horizon.
    EXPECT_NEAR(ForwardOf(fallen).y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace rg::game::test
