/*
 * Walks agents over small box floors and checks the paths they get and how they turn, cross links,
 * go round carved obstacles, stop and teleport. A test lays its floors, builds the mesh from the
 * active scene, then adds agents and steps frames, because planning and carving happen during
 * frames and not in the calls that ask for them. The remaining distance carries state: 0 without a
 * destination, infinity while a path is planned. The closing tests drive a NavWorld directly, with
 * extreme counts and sizes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/NavigationMesh.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "support/EngineFixture.h"

namespace rg::test {
namespace {

class NavTest : public EngineTest {
  protected:
    /// A floor slab whose top face is at y = 0, centred at (x, z).
    void Floor(float x, float z, float sizeX, float sizeZ, int layer = kGroundLayer) {
        GameObject& o = engine().CreateObject("floor");
        o.SetLayer(layer);
        o.transform().SetPosition({x, -0.5f, z});
        o.AddComponent<BoxCollider>().SetSize({sizeX, 1, sizeZ});
    }

    // Takes in the ground standing in the scene at the time of the call, so floors come first and
    // a later floor needs another Build. A world comes back even without a mesh.
    NavWorld& Build() { return NavWorld::Build(engine().scenes().activeScene()); }

    NavAgent& Agent(Vec3 at, float speed = 4) {
        GameObject& o = engine().CreateObject("agent");
        o.transform().SetPosition(at);
        auto& agent = o.AddComponent<NavAgent>();
        agent.SetSpeed(speed);
        return agent;
    }

    /// Run frames until `done` or `seconds` pass; returns whether `done` held.
    template <typename F>
    bool RunUntil(F done, double seconds) {
        // At 60 frames a second, 10 s allows about 600 frames. The condition is asked only after a
        // frame, so a destination set just before has been through one update.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Frames(1);
            if (done()) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(NavTest, AgentReachesItsDestinationOnASmallFloor) {
    Floor(0, 0, 20, 20);
    ASSERT_TRUE(Build().hasMesh());
    NavAgent& agent = Agent({-6, 0, -6});
    EXPECT_EQ(agent.remainingDistance(), 0.0f) << "no destination yet";
    ASSERT_TRUE(agent.SetDestination({6, 0, 6}));
    EXPECT_TRUE(std::isinf(agent.remainingDistance())) << "still planning";
    Frames(2);
    EXPECT_TRUE(agent.hasPath());
    // From (-6, -6) to (6, 6) is 12 * sqrt(2) = 16.97 m; two frames at 4 m/s take off at most 0.13
    // m, well inside the tolerance.
    EXPECT_NEAR(agent.remainingDistance(), std::sqrt(2.0f) * 12, 0.5f);
    ASSERT_TRUE(RunUntil([&] { return agent.remainingDistance() < 1; }, 10));
    const Vec3 p = agent.transform().position();
    EXPECT_LT(glm::distance(p, Vec3(6, 0, 6)), 1.2f);
    EXPECT_NEAR(p.y, 0.0f, 0.3f) << "the agent walks on the floor's top";
}

TEST_F(NavTest, AgentTurnsTowardWhereItMovesOnlyWhenGivenATurnSpeed) {
    Floor(0, 0, 30, 30);
    ASSERT_TRUE(Build().hasMesh());
    NavAgent& turning = Agent({-10, 0, -3});
    NavAgent& facing = Agent({-10, 0, 3});
    turning.SetAngularSpeed(90);
    ASSERT_TRUE(turning.SetDestination({10, 0, -3}));
    ASSERT_TRUE(facing.SetDestination({10, 0, 3}));
    Frames(30);  // 0.5 s: at most 45 degrees of the 90 to turn
    // The agents start out facing +z and their way leads along +x, 90 degrees off. Half a second
    // at 90 degrees a second allows 45; the lower bound shows that the turn has begun.
    const float turned = AngleBetween(Vec3(0, 0, 1), turning.transform().forward());
    EXPECT_GT(turned, 10.0f);
    EXPECT_LE(turned, 45.5f);
    Frames(150);
    EXPECT_GT(turning.transform().forward().x, 0.99f) << "it faces along its way";
    EXPECT_GT(facing.transform().forward().z, 0.999f) << "turn speed 0 keeps the facing";
}

TEST_F(NavTest, AgentWithoutMeshOrOffTheMeshFindsNoPath) {
    NavAgent& lost = Agent({0, 0, 0});
    EXPECT_FALSE(lost.SetDestination({5, 0, 5})) << "no navigation world at all";
    EXPECT_FALSE(lost.isOnNavMesh());

    Floor(0, 0, 10, 10, /*layer=*/0);  // not Ground: nothing to build from
    EXPECT_FALSE(Build().hasMesh());
    Floor(30, 0, 10, 10);
    NavWorld& world = Build();
    EXPECT_TRUE(world.hasMesh());
    NavAgent& agent = Agent({30, 0, 0});
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({100, 0, 100})) << "far from any mesh";
    EXPECT_TRUE(std::isinf(world.PathLength({30, 0, 0}, {0, 0, 0})))
        << "the layer-0 floor is not walkable";
}

TEST_F(NavTest, AgentCrossingAnOffMeshLinkReportsItWhileOnIt) {
    Floor(-6, 0, 10, 6);  // x from -11 to -1
    Floor(6, 0, 10, 6);   // x from 1 to 11, a 2 m gap between
    GameObject& from = engine().CreateObject("jump start");
    // Both ends stand 0.5 m in from the floors' edges at x = -1 and 1, because the mesh stops
    // short of an edge by the agent's radius.
    from.transform().SetPosition({-1.5f, 0, 0});
    GameObject& to = engine().CreateObject("jump end");
    to.transform().SetPosition({1.5f, 0, 0});
    Build();
    EXPECT_TRUE(std::isinf(
        engine().scenes().activeScene().FindData<NavWorld>()->PathLength({-8, 0, 0}, {8, 0, 0})))
        << "no way across before the link";
    // Added after the build: the link joins the standing mesh at once, with no second Build and no
    // frame in between.
    auto& link = engine().CreateObject("link").AddComponent<OffMeshLink>();
    link.SetEnds(&from, &to);
    EXPECT_TRUE(link.isLinked());

    NavAgent& agent = Agent({-8, 0, 0});
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    bool seenOnLink = false;
    bool onLinkOnlyOverTheGap = true;
    // The condition doubles as a probe that runs after every frame: a short stay on the link is
    // seen, and one frame too far from the gap clears the second flag for good.
    const bool arrived = RunUntil(
        [&] {
            if (agent.isOnOffMeshLink()) {
                seenOnLink = true;
                // The crowd joins a link from up to about two radii before its start.
                onLinkOnlyOverTheGap &= std::abs(agent.transform().position().x) < 2.5f;
            }
            return agent.remainingDistance() < 1;
        },
        15);
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(seenOnLink);
    EXPECT_TRUE(onLinkOnlyOverTheGap);
    EXPECT_FALSE(agent.isOnOffMeshLink()) << "off the link once across";
    EXPECT_GT(agent.transform().position().x, 6.0f);
}

TEST_F(NavTest, ObstacleCarvesWhileEnabledAndLetsAgentsThroughWhenDisabled) {
    struct Case {
        const char* what;
        bool enable;
        bool disableAfterCarving;
        bool expectDetour;
    };
    const Case cases[] = {
        {"no obstacle", false, false, false},
        {"obstacle across the way", true, false, true},
        {"obstacle carved, then disabled", true, true, false},
    };
    for (const Case& c : cases) {
        // Each case needs an engine of its own. The last SetUp here is matched by the TearDown
        // GoogleTest runs after the test, also when an ASSERT leaves early.
        TearDown();
        SetUp();
        Floor(0, 0, 24, 20);
        Build();
        GameObject& wall = engine().CreateObject("wall");
        auto& obstacle = wall.AddComponent<NavObstacle>();
        // The wall stands at the origin and covers x = -7 to 7 of a floor from -12 to 12, which
        // leaves 5 m to walk through at either end.
        obstacle.SetBox({14, 2, 1});
        obstacle.SetEnabled(c.enable);
        Frames(2);  // carving happens at the next physics step
        EXPECT_EQ(obstacle.isCarving(), c.enable) << c.what;
        if (c.disableAfterCarving) {
            obstacle.SetEnabled(false);
            Frames(1);
        }
        NavAgent& agent = Agent({0, 0, -6});
        ASSERT_TRUE(agent.SetDestination({0, 0, 6}));
        float widest = 0;
        const bool arrived = RunUntil(
            [&] {
                widest = std::max(widest, std::abs(agent.transform().position().x));
                return agent.remainingDistance() < 1;
            },
            15);
        EXPECT_TRUE(arrived) << c.what;
        if (c.expectDetour) {
            EXPECT_GT(widest, 6.5f) << c.what << ": walked round the end of the wall";
        } else {
            EXPECT_LT(widest, 1.0f) << c.what << ": walked straight through";
        }
    }
}

TEST_F(NavTest, ObstacleEnabledInTheAgentsWayReroutesIt) {
    Floor(0, 0, 24, 20);
    Build();
    NavAgent& agent = Agent({0, 0, -6});
    ASSERT_TRUE(agent.SetDestination({0, 0, 6}));
    Frames(10);
    const float before = agent.remainingDistance();
    auto& obstacle = engine().CreateObject("wall").AddComponent<NavObstacle>();
    obstacle.SetBox({14, 2, 1});
    Frames(10);
    // No new destination is given, so the agent has to take up the changed mesh itself. Some 11 m
    // were left; round the wall's end at x = 7 it is nearly 18 m.
    EXPECT_GT(agent.remainingDistance(), before + 4) << "the path now goes round";
}

TEST_F(NavTest, DisabledAgentKeepsItsPositionAndWalksOnWhenEnabled) {
    Floor(0, 0, 20, 20);
    Build();
    NavAgent& agent = Agent({-6, 0, 0});
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    Frames(30);
    agent.SetEnabled(false);
    const Vec3 held = agent.transform().position();
    EXPECT_GT(held.x, -5.0f) << "it had started walking";
    Frames(30);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_FALSE(agent.hasPath());
    // Disabling dropped the path, but the destination is not set again: the agent plans anew from
    // the one it had.
    agent.SetEnabled(true);
    EXPECT_TRUE(RunUntil([&] { return agent.remainingDistance() < 1; }, 10));
}

TEST_F(NavTest, StoppedAgentHoldsStillAndKeepsItsPath) {
    Floor(0, 0, 20, 20);
    Build();
    NavAgent& agent = Agent({-6, 0, 0});
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    Frames(20);
    agent.SetStopped(true);
    // Two frames let the agent brake before its place is noted. Unlike disabling, stopping keeps
    // the path, whose length along x is then 6 - held.x.
    Frames(2);
    const Vec3 held = agent.transform().position();
    Frames(20);
    EXPECT_LT(glm::distance(agent.transform().position(), held), 0.05f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_NEAR(agent.remainingDistance(), 6 - held.x, 0.3f);
    agent.SetStopped(false);
    EXPECT_TRUE(RunUntil([&] { return agent.remainingDistance() < 1; }, 10));
}

TEST_F(NavTest, MovingTheTransformTeleportsTheAgent) {
    Floor(0, 0, 20, 20);
    Build();
    NavAgent& agent = Agent({-6, 0, 0});
    ASSERT_TRUE(agent.SetDestination({6, 0, 6}));
    Frames(5);
    // A position set from outside wins over the agent's walk. From (5, 5) the goal is 1.41 m away,
    // under the limit of 2; from the old place it is about 13.
    agent.transform().SetPosition({5, 0, 5});
    Frames(2);
    EXPECT_LT(glm::distance(agent.transform().position(), Vec3(5, 0, 5)), 0.5f);
    EXPECT_LT(agent.remainingDistance(), 2.0f);
}

TEST_F(NavTest, SceneComponentBuildsTheMeshAndTheMeshGoesWithItsScene) {
    Scene& level = engine().scenes().CreateScene("Level");
    engine().scenes().SetActiveScene(level);
    {
        // Hooks wait until the scope closes, so the NavigationMesh finds a floor created after it.
        // The mesh is there right after the brace, with no frame run.
        auto scope = engine().BeginConstruction();
        engine().CreateObject("settings").AddComponent<NavigationMesh>();
        Floor(0, 0, 20, 20);  // made after the settings object, before any hook runs
    }
    ASSERT_NE(level.FindData<NavWorld>(), nullptr);
    EXPECT_TRUE(level.FindData<NavWorld>()->hasMesh());
    EXPECT_GT(level.FindData<NavWorld>()->MeshLines().size(), 3u);

    // An agent spawned in the start scene walks on the level's mesh.
    engine().scenes().SetActiveScene(*engine().scenes().Find("Start"));
    NavAgent& agent = Agent({-3, 0, 0});
    ASSERT_TRUE(agent.SetDestination({3, 0, 0}));
    Frames(10);
    EXPECT_TRUE(agent.hasPath());
    // The NavWorld goes with its scene, so `level` must not be used from here on. The agent lives
    // in Start and has to let go of that world.
    engine().scenes().Unload(level);
    Frames(2);
    const Vec3 held = agent.transform().position();
    Frames(5);
    EXPECT_FALSE(agent.isOnNavMesh()) << "its world went with the level";
    EXPECT_EQ(agent.transform().position(), held);
}

}  // namespace
}  // namespace rg::test

namespace rg::test {
namespace {

TEST_F(NavTest, ObstaclesBeyondTheCacheRequestQueueStillCarve) {
    Floor(0, 0, 24, 20);
    NavWorld& world = Build();
    // 80 posts side by side wall the floor off; the cache queues fewer requests than that
    // between updates.
    for (int i = 0; i < 80; ++i) {
        // Centres run from -12 + 0.15 = -11.85 to 11.85 in steps of 0.3 m, so the row reaches both
        // edges of the floor.
        world.AddBoxObstacle({-12 + 0.3f * (static_cast<float>(i) + 0.5f), 0, 0}, {0.2f, 1, 0.3f},
                             0);
    }
    world.Update(0.02f);
    EXPECT_TRUE(std::isinf(world.PathLength({0, 0, -6}, {0, 0, 6}))) << "every post carved";
}

}  // namespace
}  // namespace rg::test

namespace rg::test {
namespace {

// Settings and geometry no scene file may hold any more, asked for by code: the build holds them
// to what the mesh library accepts, or builds nothing, and never crashes (these crashed Recast's
// layer build, the tile cache's destructor, or overflowed an int).
TEST(NavLimitsTest, ExtremeSettingsAndGeometryNeverCrashTheBuild) {
    const std::vector<Vec3> floor{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // Wound so that the normals point up: for 0, 2, 1 the edges (20, 0, 20) and (20, 0, 0) have
    // the cross product (0, 400, 0). Recast judges walkable ground by that direction.
    const std::vector<int> quad{0, 2, 1, 0, 3, 2};
    struct Case {
        const char* name;
        NavBuildSettings settings;
        std::vector<Vec3> vertices;
        int builds;  // 1 a mesh, 0 none, -1 either (a huge agent may erode the floor away)
    };
    NavBuildSettings huge;
    huge.agentRadius = 1e30f;
    huge.agentHeight = 1e30f;
    NavBuildSettings pools;
    pools.maxObstacles = 2147483647;
    pools.maxAgents = 2147483647;
    NavBuildSettings notNumbers;
    // Ordered comparisons with NaN are false, so a plain range check would let it through; the
    // case expects a mesh all the same.
    notNumbers.cellSize = std::nanf("");
    notNumbers.agentRadius = std::nanf("");
    // Each corner is a finite float, yet the width of 6e38 is beyond the largest float, about
    // 3.4e38, and comes out as infinity.
    const std::vector<Vec3> far{
        {-3e38f, 0, -3e38f}, {3e38f, 0, -3e38f}, {3e38f, 0, 3e38f}, {-3e38f, 0, 3e38f}};
    const Case cases[] = {
        {"huge agent", huge, floor, -1},
        {"huge pools", pools, floor, 1},
        {"not numbers", notNumbers, floor, 1},
        {"far ground", NavBuildSettings{}, far, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavWorld world;
        world.BuildFromTriangles(c.vertices, quad, c.settings);
        if (c.builds >= 0) {
            EXPECT_EQ(world.hasMesh(), c.builds == 1);
        }
        // Checked also when no mesh was made. A NaN left in agentRadius would fail here too, as it
        // is not less than or equal to anything.
        EXPECT_LE(world.settings().maxObstacles, kNavFieldLimits.maxObstacles);
        EXPECT_LE(world.settings().agentRadius, kNavFieldLimits.maxAgentSize);
    }
}

}  // namespace
}  // namespace rg::test
