/*
 * Builds a whole level from a JSON template and checks that the fields in the file reach the
 * navigation mesh, the link, the obstacle and the physics bodies. The text is written as a content
 * file, loaded as a template and instantiated, after which the scene holds a NavWorld. Path
 * lengths and a raycast then show the effect of the fields, rather than just their stored values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/ContentFixture.h"
#include "engine/content/Instantiate.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace rg::test {
namespace {

// Two floors with a gap, joined by a link; a crate held in the air; a post that carves.
constexpr const char* kGapLevel = R"({
  "kind": "template",
  "name": "Level",
  "children": [
    { "name": "Settings", "components": [
        { "type": "NavigationMesh", "fields": { "cellSize": 0.25, "agentRadius": 0.4 } } ] },
    { "name": "FloorA", "layer": 4, "position": [-6, -0.5, 0],
      "components": [ { "type": "BoxCollider", "fields": { "size": [10, 1, 6] } } ] },
    { "name": "FloorB", "layer": 4, "position": [6, -0.5, 0],
      "components": [ { "type": "BoxCollider", "fields": { "size": [10, 1, 6] } } ] },
    { "name": "JumpStart", "position": [-1.5, 0, 0] },
    { "name": "JumpEnd", "position": [1.5, 0, 0] },
    { "name": "Link", "components": [
        { "type": "OffMeshLink", "fields": { "start": "JumpStart", "end": "JumpEnd",
                                             "bidirectional": false } } ] },
    { "name": "Crate", "position": [0, 5, 0], "components": [
        { "type": "BoxCollider", "fields": { "size": [2, 2, 2], "center": [0, 1, 0] } },
        { "type": "Rigidbody", "fields": { "mass": 3, "useGravity": false, "constraints": 63 } } ] },
    { "name": "Post", "position": [-6, 0, 0], "components": [
        { "type": "NavObstacle", "fields": { "shape": "Cylinder", "radius": 1, "height": 2 } } ] }
  ]
})";

using LevelContentTest = ContentTest;

TEST_F(LevelContentTest, LevelFileBuildsItsMeshLinksBodiesAndObstaclesFromTheirFields) {
    Write("Levels/Gap.json", kGapLevel);
    GameObject& level = Instantiate(*resources().LoadTemplate("Levels/Gap"));
    // FindData does not create anything, so a result here means that instantiating the level made
    // the NavWorld.
    NavWorld* world = level.scene().FindData<NavWorld>();
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(world->hasMesh());
    EXPECT_EQ(world->settings().cellSize, 0.25f);
    EXPECT_TRUE(
        level.transform().Find("Link")->gameObject().GetComponent<OffMeshLink>()->isLinked());
    Frames(3);  // a physics step or two: the post carves

    // The floors span x from -11 to -1 and from 1 to 11 with their tops at y 0, so only the link
    // crosses the gap. An infinite length means that there is no path.
    const float across = world->PathLength({-8, 0, 1.5f}, {8, 0, 1.5f});
    EXPECT_FALSE(std::isinf(across)) << "the link joins the floors";
    EXPECT_TRUE(std::isinf(world->PathLength({8, 0, 1.5f}, {-8, 0, 1.5f}))) << "one way only";
    // The straight line runs through the centre of the post. The shortest way round a circle of
    // radius 1 from 3 m on either side is about 6.34 m, so 6.2 tells a detour from a straight
    // path.
    EXPECT_GT(world->PathLength({-9, 0, 0}, {-3, 0, 0}), 6.2f)
        << "round the carved post, not 6 m straight";

    // The ray falls through the gap between the floors, where only the crate is in its way. Its
    // top is at 5 + 1 + 1 = 7: position, centre offset and half the height.
    const RaycastHit hit = PhysicsWorld::Of(engine()).Raycast({0, 20, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "Crate");
    EXPECT_NEAR(hit.point.y, 7.0f, 1e-3f) << "size and centre came from the file";
    auto* crate = hit.collider->gameObject().GetComponent<Rigidbody>();
    EXPECT_EQ(crate->mass(), 3.0f);
    // A velocity of 5 kept up for ten frames of 1/60 s would lift the crate by about 0.8, far
    // beyond the tolerance below.
    crate->AddForce({5, 5, 5}, ForceMode::VelocityChange);
    Frames(10);
    EXPECT_NEAR(crate->transform().position().y, 5.0f, 1e-4f) << "frozen by the file";
}

}  // namespace
}  // namespace rg::test
