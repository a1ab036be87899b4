/*
 * Drives a fist trap, a shootable moving mechanism and gear thrown from a dying unit through real
 * engine frames with a physics world. The fixture builds units and a trap linked to its trigger; a
 * test then sets things off through Hurt or OnTrigger and watches kills, positions and component
 * states. Objects are given a first frame before most of the actions, and several expectations
 * count frames exactly, so adding or moving a frame step changes what they mean.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimationController.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/ai/AINavmeshMove.h"
#include "game/ai_support/AIFixture.h"
#include "game/contracts/Point.h"
#include "game/world/JiGuan.h"
#include "game/world/ThrowableItem.h"
#include "game/world/TrapFist.h"
#include "game/world/TrapFistTrigger.h"

namespace rg::test {
namespace {

using game::AIBase;
using game::AICamp;

class TrapsTest : public AITest {
  protected:
    void SetUp() override {
        AITest::SetUp();
        // The returned world is not kept; the call is made for its effect on the engine, before a
        // test adds colliders.
        PhysicsWorld::Of(engine());
    }
    /// A unit whose root collider sits on the "AI" layer (on a child object when `onChild`).
    AIBase& Walker(Vec3 at, float hp = 10, bool onChild = false) {
        AIBase& unit = Unit<AIBase>(AICamp::Enemy, at);
        unit.hp = hp;
        // With onChild set, both the layer and the collider go to the child and the root gets
        // neither, the arrangement that the trap is expected to pass over.
        GameObject& holder =
            onChild ? engine().CreateObject("Body", &unit.transform()) : unit.gameObject();
        holder.SetLayer(17);
        holder.AddComponent<BoxCollider>().SetSize(Vec3(0.8f, 1.9f, 0.8f));
        return unit;
    }
    /// A fist trap at the origin punching along +z (its up), with a trigger beside it.
    game::TrapFistTrigger& Trap() {
        GameObject& fist = engine().CreateObject("Fist");
        // A quarter turn about x takes the object's up from +y to +z, which is the direction of
        // the punch.
        fist.transform().SetRotation(QuatFromEuler(Vec3(90, 0, 0)));
        auto& animator = fist.AddComponent<AnimationController>();
        // Starts switched off so that a test can see the moment the sprung trap switches it on.
        animator.SetEnabled(false);
        trap_ = &fist.AddComponent<game::TrapFist>();
        trap_->animator = Ref<AnimationController>(&animator);
        GameObject& trigger = engine().CreateObject("Trigger");
        trigger.SetLayer(18);
        // Eight to the side of the line and two up, away from the units a test puts in front of
        // the fist.
        trigger.transform().SetPosition(Vec3(-8, 2, 0));
        trigger.AddComponent<SphereCollider>();
        auto& t = trigger.AddComponent<game::TrapFistTrigger>();
        t.parent = Ref<game::TrapFist>(trap_);
        return t;
    }
    // Set by Trap() and null before that call; the component belongs to its game object, not to
    // the fixture.
    game::TrapFist* trap_ = nullptr;
};

// The cases mark the limits of the line: 3 aside at a distance of 120 is still hit, 9 aside is
// not, nor is anything behind. The unit with 40 hit points falls like those with 10, although the
// trigger itself is hit for 0.
TEST_F(TrapsTest, FistTrapKnocksOutEveryUnitInItsLineAndNoneBehindOrAside) {
    struct Case {
        const char* name;
        Vec3 at;
        float hp;
        bool onChild;
        bool knockedOut;
    };
    const Case cases[] = {
        {"in front, 40 hit points", {0, 0, 6}, 40, false, true},
        {"far down the line", {3, 0, 120}, 10, false, true},
        {"at the trap", {0, 0, 0}, 10, false, true},
        {"behind", {0, 0, -9}, 10, false, false},
        {"aside", {9, 0, 20}, 10, false, false},
        {"collider on a child only", {0, 0, 10}, 10, true, false},
    };
    std::vector<AIBase*> units;
    for (const Case& c : cases) {
        units.push_back(&Walker(c.at, c.hp, c.onChild));
    }
    game::TrapFistTrigger& trigger = Trap();
    Frames(1);
    trigger.Hurt(0, RaycastHit{});
    int knockedOut = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(units[i]->isDie(), cases[i].knockedOut);
        // The bool adds 0 or 1, so the sum is 3 here, and the kill list must hold exactly that
        // many Fist entries.
        knockedOut += cases[i].knockedOut;
    }
    EXPECT_EQ(battle().kills, std::vector<game::HurtType>(knockedOut, game::HurtType::Fist));
}

TEST_F(TrapsTest, TriggerSpringsTheTrapOnceHidesItselfAndTheFistMovesSixFramesLater) {
    AIBase& first = Walker(Vec3(0, 0, 5));
    game::TrapFistTrigger& trigger = Trap();
    Frames(1);
    trigger.Hurt(0, RaycastHit{});
    EXPECT_TRUE(trap_->isDie);
    EXPECT_TRUE(first.isDie());
    EXPECT_FALSE(trigger.gameObject().activeSelf());
    // The ray starts 5 in front of the trigger's place and runs 10 along +z, straight through it;
    // the mask lets in layer 18 alone. No frame passes between the hit and the ray, so the trigger
    // has to be out of the physics world at once.
    const RaycastHit again = PhysicsWorld::Of(engine()).Raycast(Vec3(-8, 2, -5), Vec3(0, 0, 1), 10,
                                                                QueryFilter{.layerMask = 1u << 18});
    EXPECT_FALSE(again) << "a second shot finds no trigger";

    // Placed in the line after the trap has sprung, so its survival shows that neither the trigger
    // nor a direct call springs the trap twice.
    AIBase& later = Walker(Vec3(0, 0, 8));
    Frames(1);
    trigger.Hurt(0, RaycastHit{});  // a stray second hit still springs nothing
    trap_->OnTrigger();
    EXPECT_FALSE(later.isDie());
    EXPECT_EQ(battle().kills.size(), 1u);

    // The frame stepped above counts too: 1 + 4 = 5 frames with the animator still off, and the
    // next one is the sixth.
    Frames(4);  // 5 frames since the knock-out
    EXPECT_FALSE(trap_->animator->enabled());
    Frames(1);
    EXPECT_TRUE(trap_->animator->enabled());
}

TEST_F(TrapsTest, DeadUnitInTheLineIsNotKilledAgain) {
    AIBase& dead = Walker(Vec3(0, 0, 5));
    Frames(1);
    // Killed by ordinary damage first, so one kill is already on the list before the trap is built
    // and must still be the only one after it springs.
    dead.Hurt(100, RaycastHit{});
    ASSERT_EQ(battle().kills.size(), 1u);
    game::TrapFistTrigger& trigger = Trap();
    trap_->OnTrigger();
    EXPECT_TRUE(trap_->isDie);
    EXPECT_EQ(battle().kills.size(), 1u);
    EXPECT_TRUE(trigger.gameObject().activeSelf()) << "springing by wiring leaves the trigger";
}

// The mechanism moves 0.2 per fixed step towards an end 1.1 away. After five steps it stands at
// 1.0, and since the remaining 0.1 is less than a step, the sixth one ends the travel instead of
// moving it.
TEST_F(TrapsTest, MechanismTravelsWhenShotStopsShortOfItsEndAndHaltsUnitsItMeets) {
    GameObject& end = engine().CreateObject("End");
    end.transform().SetPosition(Vec3(0, 0, 1.1f));
    auto& point = end.AddComponent<game::Point>();
    GameObject& box = engine().CreateObject("Container");
    box.SetLayer(18);
    box.AddComponent<Rigidbody>().SetKinematic(true);
    box.GetComponent<Rigidbody>()->SetUseGravity(false);
    box.AddComponent<BoxCollider>().SetTrigger(true);
    auto& mechanism = box.AddComponent<game::JiGuan>();
    mechanism.target = Ref<game::Point>(&point);
    // Two units on the mechanism's way: one on the "AI" layer, one whose collider is not.
    auto onTheWay = [this](int layer) -> NavAgent& {
        AIBase& u = Unit<AIBase, game::AINavmeshMove>(AICamp::Enemy, Vec3(0, 0, 1.8f));
        u.gameObject().SetLayer(layer);
        u.gameObject().AddComponent<BoxCollider>();
        return u.gameObject().AddComponent<NavAgent>();
    };
    NavAgent& agent = onTheWay(17);
    NavAgent& other = onTheWay(0);
    Frames(1);
    agent.SetEnabled(true);  // as their first movement order does
    other.SetEnabled(true);

    const double step = engine().time().fixedDeltaTime;
    // The distances below are worked out for this step length, so a different one ends the test
    // here instead of failing each position check.
    ASSERT_DOUBLE_EQ(step, 0.02);
    // Frames as long as the fixed step make one frame equal one physics step, which lets the loop
    // below check the position step by step.
    Frames(3, step);
    EXPECT_EQ(box.transform().position(), Vec3(0)) << "it rests until shot";
    EXPECT_TRUE(agent.enabled());
    mechanism.Hurt(0, RaycastHit{});
    EXPECT_TRUE(mechanism.isDie());
    float lastZ = 0;
    for (int i = 1; i <= 5; ++i) {
        Frames(1, step);
        lastZ = box.transform().position().z;
        EXPECT_NEAR(lastZ, 0.2f * static_cast<float>(i), 1e-4f) << "step " << i;
    }
    EXPECT_FALSE(mechanism.moveEnd) << "0.1 left is within one step, but that step is next";
    Frames(1, step);
    EXPECT_TRUE(mechanism.moveEnd);
    Frames(5, step);
    EXPECT_NEAR(box.transform().position().z, lastZ, 1e-4f) << "it stays short of the end";
    EXPECT_FALSE(agent.enabled()) << "the unit it ran into stopped following its path";
    EXPECT_TRUE(other.enabled()) << "only units on the \"AI\" layer are halted";
}

TEST_F(TrapsTest, ThrownGearFallsSpinsAndIsRemovedFourGameSecondsLater) {
    struct Case {
        double timeScale;
        double goneAfter;  // real seconds
    };
    // The gear lives for 4 seconds of game time, so at half speed it takes 4 / 0.5 = 8 real
    // seconds to vanish.
    const Case cases[] = {{1, 4}, {0.5, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        Restart();
        engine().SetTimeScale(c.timeScale);
        AIBase& carrier = Walker(Vec3(0, 5, 0));
        GameObject& hat = engine().CreateObject("Hat", &carrier.transform());
        // The local height of 2 on a carrier at height 5 puts the hat at 7, the value it must drop
        // below later.
        hat.transform().SetLocalPosition(Vec3(0, 2, 0));
        auto& body = hat.AddComponent<Rigidbody>();
        body.SetKinematic(true);
        auto& collider = hat.AddComponent<SphereCollider>();
        // While worn, the gear is kinematic and has no active collider; the throw has to reverse
        // both.
        collider.SetEnabled(false);
        hat.AddComponent<game::ThrowableItem>();
        // A checked reference, because the hat is destroyed during the test and the plain
        // reference must not be used after that.
        const ObjectRef gear(&hat);
        Frames(1);
        carrier.Hurt(100, RaycastHit{});  // the unit's death throws what it carries
        EXPECT_EQ(hat.transform().parent(), nullptr);
        EXPECT_FALSE(body.isKinematic());
        EXPECT_TRUE(collider.enabled());
        Frames(30);
        EXPECT_LT(hat.transform().position().y, 7) << "it falls";
        // The absolute value accepts a spin in either direction.
        EXPECT_GT(std::abs(body.angularVelocity().y), 0.5f) << "it spins about its own up";
        // At 60 frames a second, 4 seconds are 240 frames: the 30 already run plus 200 make 230,
        // just before removal, and 20 more make 250, just after. In the slow case the counts are
        // 470 and 490 around 480.
        Frames(static_cast<int>(c.goneAfter * 60) - 40);
        EXPECT_TRUE(gear.get()) << "still there just before";
        Frames(20);
        EXPECT_FALSE(gear.get()) << "removed";
    }
}

}  // namespace
}  // namespace rg::test
