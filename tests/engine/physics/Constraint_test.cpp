/*
 * Checks that a joint leaves the physics world together with either body's exit being handled
 * cleanly by later steps, and that a body parented to another one is not moved twice.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace rg::test {
namespace {

class ConstraintTest : public PhysicsTest {
  protected:
    Rigidbody& Body(const char* name, Vec3 position, Transform* parent = nullptr) {
        GameObject& o = engine().CreateObject(name, parent);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>().SetSize(Vec3(0.5f));
        return o.AddComponent<Rigidbody>();
    }
};

TEST_F(ConstraintTest, BodyLeavingTheWorldTakesItsConstraintsOut) {
    Rigidbody& a = Body("A", {0, 5, 0});
    Rigidbody& b = Body("B", {0, 6, 0});
    Frames(1);
    // The pivots meet at 5 + 0.5 = 6 - 0.5 = 5.5, so the joint starts at rest and holds the
    // centres 1 m apart. The test owns it; the world must drop it before body B is freed, or the
    // next step would read a dead body.
    btPoint2PointConstraint joint(*a.body(), *b.body(), btVector3(0, 0.5f, 0),
                                  btVector3(0, -0.5f, 0));
    world().AddConstraint(joint);
    world().AddConstraint(joint);  // twice is once
    EXPECT_TRUE(world().HasConstraint(joint));
    Frames(10);
    EXPECT_NEAR(glm::distance(a.transform().position(), b.transform().position()), 1, 0.05f);

    engine().Destroy(b.gameObject());
    Frames(1);
    EXPECT_FALSE(world().HasConstraint(joint));
    world().RemoveConstraint(joint);  // no longer in: nothing happens
    Frames(5);
}

TEST_F(ConstraintTest, BodyBelowAMovingBodyFallsWithItsOwnMotion) {
    // Two free bodies, one the child of the other: each falls by gravity alone.
    Rigidbody& parent = Body("Parent", {0, 10, 0});
    Rigidbody& child = Body("Child", {3, 10, 0}, &parent.transform());
    Frames(30);
    const float parentDrop = 10 - parent.transform().position().y;
    const float childDrop = 10 - child.transform().position().y;
    // Half a second of fall is about 0.5 * 9.81 * 0.25 = 1.2 m. A child also carried by its
    // parent's transform would drop about twice that.
    EXPECT_GT(parentDrop, 1);
    EXPECT_NEAR(childDrop, parentDrop, 1e-3f);
}

}  // namespace
}  // namespace rg::test
