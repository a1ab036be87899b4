/*
 * Runs the units' movers frame by frame: the straight one, the balloon and the one that walks a
 * navigation mesh. A mover takes a path, a point or a transform to follow, keeps its aim in
 * targetPos or in its agent, and on arrival drops isMove and calls OnGetTarget. The first tests
 * need no ground; the navigation tests build a floor and its mesh before they create a unit.
 * Speeds, arrival distances and turns are checked close to their limits.
 */
#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/AIBase.h"
#include "game/ai/AINavmeshMove.h"
#include "game/ai/AIRigidbodyMove.h"
#include "game/ai/BallonMove.h"
#include "game/ai_support/AIFixture.h"

namespace rg::test {
namespace {

using game::AIBase;
using game::AICamp;
using game::GameData::AIMovePathData;

// Numbers the points from 0 and gives them one common range. With the default of 0 there is no
// spread, so aims can be compared exactly.
AIMovePathData Path(std::vector<Vec3> points, float range = 0) {
    AIMovePathData path;
    int id = 0;
    for (const Vec3& p : points) {
        path.pathPoints.push_back({id++, p, range});
    }
    return path;
}

class MoversTest : public AITest {
  protected:
    template <typename M>
    M& Mover(Vec3 at) {
        AIBase& unit = Unit<AIBase, M>(AICamp::Enemy, at, /*registered=*/false);
        // The frame lets unit and mover start before a test gives the first order.
        Frames(1);
        return *unit.gameObject().template GetComponent<M>();
    }
};

TEST_F(MoversTest, NewUnitAimsAtPointOneAndAfterResetAtPointZero) {
    auto& move = Mover<game::AIRigidbodyMove>(Vec3(0));
    const AIMovePathData path = Path({{0, 0, 0}, {0, 0, 20}, {20, 0, 20}});
    move.StartMove(path);
    // A new unit is placed at point 0, so it heads for point 1 straight away.
    EXPECT_EQ(move.targetPos, Vec3(0, 0, 20));
    move.StopMove();
    move.ResetIndex();
    // Away from point 0, so that after the reset going back there is a real move.
    move.transform().SetPosition({5, 0, 5});
    move.StartMove(path);
    EXPECT_EQ(move.targetPos, Vec3(0, 0, 0));
}

TEST_F(MoversTest, StraightMoverTurnsFiveDegreesAndCoversAFixedStepPerFrameAtAnyFrameRate) {
    for (const double frame : {1.0 / 60, 1.0 / 30}) {
        auto& move = Mover<game::AIRigidbodyMove>(Vec3(0));
        move.currentSpeed = 6;
        move.StartMove(Path({{0, 0, 0}, {0, 0, 100}}));
        EXPECT_NEAR(move.transform().forward().z, 1.0f, 1e-5f) << "faces its aim at once";
        // Turned aside after the start, because StartMove has already faced the unit to its aim
        // and would leave no turn to measure.
        move.transform().SetRotation(QuatFromEuler({0, 90, 0}));
        const Quat goal = LookRotation(Vec3(0, 0, 1));
        for (int i = 1; i <= 3; ++i) {
            const Vec3 before = move.transform().position();
            Frames(1, frame);
            // The angle left is 85, 80 and 75 degrees after the three frames, whether a frame
            // lasts 1/60 s or 1/30 s.
            EXPECT_NEAR(AngleBetween(move.transform().rotation(), goal), 90.0f - 5.0f * i, 0.2f);
            // A step is speed times a constant 0.02, so 6 gives 0.12 m a frame. Twice the frame
            // rate therefore means twice the ground covered in a second.
            EXPECT_NEAR(glm::distance(before, move.transform().position()), 6 * 0.02f, 1e-4f);
        }
        // The remaining 75 degrees need 15 frames, so 20 are enough. The aim is then measured from
        // where the unit now stands, not from its start.
        Frames(20, frame);
        const Vec3 toAim = move.targetPos - move.transform().position();
        EXPECT_NEAR(AngleBetween(move.transform().forward(), toAim), 0.0f, 0.01f);
        engine().Destroy(move.gameObject());
    }
}

TEST_F(MoversTest, StraightAndBalloonMoversArriveAtStopDistanceInclusive) {
    struct Case {
        bool balloon;
        float distance;
        bool arrives;
    };
    const Case cases[] = {
        {false, 2, true}, {false, 2.01f, false}, {true, 2, true}, {true, 2.01f, false}};
    for (const Case& c : cases) {
        game::AIMoveBase* move =
            c.balloon ? static_cast<game::AIMoveBase*>(&Mover<game::BallonMove>(Vec3(0)))
                      : &Mover<game::AIRigidbodyMove>(Vec3(0));
        int arrivals = 0;
        move->OnGetTarget = [&] { ++arrivals; };
        move->stopDistance = 2;
        // Without speed the distance cannot shrink during the frame, so 2.01 m stays outside the
        // limit of 2.
        move->currentSpeed = 0;
        move->StartMove(Path({{0, 0, 0}, {c.distance, 0, 0}}));
        // Written after StartMove, so the distance is exact whatever aim the order chose.
        move->targetPos = Vec3(c.distance, 0, 0);
        Frames(1);
        EXPECT_EQ(arrivals, c.arrives ? 1 : 0) << c.distance << (c.balloon ? " balloon" : "");
        EXPECT_EQ(move->isMove, !c.arrives);
        engine().Destroy(move->gameObject());
    }
}

TEST_F(MoversTest, BalloonDriftsWithinItsSpreadAndNeverTurns) {
    auto& move = Mover<game::BallonMove>(Vec3(0));
    const Quat start = move.transform().rotation();
    move.currentSpeed = 5;
    // The range of 2 lets the aim lie at x 8 to 12 and z 28 to 32.
    move.StartMove(Path({{0, 0, 0}, {10, 0, 30}}, 2));
    Frames(60);
    EXPECT_EQ(move.transform().rotation(), start);
    EXPECT_LE(std::abs(move.targetPos.x - 10), 2.0f);
    EXPECT_LE(std::abs(move.targetPos.z - 30), 2.0f);
    // Even towards (12, 0, 28) more than nine tenths of the way go along z, so 5 m of travel give
    // about 4.6.
    EXPECT_GT(move.transform().position().z, 4.0f);
}

class NavMoverTest : public MoversTest {
  protected:
    void SetUp() override {
        MoversTest::SetUp();
        GameObject& floor = engine().CreateObject("floor");
        floor.SetLayer(kGroundLayer);
        // One metre thick and centred at -0.5, so its top lies at height 0, where the units stand.
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({60, 1, 60});
        // The mesh is built from the scene as it is now, so the floor has to be there first.
        NavWorld::Build(engine().scenes().activeScene());
    }
    game::AINavmeshMove& NavMover(Vec3 at) {
        AIBase& unit = Unit<AIBase, game::AINavmeshMove>(AICamp::Enemy, at, false);
        // Added before the first frame, so the mover has its agent by the time a test reads
        // navMeshAgent.
        unit.gameObject().AddComponent<NavAgent>();
        Frames(1);
        return *unit.gameObject().GetComponent<game::AINavmeshMove>();
    }
    // Runs at least one frame before it asks, and gives up with false after the given seconds, so
    // a mover that is stuck fails the test and does not hang it.
    template <typename F>
    bool RunUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frames(1);
            if (done()) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(NavMoverTest, AgentStaysOffUntilTheFirstOrderAndTakesTheSpeed) {
    auto& move = NavMover({0, 0, 0});
    EXPECT_FALSE(move.navMeshAgent->enabled());
    // 3 is the mover's own speed, passed on to the agent while that is still off.
    EXPECT_EQ(move.navMeshAgent->speed(), 3.0f);
    move.StopMove();
    EXPECT_FALSE(move.navMeshAgent->enabled()) << "stopping an idle mover wakes nothing";
    move.MoveToVector3({5, 0, 0});
    EXPECT_TRUE(move.navMeshAgent->enabled());
    EXPECT_TRUE(move.isMove);
}

TEST_F(NavMoverTest, PathPointIsReachedBelowOneMeterWhateverTheStopDistance) {
    auto& move = NavMover({0, 0, -10});
    // Larger than the 5 m at which the path is looked at below; if it counted for path points, the
    // unit would have stopped already.
    move.stopDistance = 6;
    move.currentSpeed = 4;
    int arrivals = 0;
    move.OnGetTarget = [&] { ++arrivals; };
    move.StartMove(Path({{0, 0, -10}, {0, 0, 10}}));
    ASSERT_TRUE(RunUntil([&] { return move.navMeshAgent->remainingDistance() < 5; }, 10));
    EXPECT_EQ(move.index, 1) << "stopDistance does not end a path point";
    EXPECT_TRUE(move.isMove);
    ASSERT_TRUE(RunUntil([&] { return !move.isMove; }, 10));
    // The index has moved past the last of the two points, which is how a finished path reads.
    EXPECT_EQ(move.index, 2);
    EXPECT_EQ(arrivals, 1);
    EXPECT_LT(glm::distance(move.transform().position(), Vec3(0, 0, 10)), 1.2f);
}

TEST_F(NavMoverTest, ChaseStopsBelowStopDistanceAndReplansOnlyBeyondHalfAMeter) {
    auto& move = NavMover({0, 0, -10});
    move.stopDistance = 4;
    GameObject& prey = engine().CreateObject("prey");
    prey.transform().SetPosition({0, 0, 10});
    move.MoveToTransform(prey.transform());
    EXPECT_EQ(move.navMeshAgent->destination(), Vec3(0, 0, 10));
    Frames(2);
    prey.transform().SetPosition({0.4f, 0, 10});
    // Gives the mover time to notice the prey's new place before the destination is read.
    Frames(2);
    EXPECT_EQ(move.navMeshAgent->destination(), Vec3(0, 0, 10)) << "0.4 m: no re-plan";
    // Only 0.2 m from the prey's last place but 0.6 m from the planned destination, which is the
    // distance that counts.
    prey.transform().SetPosition({0.6f, 0, 10});
    Frames(2);
    EXPECT_EQ(move.navMeshAgent->destination(), Vec3(0.6f, 0, 10));
    ASSERT_TRUE(RunUntil([&] { return !move.isMove; }, 15));
    const float left = glm::distance(move.transform().position(), prey.transform().position());
    // A little slack around the 4 m: the unit moves on between two checks and may not halt on the
    // spot.
    EXPECT_LT(left, 4.3f);
    EXPECT_GT(left, 3.0f) << "stops at stopDistance, not at the target";
    EXPECT_TRUE(move.navMeshAgent->isStopped());
}

TEST_F(MoversTest, NavigationUnitCrossingAnOffMeshLinkKeepsTheLinkSpeed) {
    // Centred at -6 and 6 and 10 m wide, the floors reach from -11 to -1 and from 1 to 11.
    for (const float x : {-6.0f, 6.0f}) {  // two floors with a 2 m gap between
        GameObject& floor = engine().CreateObject("floor");
        floor.SetLayer(kGroundLayer);
        floor.transform().SetPosition({x, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({10, 1, 6});
    }
    GameObject& from = engine().CreateObject("jump start");
    // Both ends lie half a metre inside their floor, so each has mesh beneath it.
    from.transform().SetPosition({-1.5f, 0, 0});
    GameObject& to = engine().CreateObject("jump end");
    to.transform().SetPosition({1.5f, 0, 0});
    NavWorld::Build(engine().scenes().activeScene());
    engine().CreateObject("link").AddComponent<OffMeshLink>().SetEnds(&from, &to);
    AIBase& unit = Unit<AIBase, game::AINavmeshMove>(AICamp::Enemy, {-8, 0, 0}, false);
    unit.gameObject().AddComponent<NavAgent>();
    Frames(1);
    auto& move = *unit.gameObject().GetComponent<game::AINavmeshMove>();
    move.StartMove(Path({{-8, 0, 0}, {8, 0, 0}}));
    bool crossed = false;
    for (int i = 0; i < 60 * 10 && move.isMove; ++i) {
        Frames(1);
        if (move.navMeshAgent->isOnOffMeshLink()) {
            crossed = true;
        } else if (!crossed) {
            // Checked only before the crossing, since the speed changes on the link and does not
            // come back.
            EXPECT_EQ(move.currentSpeed, 3.0f);
        }
    }
    ASSERT_TRUE(crossed);
    // Three times the walking speed, still set after the unit has left the link and finished its
    // path, in the mover and the agent alike.
    EXPECT_EQ(move.currentSpeed, 9.0f);
    EXPECT_EQ(move.navMeshAgent->speed(), 9.0f);
    EXPECT_GT(unit.transform().position().x, 6.0f);
}

}  // namespace
}  // namespace rg::test
