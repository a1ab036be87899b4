/*
 * Checks the walking soldier and its variants from first attack to removed body. Soldier builds a
 * unit with an animator and ragdoll; Attack then turns it, stops its movement and deals periodic
 * hits until StopAttack or the target's death. A fatal Hurt hands the body to the ragdoll, which
 * is pushed, frozen, sunk and at last removed with the unit. These steps run on game time, so the
 * tests step a counted number of frames, 60 to a second, and look just before and just after each
 * moment.
 */
#include "game/ai/AIHuman.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationControllerAsset.h"
#include "engine/anim/Ragdoll.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/AIRushMan.h"
#include "game/ai/Enemy_Big.h"
#include "game/ai/Enemy_Pa.h"
#include "game/ai/FuTouAI.h"
#include "game/ai_support/AIFixture.h"

namespace rg::test {
namespace {

using game::AIBase;
using game::AICamp;
using game::AIHuman;
using game::HurtType;

using Json = nlohmann::json;

// Records the death pushes instead of applying them.
class PushRecorder : public AIHuman {
  public:
    // One entry per call, so the size tells when the push came and that it came once.
    std::vector<Vec3> pushes;
    void RagdollDie(const Vec3& dir) override { pushes.push_back(dir); }
};

class AIHumanTest : public AITest {
  protected:
    void SetUp() override {
        // The base set-up goes first, because the physics world is asked for on its engine.
        AITest::SetUp();
        PhysicsWorld::Of(engine());
    }
    /// Give `unit` a body: a root rigid body and collider, a two-bone ragdoll and an animator
    /// with the states a soldier plays.
    template <typename T>
    T& Soldier(Vec3 at = Vec3(0, 1, 0)) {
        T& unit = Unit<T>(AICamp::Enemy, at);
        GameObject& o = unit.gameObject();
        o.AddComponent<BoxCollider>().SetSize({0.6f, 1.8f, 0.6f});
        // Kinematic, so gravity does not pull the living unit down while a test is counting
        // frames.
        o.AddComponent<Rigidbody>().SetKinematic(true);
        auto& anim = o.AddComponent<AnimationController>();
        Json states = Json::array();
        for (const char* s : {"Idle", "Run", "Attack", "StandUp", "Aim"}) {
            states.push_back({{"name", s}});
        }
        // The extra braces make "layers" an array holding one layer object; with one pair fewer it
        // would be that object itself.
        anim.SetController(
            AnimationControllerAsset::Parse({{"layers", {{{"states", states}}}}}, "Anim/Soldier"));
        GameObject& rig = engine().CreateObject("Ragdoll", &o.transform());
        GameObject& pelvis = engine().CreateObject("Pelvis", &rig.transform());
        pelvis.AddComponent<BoxCollider>().SetSize(Vec3(0.3f));
        pelvis.AddComponent<Rigidbody>();
        GameObject& chest = engine().CreateObject("Chest", &pelvis.transform());
        chest.transform().SetLocalPosition({0, 0.5f, 0});
        chest.AddComponent<BoxCollider>().SetSize(Vec3(0.3f));
        chest.AddComponent<Rigidbody>();
        // Added after the bones, so both bodies and their colliders already hang below it.
        rig.AddComponent<Ragdoll>();
        return unit;
    }
    std::string StateOf(AIBase& unit) { return unit.animator->currentState(); }
};

// With a period of 1 s the hits fall on frames 60, 120 and 180 after Attack. The change is 0 at
// frame 59, -1 at 60 and -3 at 180, and stays there for the 2 s after StopAttack.
TEST_F(AIHumanTest, AttackHitsOncePerPeriodStartingOnePeriodLater) {
    game::Limit& target = Defended({0, 0, 5});
    AIHuman& soldier = Soldier<AIHuman>();
    Frames(1);
    soldier.attackTimer = 1;
    soldier.damagePower = 1;
    soldier.aiMove->isMove = true;
    soldier.Attack(target.transform().position(), &target);
    EXPECT_EQ(StateOf(soldier), "Attack");
    EXPECT_FALSE(soldier.aiMove->isMove);
    // The unit stands at height 1 and the target on the ground 5 ahead. Facing it with a tilt
    // would give about 0.98, so the turn has to stay level.
    EXPECT_NEAR(soldier.transform().forward().z, 1.0f, 1e-5f);
    Frames(59);
    EXPECT_EQ(battle().playerHpChange, 0);
    Frames(1);
    EXPECT_EQ(battle().playerHpChange, -1);
    EXPECT_EQ(battle().attackers, std::vector<const Component*>{&soldier})
        << "a hit on the defended target is marked on the threat display";
    Frames(120);
    EXPECT_EQ(battle().playerHpChange, -3);
    EXPECT_EQ(battle().attackers.size(), 3u);
    soldier.StopAttack();
    EXPECT_EQ(StateOf(soldier), "Idle");
    Frames(120);
    EXPECT_EQ(battle().playerHpChange, -3);
}

// Standing up takes 1 s and the period is 0.5 s, so the first hit falls on frame 90: 60 frames up
// to the Attack state, 29 without a hit, and one more that deals it.
TEST_F(AIHumanTest, StandingUpUnitDealsItsFirstHitOneSecondPlusItsPeriodLater) {
    game::Limit& target = Defended({0, 0, 5});
    auto& pa = Soldier<game::Enemy_Pa>();
    Frames(1);
    pa.attackTimer = 0.5f;
    pa.Attack(target.transform().position(), &target);
    EXPECT_EQ(StateOf(pa), "StandUp");
    Frames(60);
    EXPECT_EQ(StateOf(pa), "Attack");
    Frames(29);  // 1.483 s
    EXPECT_EQ(battle().playerHpChange, 0);
    Frames(1);
    EXPECT_EQ(battle().playerHpChange, -1);
    pa.StopAttack();
    Frames(120);
    EXPECT_EQ(battle().playerHpChange, -1);
    // Stopping during the stand-up cancels the attack too.
    pa.Attack(target.transform().position(), &target);
    pa.StopAttack();
    // Three seconds is twice the 1.5 s a first hit would need, so an attack left pending would
    // show.
    Frames(180);
    EXPECT_EQ(battle().playerHpChange, -1);
}

TEST_F(AIHumanTest, KilledTargetEndsTheAttackAndSendsTheUnitToTheNextOpponent) {
    AIHuman& soldier = Soldier<AIHuman>();
    auto& victim = Unit<AIBase>(AICamp::Friend, Vec3(0, 0, 2));
    auto& next = Unit<AIBase>(AICamp::Friend, Vec3(0, 0, 9));
    Frames(1);
    victim.hp = 2;
    soldier.Attack(victim.transform().position(), &victim);
    // A little over 2 s, which has to cover the hits that take the victim's 2 hit points and the
    // change of target after them.
    Frames(125);
    EXPECT_TRUE(victim.isDie());
    EXPECT_EQ(StateOf(soldier), "Run");
    EXPECT_TRUE(soldier.aiMove->isMove);
    EXPECT_TRUE(soldier.aiMove->isMoveToTransform);
    // With the victim dead, the friend at z = 9 is the one opponent left. The unit follows the
    // object itself, not a fixed point.
    EXPECT_EQ(soldier.aiMove->target.get(), &next.gameObject());
}

TEST_F(AIHumanTest, DeathPushDependsOnTheKillAndComesTwoFramesLater) {
    struct Case {
        HurtType type;
        float force;
        float spread;
    };
    const Case cases[] = {
        {HurtType::Fist, AIHuman::kFistForce, 0.5f},
        {HurtType::Bullet, 30, 1},  // the gun in hand
        {HurtType::Head, 50, 1},    // the unit's own
        {HurtType::Bomb, 50, 1},
    };
    for (const Case& c : cases) {
        auto& unit = Soldier<PushRecorder>();
        Frames(1);
        // The damage is far above the unit's hit points, so one hit kills. The force is chosen
        // inside this call, but the push itself waits for the second frame.
        unit.Hurt(1000, nullptr, Vec3(0), c.type);
        EXPECT_EQ(unit.dieForce, c.force);
        Frames(1);
        EXPECT_TRUE(unit.pushes.empty());
        Frames(1);
        ASSERT_EQ(unit.pushes.size(), 1u);
        const Vec3 dir = unit.pushes[0];
        EXPECT_EQ(dir.y, 1.0f);
        EXPECT_LE(std::abs(dir.x), c.spread);
        EXPECT_LE(std::abs(dir.z), c.spread);
        EXPECT_EQ(unit.ragdoll->state(), RagdollState::Dead);
        EXPECT_EQ(unit.ragdoll->mappingWeight(), 1.0f);
        // This is the collider on the unit's root, which is switched off at death; the bones have
        // colliders of their own.
        EXPECT_FALSE(unit.gameObject().GetComponent<BoxCollider>()->enabled());
    }
}

// Frames are counted from the hit: 173 is 2.88 s and still Dead, 183 is 3.05 s and Frozen, 225 is
// 3.75 s and not yet sinking, 291 is 4.85 s and nearly down. The last look must come before the
// removal at 5 s, which takes the bones away.
TEST_F(AIHumanTest, BigEnemyFallsWithoutAPushAndBodiesFreezeAfterThreeSecondsThenSink) {
    struct Case {
        bool big;
        bool pushed;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        AIHuman& unit = c.big ? Soldier<game::Enemy_Big>() : Soldier<AIHuman>();
        Frames(1);
        unit.Hurt(1000, nullptr, Vec3(0), HurtType::Head);
        Frames(3);
        // Only sideways speed is compared. Both bodies fall, so vertical speed would not tell a
        // push from a plain drop.
        const Vec3 v = unit.ragdoll->firstMuscleBody()->velocity();
        EXPECT_EQ(glm::length(Vec3(v.x, 0, v.z)) > 1, c.pushed) << (c.big ? "big" : "soldier");
        Frames(170);  // 2.9 s after death
        EXPECT_EQ(unit.ragdoll->state(), RagdollState::Dead);
        Frames(10);
        EXPECT_EQ(unit.ragdoll->state(), RagdollState::Frozen);
        // Then it sinks into the ground, all the way by its removal at 5 s.
        Transform& bones = unit.ragdoll->transform();
        // Taken once the body is frozen, so any later change in height comes from the sinking and
        // not from physics.
        const float lying = bones.position().y;
        Frames(42);  // 3.8 s: not yet
        EXPECT_FLOAT_EQ(bones.position().y, lying);
        Frames(66);  // 4.9 s
        EXPECT_LT(bones.position().y, lying - 0.8f * AIHuman::kSinkDepth);
        // The small margin allows for rounding; the body must not go deeper than kSinkDepth.
        EXPECT_GE(bones.position().y, lying - AIHuman::kSinkDepth - 1e-4f);
    }
}

// Parts left as children would be destroyed with the body, so they have to be moved out before it
// goes at 5 s. The bomb goes under the level, while the hat ends up with no parent.
TEST_F(AIHumanTest, CarriedPartsStayInTheLevelAfterTheBodyIsRemoved) {
    auto& rush = Soldier<game::AIRushMan>();
    GameObject& bomb = engine().CreateObject("Bomb", &rush.transform());
    rush.boom = ObjectRef(&bomb);
    auto& axeMan = Unit<game::FuTouAI>(AICamp::Enemy, Vec3(4, 0, 0));
    GameObject& hat = engine().CreateObject("Hat", &axeMan.transform());
    GameObject& axe = engine().CreateObject("Axe", &axeMan.transform());
    hat.transform().SetLocalPosition({0, 2, 0});
    axeMan.maoZi = ObjectRef(&hat);
    axeMan.fuTou = ObjectRef(&axe);
    Frames(1);
    rush.Hurt(1000, RaycastHit{});
    axeMan.Hurt(1000, RaycastHit{});
    Frames(6 * 60);
    EXPECT_EQ(engine().FindAll<AIBase>().size(), 0u) << "both bodies are removed";
    // Finding the object by name first stops the test before the reference is used, should the
    // object be gone.
    ASSERT_NE(engine().Find("Bomb"), nullptr);
    EXPECT_EQ(bomb.transform().parent(), battle().level);
    ASSERT_NE(engine().Find("Hat"), nullptr);
    EXPECT_EQ(hat.transform().parent(), nullptr);
    // The body's (4, 0, 0) plus the local (0, 2, 0): the hat keeps its world position when it
    // leaves its parent.
    EXPECT_EQ(hat.transform().position(), Vec3(4, 2, 0));
    EXPECT_NE(engine().Find("Axe"), nullptr);
}

}  // namespace
}  // namespace rg::test
