/*
 * Checks Rigidbody by running whole engine frames against real collision geometry. Tests get a
 * body from the fixture's Body helper or attach one to a bare object, advance time with Frames or
 * with a single 0.02 s Frame, then read the result back through the transform, the velocities,
 * raycasts or the collider's attachedRigidbody. Frames runs at 60 per second, so 6 frames are 0.1
 * s. Changes made between frames, such as forces, moves and reparenting, are mostly judged after
 * the next frames have run, so the order of calls in each test matters.
 */
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PhysicsTestSupport.h"

namespace rg::test {
namespace {

class RigidbodyTest : public PhysicsTest {
  protected:
    // The collider comes first and the Rigidbody joins it on the same object, so the box gives the
    // body its shape. The returned reference belongs to the engine's object and must not be used
    // after the engine is torn down or restarted.
    Rigidbody& Body(const char* name, Vec3 position, float mass = 1) {
        BoxCollider& box = Box(name, position);
        auto& rb = box.gameObject().AddComponent<Rigidbody>();
        rb.SetMass(mass);
        return rb;
    }
};

TEST_F(RigidbodyTest, DynamicBodyFallsAndRestsOnTheFloorWithItsTransformFollowing) {
    Box("floor", {0, -0.5f, 0}, Vec3(20, 1, 20));
    Rigidbody& rb = Body("crate", {0, 3, 0});
    Frames(6);  // 0.1 s: free fall
    const float y = rb.transform().position().y;
    EXPECT_LT(y, 3.0f);
    // Reaching -0.5 within 0.1 s takes an average acceleration of more than 5 units per second
    // squared, so a slow drift would not pass.
    EXPECT_LT(rb.velocity().y, -0.5f);
    Frames(120);
    // The floor is 1 high and centred at -0.5, so its top is at 0 and a unit box rests with its
    // centre at 0.5.
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f) << "resting on the floor";
    EXPECT_NEAR(rb.velocity().y, 0.0f, 0.05f);
    // The body's collider follows it for queries.
    const RaycastHit hit = world().Raycast({0, 10, 0}, {0, -1, 0});
    EXPECT_EQ(hit.collider.get(), rb.gameObject().GetComponent<Collider>());
    // The ray comes down onto the crate's top face: centre 0.5 plus half a height of 0.5.
    EXPECT_NEAR(hit.point.y, 1.0f, 0.06f);
}

TEST_F(RigidbodyTest, ABodyAsleepOnTheFloorWakesAndMovesWhenStruckOrPushed) {
    Box("floor", {0, -0.5f, 0}, Vec3(20, 1, 20));
    Rigidbody& struck = Body("struck", {0, 0.5f, 0});
    Rigidbody& pushed = Body("pushed", {5, 0.5f, 0});
    Frames(300);  // 5 s: long past the time a resting body takes to fall asleep
    // Both bodies must really be asleep here, otherwise the checks below would pass without any
    // waking having happened.
    ASSERT_FALSE(struck.body()->isActive());
    ASSERT_FALSE(pushed.body()->isActive());
    const Vec3 restingAt = struck.transform().position();

    // The offset of 0.3 makes the heavy ball land off centre, so it tips or shoves the sleeper
    // instead of just pressing it down.
    Rigidbody& ball = Body("ball", {0.3f, 3, 0}, 20);  // lands on the struck one's edge
    pushed.SetVelocity({3, 0, 0});
    Frames(60);
    EXPECT_GT(glm::length(struck.transform().position() - restingAt), 0.05f) << "knocked aside";
    // One second at 3 units per second would cover 3 units without friction; 0.5 is enough to show
    // that the body woke and slid.
    EXPECT_GT(pushed.transform().position().x, 5.5f) << "slid off along the floor";
    EXPECT_LT(ball.transform().position().y, 2.0f);
}

TEST_F(RigidbodyTest, AHeapOfBodiesSettlesTheSameWhereverTheHeapPutsItsComponents) {
    // The same scene, built in the same order, twice: the second time with blocks of memory
    // taken between the bodies, so their components sit elsewhere and in another address order.
    const auto settle = [&](size_t padding) {
        Restart();
        // The world is fetched again because Restart comes before it and the scene must be built
        // in the current engine's world.
        world_ = &PhysicsWorld::Of(engine());
        // Holding the blocks until the lambda returns keeps their memory occupied while the later
        // bodies are allocated.
        std::vector<std::unique_ptr<char[]>> spacers;
        Box("floor", {0, -0.5f, 0}, Vec3(20, 1, 20));
        std::vector<Rigidbody*> heap;
        for (int i = 0; i < 12; ++i) {
            // Sizes shrink as the heap grows: with a padding of 4096 the first block takes 49152
            // bytes and the last 4096. With a padding of 0 the arrays are empty.
            spacers.push_back(std::make_unique<char[]>(padding * static_cast<size_t>(12 - i)));
            // x cycles through -0.3, 0 and 0.3 while the height rises by 1.1 for each unit box, so
            // the blocks start 0.1 apart and land unevenly, giving many contacts whose order could
            // matter.
            const float x = 0.3f * static_cast<float>(i % 3) - 0.3f;
            heap.push_back(&Body("block", {x, 1.0f + 1.1f * static_cast<float>(i), 0.1f * x}));
        }
        Frames(90);
        // Positions are copied out as values, since the next call restarts the engine that holds
        // these bodies.
        std::vector<Vec3> at;
        for (const Rigidbody* rb : heap) {
            at.push_back(rb->transform().position());
        }
        return at;
    };
    const std::vector<Vec3> first = settle(0);
    const std::vector<Vec3> second = settle(4096);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // The comparison is exact on purpose: a tolerance would hide small differences caused by
        // solving contacts in address order.
        EXPECT_EQ(first[i], second[i]) << "block " << i;
    }
}

TEST_F(RigidbodyTest, GravityOffAndKinematicBodiesStayPut) {
    Rigidbody& floating = Body("floating", {0, 5, 0});
    floating.SetUseGravity(false);
    Rigidbody& kinematic = Body("kinematic", {5, 5, 0});
    kinematic.SetKinematic(true);
    // A kinematic body must ignore forces, so even this large upward push may not lift it.
    kinematic.AddForce({0, 100, 0});
    Frames(30);
    EXPECT_NEAR(floating.transform().position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(kinematic.transform().position().y, 5.0f, 1e-4f);
}

TEST_F(RigidbodyTest, VelocityChangeIgnoresMassAndForceDoesNot) {
    struct Case {
        ForceMode mode;
        float mass;
        float expectedSpeed;  // after one 0.02 s step of 10 units along x
    };
    // Worked through for 10 units: Impulse divides by mass, 10 / 5 = 2; Force also multiplies by
    // the step, 10 * 0.02 / 5 = 0.04; Acceleration uses the step but not the mass, 10 * 0.02 =
    // 0.2.
    const Case cases[] = {
        {ForceMode::VelocityChange, 1, 10}, {ForceMode::VelocityChange, 5, 10},
        {ForceMode::Impulse, 5, 2},         {ForceMode::Force, 1, 0.2f},
        {ForceMode::Force, 5, 0.04f},       {ForceMode::Acceleration, 5, 0.2f},
    };
    for (const Case& c : cases) {
        // GoogleTest has already called SetUp and will call TearDown once more at the end, so
        // tearing down first and setting up second keeps the calls paired.
        TearDown();  // a fresh engine for each case
        SetUp();
        Rigidbody& rb = Body("body", {0, 0, 0}, c.mass);
        rb.SetUseGravity(false);
        Frames(1);
        rb.AddForce({10, 0, 0}, c.mode);
        engine().Frame(0.02);
        EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-3f)
            << "mode " << static_cast<int>(c.mode) << " mass " << c.mass;
    }
}

TEST_F(RigidbodyTest, RelativeTorqueTurnsAboutTheBodysOwnAxis) {
    Rigidbody& rb = Body("wheel", {0, 0, 0});
    rb.SetUseGravity(false);
    rb.transform().SetEulerAngles({0, 90, 0});  // local x is world -z
    Frames(1);
    rb.AddRelativeTorque({3, 0, 0}, ForceMode::VelocityChange);
    // Read before another frame runs, so a velocity change has to show at once.
    EXPECT_NEAR(rb.angularVelocity().z, -3.0f, 1e-3f);
    EXPECT_NEAR(rb.angularVelocity().x, 0.0f, 1e-3f);
    rb.AddRelativeTorque({0, 0, 5});  // a torque speeds it up over the steps
    Frames(3);
    // After the 90 degree turn local z points along world x, so the second torque shows up there.
    EXPECT_GT(std::abs(rb.angularVelocity().x), 0.1f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeTheirAxes) {
    Rigidbody& rb = Body("slider", {0, 10, 0});
    rb.SetConstraints(Freeze::PositionY | Freeze::PositionZ | Freeze::Rotation);
    Frames(1);
    rb.AddForce({4, 4, 4}, ForceMode::VelocityChange);
    rb.AddRelativeTorque({1, 2, 3}, ForceMode::VelocityChange);
    Frames(30);
    const Vec3 p = rb.transform().position();
    // 4 units per second for half a second is about 2 units, well past the limit.
    EXPECT_GT(p.x, 1.0f) << "x is free";
    EXPECT_NEAR(p.y, 10.0f, 1e-4f) << "gravity does not move a frozen y";
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    const Vec3 e = rb.transform().eulerAngles();
    for (int axis = 0; axis < 3; ++axis) {
        // Euler angles may wrap, so 359.9995 has to count as 0.0005 away from zero.
        EXPECT_NEAR(std::min(e[axis], 360 - e[axis]), 0.0f, 1e-3f) << "axis " << axis;
    }
}

TEST_F(RigidbodyTest, KinematicMovePushesADynamicBodyAndArrivesAtTheStep) {
    Rigidbody& pusher = Body("pusher", {0, 0, 0});
    pusher.SetKinematic(true);
    // Two unit boxes 1.2 apart leave a gap of 0.2, so the pusher makes contact only after a few
    // moves.
    Rigidbody& ball = Body("ball", {1.2f, 0, 0});
    ball.SetUseGravity(false);
    Frames(1);
    for (int i = 1; i <= 20; ++i) {
        // 0.1 per 0.02 s step is 5 units per second; the last target is 2.0, which puts the
        // pusher's leading face at 2.5.
        pusher.MovePosition({0.1f * static_cast<float>(i), 0, 0});
        engine().Frame(0.02);
    }
    EXPECT_NEAR(pusher.transform().position().x, 2.0f, 1e-4f);
    EXPECT_GT(ball.transform().position().x, 2.5f) << "the kinematic body pushed it";
    pusher.MoveRotation(Quat(glm::radians(Vec3(0, 90, 0))));
    engine().Frame(0.02);
    EXPECT_NEAR(pusher.transform().eulerAngles().y, 90.0f, 1e-2f);
}

TEST_F(RigidbodyTest, TeleportingADynamicBodyMovesIt) {
    Rigidbody& rb = Body("body", {0, 0, 0});
    rb.SetUseGravity(false);
    Frames(1);
    // The transform is written directly, not through MovePosition. The next frames must carry it
    // into the simulation and not overwrite it with the body's old position.
    rb.transform().SetPosition({7, 0, 0});
    Frames(2);
    EXPECT_NEAR(rb.transform().position().x, 7.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ChildCollidersMoveWithTheBodyAndNameThemselvesInHits) {
    GameObject& car = engine().CreateObject("car");
    car.transform().SetPosition({0, 5, 0});
    auto& rb = car.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    GameObject& door = engine().CreateObject("door", &car.transform());
    door.transform().SetLocalPosition({2, 0, 0});
    auto& doorBox = door.AddComponent<BoxCollider>();
    // The door has no Rigidbody of its own, so its collider attaches to the one on its parent,
    // before any frame has run.
    EXPECT_EQ(doorBox.attachedRigidbody(), &rb);
    Frames(1);
    rb.SetVelocity({0, 0, 10});
    Frames(6);  // 0.1 s
    EXPECT_NEAR(door.transform().position().z, 1.0f, 0.05f);
    // The door is now near (2, 5, 1), in the ray's path. The hit must name the door's collider
    // although the body sits on the car.
    const RaycastHit hit = world().Raycast({2, 5, 10}, {0, 0, -1});
    EXPECT_EQ(hit.collider.get(), &doorBox);
    rb.SetEnabled(false);
    // Disabling the body detaches its colliders at once; no frame is run in between.
    EXPECT_EQ(doorBox.attachedRigidbody(), nullptr);
}

TEST_F(RigidbodyTest, ColliderReparentedOntoOrOffABodyJoinsOrLeavesIt) {
    GameObject& car = engine().CreateObject("car");
    auto& rb = car.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    BoxCollider& crate = Box("crate", {0, 0, 3});
    Frames(1);
    ASSERT_EQ(crate.attachedRigidbody(), nullptr);

    crate.transform().SetParent(&car.transform());
    // Attachment is checked only after a frame has followed the change of parent, here and again
    // when the crate is released.
    Frames(1);
    EXPECT_EQ(crate.attachedRigidbody(), &rb);
    rb.SetVelocity({10, 0, 0});
    Frames(6);  // 0.1 s
    EXPECT_NEAR(crate.transform().position().x, 1.0f, 0.05f) << "it rides with the body";

    crate.transform().SetParent(nullptr);
    Frames(1);
    EXPECT_EQ(crate.attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace rg::test
