/*
 * Places colliders at known spots and checks what rays, sphere sweeps and overlaps report about
 * them: which collider, at what distance, under which filter. Many tests query without running a
 * frame, so a query itself has to bring moved, re-parented, rescaled or switched colliders up to
 * date before it looks. Destroying an object is different: the tests run a frame before they
 * expect it gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PhysicsTestSupport.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"

namespace rg::test {
namespace {

// A hit is false when it has no live collider, so the collider is read only when there is one. The
// word for a miss lets the tables expect it like any name.
std::string NameOf(const RaycastHit& hit) {
    return hit ? hit.collider->gameObject().name() : "miss";
}

using QueryTest = PhysicsTest;

TEST_F(QueryTest, RayRespectsLayerMaskAndTriggerRule) {
    Box("wall", {0, 0, 5}, Vec3(1), /*layer=*/4);
    Box("zone", {0, 0, 3}, Vec3(1), /*layer=*/19, /*trigger=*/true);
    struct Case {
        const char* what;
        QueryFilter filter;
        const char* expected;
    };
    // The trigger at z = 3 stands in front of the wall at z = 5, so it wins whenever its layer and
    // the trigger rule let it count, and the wall shows only when it is filtered out.
    const Case cases[] = {
        {"all layers, triggers count", {kAllLayers, TriggerRule::Collide}, "zone"},
        {"all layers, triggers ignored", {kAllLayers, TriggerRule::Ignore}, "wall"},
        {"only the wall's layer", {LayerBit(4), TriggerRule::Collide}, "wall"},
        {"only the trigger's layer", {LayerBit(19), TriggerRule::Collide}, "zone"},
        {"trigger's layer, triggers ignored", {LayerBit(19), TriggerRule::Ignore}, "miss"},
        {"a layer nobody is on", {LayerBit(20), TriggerRule::Collide}, "miss"},
    };
    for (const Case& c : cases) {
        const RaycastHit hit = world().Raycast({0, 0, 0}, {0, 0, 1}, 100, c.filter);
        EXPECT_EQ(NameOf(hit), c.expected) << c.what;
    }
}

TEST_F(QueryTest, RayReportsNearestOfOverlappingCollidersWithPointNormalAndDistance) {
    Box("far", {0, 0, 5.5f}, Vec3(2));      // front face at z = 4.5
    Box("near", {0, 0, 5}, Vec3(2, 2, 4));  // front face at z = 3, overlapping "far"
    // The distance is in world units and not in multiples of the direction: with a direction of
    // length 2 the face at z = 3 is still 3 away, not 1.5.
    const RaycastHit hit = world().Raycast({0, 0, 0}, {0, 0, 2});  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(NameOf(hit), "near");
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 3.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform(), &hit.collider->transform());

    const RaycastHit shortRay = world().Raycast({0, 0, 0}, {0, 0, 1}, 2.5f);
    EXPECT_FALSE(shortRay);
    EXPECT_EQ(shortRay.transform(), nullptr);
    EXPECT_EQ(shortRay.distance, 0.0f);
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 0}));  // no direction: a miss, not a crash
}

TEST_F(QueryTest, EachShapeIsHitWhereItsSurfaceIs) {
    auto at = [&](const char* name, Vec3 p) -> GameObject& {
        GameObject& o = engine().CreateObject(name);
        o.transform().SetPosition(p);
        return o;
    };
    at("capsule", {0, 0, 10}).AddComponent<CapsuleCollider>().SetSize(0.5f, 3);
    auto& cyl = at("cylinder", {10, 0, 10}).AddComponent<CylinderCollider>();
    cyl.SetSize(1, 2);
    GameObject& scaled = at("scaled sphere", {20, 0, 10});
    scaled.transform().SetLocalScale(Vec3(2));
    scaled.AddComponent<SphereCollider>().SetRadius(1);
    auto& mesh = at("mesh", {30, 0, 10}).AddComponent<MeshCollider>();
    mesh.SetMesh({{-1, -1, 0}, {1, -1, 0}, {0, 2, 0}}, {0, 1, 2});
    GameObject& offset = at("offset box", {40, 0, 10});
    auto& box = offset.AddComponent<BoxCollider>();
    box.SetCenter({0, 0, -2});

    struct Case {
        Vec3 origin;
        Vec3 dir;
        const char* expected;
        float distance;
    };
    // The shapes stand 10 m apart in x, so a ray meets just one. The distances follow from the
    // sizes: the capsule's tip is at 3 / 2 = 1.5, so 10 - 1.5 = 8.5; the sphere's radius is 1 * 2,
    // so 10 - 2 = 8; the box is centred at 10 - 2 = 8 with half a side of 0.5, so 7.5.
    const Case cases[] = {
        {{0, 0.5f, 0}, {0, 0, 1}, "capsule", 9.5f},  // straight part
        {{0, 10, 10}, {0, -1, 0}, "capsule", 8.5f},  // tip of the top cap
        {{10, 0, 0}, {0, 0, 1}, "cylinder", 9.0f},
        {{10, 10, 10}, {0, -1, 0}, "cylinder", 9.0f},  // flat end
        {{20, 0, 0}, {0, 0, 1}, "scaled sphere", 8.0f},
        {{30, 0, 0}, {0, 0, 1}, "mesh", 10.0f},
        {{30, 0, 20}, {0, 0, -1}, "mesh", 10.0f},  // a triangle hit from behind
        {{40, 0, 0}, {0, 0, 1}, "offset box", 7.5f},
    };
    for (const Case& c : cases) {
        const RaycastHit hit = world().Raycast(c.origin, c.dir, 100);
        EXPECT_EQ(NameOf(hit), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.expected;
        EXPECT_LT(glm::dot(hit.normal, c.dir), 0.0f) << c.expected << ": the normal faces the ray";
    }
}

TEST_F(QueryTest, MeshColliderRefusesBrokenTriangleLists) {
    auto& mesh = engine().CreateObject("mesh").AddComponent<MeshCollider>();
    // Two indices make no whole triangle; in the next list index 3 is out of range, as three
    // vertices allow only 0 to 2.
    EXPECT_THROW(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}), std::invalid_argument);
    EXPECT_THROW(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}), std::invalid_argument);
    EXPECT_TRUE(mesh.indices().empty());  // the old mesh is kept
}

TEST_F(QueryTest, SphereSweepHitsWhatARayWouldMiss) {
    Box("post", {0.8f, 0, 5}, Vec3(0.5f));  // its near edge is 0.55 off the line
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20));
    // The radius of 0.6 reaches past the gap of 0.55, and 0.5 below does not. The sphere touches
    // the post's edge before its centre is level with the front at 4.75: sqrt(0.6² - 0.55²) = 0.24
    // earlier, at about 4.51.
    const RaycastHit hit = world().SphereCast({0, 0, 0}, 0.6f, {0, 0, 1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(NameOf(hit), "post");
    EXPECT_GT(hit.distance, 4.0f);
    EXPECT_LT(hit.distance, 4.75f);
    EXPECT_FALSE(world().SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 20));
}

TEST_F(QueryTest, SphereSweepAllReturnsEveryColliderNearestFirst) {
    // Created out of order, so that the expected order can come only from sorting by distance. The
    // box "beside" starts at x = 2.5, outside the sweep's radius of 0.5.
    Box("c", {0, 0, 9});
    Box("a", {0, 0, 3});
    Box("b", {0.5f, 0, 6});
    Box("beside", {3, 0, 6});
    Box("inside", {0, 0, 0}, Vec3(0.2f));  // overlapping at the start: distance 0
    const auto hits = world().SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 20);
    std::vector<std::string> names;
    for (const RaycastHit& h : hits) {
        names.push_back(NameOf(h));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"inside", "a", "b", "c"}));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
        return x.distance < y.distance;
    }));
    // The nearest-hit sweep starts outside "inside" by rule and reports "a".
    EXPECT_EQ(NameOf(world().SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 20)), "a");
}

TEST_F(QueryTest, OverlapCountsTouchingAtExactlyTheRadius) {
    Box("wall", {2, 0, 0}, Vec3(2));  // face at x = 1
    struct Case {
        float radius;
        bool touches;
    };
    // 0.999 must miss and 1.0 must count, so a collision margin added to either shape would show
    // up here. The sweep of length 0 has to agree with the overlap at each radius.
    for (const Case c :
         {Case{0.9f, false}, Case{0.999f, false}, Case{1.0f, true}, Case{1.5f, true}}) {
        EXPECT_EQ(world().OverlapSphere({0, 0, 0}, c.radius).size(), c.touches ? 1u : 0u)
            << "radius " << c.radius;
        EXPECT_EQ(world().SphereCastAll({0, 0, 0}, c.radius, {0, 0, 1}, 0).size(),
                  c.touches ? 1u : 0u)
            << "sweep of length 0, radius " << c.radius;
    }
}

TEST_F(QueryTest, OverlapFiltersAndListsEachColliderOnce) {
    GameObject& prop = engine().CreateObject("prop");
    prop.SetLayer(18);
    prop.AddComponent<BoxCollider>();
    prop.AddComponent<SphereCollider>().SetRadius(0.7f);
    Box("floor", {0, -1, 0}, Vec3(10, 1, 10), 4);
    Box("trap", {1, 0, 0}, Vec3(1), 18, true);
    // Colliders are counted, not objects: the prop gives two, the trap adds a third when triggers
    // collide, and the floor on layer 4 a fourth once all layers count.
    EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 5, {LayerBit(18), TriggerRule::Ignore}).size(), 2u);
    EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 5, {LayerBit(18), TriggerRule::Collide}).size(), 3u);
    EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 5).size(), 4u);
}

TEST_F(QueryTest, QueriesSeeTransformChangesOfTheSameFrame) {
    BoxCollider& box = Box("box", {0, 0, 5});
    Frames(1);
    // No frame runs between this move and the rays, so the query has to pick up the new pose
    // itself.
    box.transform().SetPosition({10, 0, 5});
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20)) << "the old place is empty";
    EXPECT_EQ(NameOf(world().Raycast({10, 0, 0}, {0, 0, 1}, 20)), "box");

    // Re-parented under a moved parent: the world pose changes with no change of its own.
    GameObject& holder = engine().CreateObject("holder");
    holder.transform().SetPosition({-20, 0, 0});
    box.transform().SetParent(&holder.transform(), /*worldPositionStays=*/false);
    box.transform().SetLocalPosition({0, 0, 5});
    EXPECT_EQ(NameOf(world().Raycast({-20, 0, 0}, {0, 0, 1}, 20)), "box");
    // A parent's scale rebuilds the shape: the box now spans z 18..22 around z = 20.
    holder.transform().SetLocalScale(Vec3(4));
    // From z = 40 the ray meets the far face at 22, hence 40 - 22 = 18. An unscaled box would end
    // at 5.5 and give 34.5.
    EXPECT_NEAR(world().Raycast({-20, 0, 40}, {0, 0, -1}, 40).distance, 18.0f, 1e-3f);
}

TEST_F(QueryTest, QueriesFollowAGrandparentMovedBetweenThem) {
    GameObject& base = engine().CreateObject("base");
    GameObject& arm = engine().CreateObject("arm", &base.transform());
    BoxCollider& box = Box("box", {0, 0, 0});
    box.transform().SetParent(&arm.transform(), /*worldPositionStays=*/false);
    box.transform().SetLocalPosition({0, 0, 5});
    // Each round moves only the grandparent, and queries twice; every other round the box is
    // switched off and on (or re-parented) between the move and the query.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const float x = 3.0f * static_cast<float>(round + 1);
        base.transform().SetPosition({x, 0, 0});
        // Rounds 0 and 3 only move the base, 1 and 4 switch the box off and on, 2 and 5 re-parent
        // it. Its local position is kept throughout, so it ends up at z = 5 in front of the ray.
        if (round % 3 == 1) {
            box.SetEnabled(false);
            EXPECT_FALSE(world().Raycast({x, 0, 0}, {0, 0, 1}, 20));
            box.SetEnabled(true);
        } else if (round % 3 == 2) {
            box.transform().SetParent(&base.transform(), /*worldPositionStays=*/false);
            box.transform().SetParent(&arm.transform(), /*worldPositionStays=*/false);
        }
        EXPECT_EQ(NameOf(world().Raycast({x, 0, 0}, {0, 0, 1}, 20)), "box");
        // Asked again with nothing changed, in case the first query left the pose marked as up to
        // date when it was not.
        EXPECT_EQ(NameOf(world().Raycast({x, 0, 0}, {0, 0, 1}, 20)), "box");
        EXPECT_FALSE(world().Raycast({x - 3, 0, 0}, {0, 0, 1}, 20)) << "the old place is empty";
        // A frame after rounds 0, 2 and 4 means that each kind of round is met once straight after
        // a frame and once without one.
        if (round % 2 == 0) {
            Frames(1);
        }
    }
}

TEST_F(QueryTest, DisabledOrInactiveCollidersAreNotHitAndComeBackWhenEnabled) {
    BoxCollider& box = Box("box", {0, 0, 5});
    box.SetEnabled(false);
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}));
    box.SetEnabled(true);
    EXPECT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}));
    box.gameObject().SetActive(false);
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}));
    box.gameObject().SetActive(true);
    // The box is active again here, so only the trigger rule can make the next ray miss.
    box.SetTrigger(true);
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}, 100, {kAllLayers, TriggerRule::Ignore}));
    engine().Destroy(box.gameObject());
    Frames(1);
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(world().colliderCount(), 0u);
}

TEST_F(QueryTest, HitsReadEmptyOnceTheirColliderIsDestroyed) {
    Box("box", {0, 0, 5});
    const RaycastHit hit = world().Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    engine().Destroy(hit.collider->gameObject());
    Frames(1);
    // The same hit object is read again without a new query: its collider reference notices the
    // destruction, so a kept hit does not dangle.
    EXPECT_FALSE(hit);
    EXPECT_EQ(hit.transform(), nullptr);
}

TEST_F(QueryTest, DebugLinesOutlineEveryCollider) {
    EXPECT_EQ(world().ColliderLines().size(), 0u);
    Box("box", {0, 0, 5}, Vec3(2));
    const DebugLines lines = world().ColliderLines();
    // More than twelve lines are allowed, such as diagonals across the faces, as long as their
    // ends lie at the corners checked below: x = -1 or 1 and z = 4 or 6.
    EXPECT_GE(lines.size(), 12u);  // a box has twelve edges
    EXPECT_EQ(lines.vertices.size(), 2 * lines.size());
    for (const Vec3& v : lines.vertices) {
        EXPECT_NEAR(std::abs(v.x), 1.0f, 1e-3f);
        EXPECT_NEAR(std::abs(v.z - 5), 1.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace rg::test
