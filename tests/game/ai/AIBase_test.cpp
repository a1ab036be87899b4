/*
 * Checks how a battle unit takes damage, dies and leaves the level, and how its first frame sets
 * its place, facing and hit points. A test makes a unit, sets its fields and then runs frames, so
 * hp or path points set before the first frame go through that set-up. Damage acts at once: after
 * Hurt, the unit, the registry and the lists kept by battle() can be read without running a frame.
 * Those lists carry over from unit to unit, so the loops clear them before each hit. Waits are
 * counted in frames, 60 to a second.
 */
#include "game/ai/AIBase.h"

#include <gtest/gtest.h>

#include "engine/bt/BehaviorTree.h"
#include "engine/math/Rotation.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "game/ai/VehicleBase.h"
#include "game/ai_support/AIFixture.h"

namespace rg::test {
namespace {

using game::AIBase;
using game::AICamp;
using game::HurtType;

// The wait far outlasts the few seconds a test runs, so the tree cannot finish by itself and seem
// to have been stopped by the unit's death.
constexpr const char* kIdleTree = R"({"kind": "tree", "root": {"type": "Wait", "seconds": 100}})";

class AIBaseTest : public AITest {
  protected:
    /// A hit through a new collider on a child of `unit` named `name`.
    RaycastHit HitThrough(AIBase& unit, const std::string& name) {
        // Hurt is given a collider and no part name, so the name of the object carrying the
        // collider is what tells a head from a body.
        GameObject& part = engine().CreateObject(name, &unit.transform());
        RaycastHit hit;
        hit.collider = Ref<Collider>(&part.AddComponent<SphereCollider>());
        return hit;
    }
};

// Each row deals exactly the 5 hit points the unit has, so every hit kills and only the reported
// type differs. Head replaces Bullet alone: a Fist through the head is still reported as Fist.
TEST_F(AIBaseTest, KillingHitReportsHeadOnlyForBulletsThroughTheHead) {
    struct Case {
        const char* collider;  // null: an empty hit
        HurtType type;
        HurtType reported;
    };
    const Case cases[] = {
        {"head", HurtType::Bullet, HurtType::Head},
        {"Head", HurtType::Bullet, HurtType::Bullet},  // exactly "head"
        {"body", HurtType::Bullet, HurtType::Bullet},
        {"head", HurtType::Fist, HurtType::Fist},
        {nullptr, HurtType::Bullet, HurtType::Bullet},
    };
    for (const Case& c : cases) {
        AIBase& unit = Unit<AIBase>(AICamp::Enemy);
        unit.hp = 5;
        // The raw pointer stays good after the temporary hit is gone, because the collider belongs
        // to the child object.
        Collider* collider = c.collider ? HitThrough(unit, c.collider).collider.get() : nullptr;
        battle().kills.clear();
        unit.Hurt(5, collider, Vec3(0), c.type);
        ASSERT_EQ(battle().kills.size(), 1u) << (c.collider ? c.collider : "empty hit");
        EXPECT_EQ(battle().kills[0], c.reported) << (c.collider ? c.collider : "empty hit");
    }
    // The plain contracts are bullets: through the head they report Head.
    AIBase& unit = Unit<AIBase>(AICamp::Enemy);
    unit.hp = 1;
    battle().kills.clear();
    // The interface's call takes no hurt type, so the Head report shows which type it fills in.
    static_cast<game::IHurt&>(unit).Hurt(1, HitThrough(unit, "head"));
    ASSERT_EQ(battle().kills.size(), 1u);
    EXPECT_EQ(battle().kills[0], HurtType::Head);
}

// With 5 hit points, 1 damage leaves the unit alive and 10 kills it. A hit leaves a single mark,
// so a kill through the head gives HeadKill alone, not Head followed by Kill.
TEST_F(AIBaseTest, EveryHitOnAnEnemyAsksForTheCrosshairMarkOfWhatItDid) {
    struct Case {
        const char* part;
        float damage;
        AICamp camp;
        std::vector<game::HitKind> marks;
    };
    const Case cases[] = {
        {"body", 1, AICamp::Enemy, {game::HitKind::Body}},
        {"head", 1, AICamp::Enemy, {game::HitKind::Head}},
        {"body", 10, AICamp::Enemy, {game::HitKind::Kill}},
        {"head", 10, AICamp::Enemy, {game::HitKind::HeadKill}},
        {"head", 1, AICamp::Friend, {}},  // a friend's hit marks nothing
    };
    for (const Case& c : cases) {
        AIBase& unit = Unit<AIBase>(c.camp);
        unit.hp = 5;
        battle().hits.clear();
        unit.Hurt(c.damage, HitThrough(unit, c.part).collider.get(), Vec3(0), HurtType::Bullet);
        EXPECT_EQ(battle().hits, c.marks) << c.part << " " << c.damage;
    }
    AIBase& dead = Unit<AIBase>(AICamp::Enemy);
    dead.hp = 1;
    dead.Hurt(1, RaycastHit{});
    // Drops the mark of the killing hit, so that anything found below comes from the hit on the
    // dead unit.
    battle().hits.clear();
    dead.Hurt(1, RaycastHit{});
    EXPECT_TRUE(battle().hits.empty()) << "a dead unit takes no hit, and marks none";
}

// From 3 hit points the hits leave 2, then 0. Reaching exactly zero is already death, and from
// then on neither Hurt nor ForceDie may change hp, raise onAIDie or add a kill.
TEST_F(AIBaseTest, HitLeavingZeroKillsOnceAndLaterHitsAreIgnored) {
    AIBase& unit = Unit<AIBase>(AICamp::Enemy);
    int deaths = 0;
    unit.onAIDie.Add(this, 1, [&] { ++deaths; });
    unit.hp = 3;
    unit.Hurt(1, RaycastHit{});
    EXPECT_FALSE(unit.isDie());
    unit.Hurt(2, RaycastHit{});
    EXPECT_TRUE(unit.isDie());
    EXPECT_EQ(unit.hp, 0.0f);
    unit.Hurt(5, RaycastHit{});
    unit.ForceDie(HurtType::Bomb);
    EXPECT_EQ(unit.hp, 0.0f) << "a dead unit takes no more damage";
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(battle().kills.size(), 1u);
    EXPECT_FALSE(registry().Contains(unit));
}

// The first frame moves the unit from its template position to within 2 units of the first path
// point on x and z, taking y exactly from the point. It then turns to the node on the level: the
// node's height of 5 is left out of the expected direction.
TEST_F(AIBaseTest, FirstFramePlacesUnitNearItsFirstPointFacingTheNode) {
    GameObject& node = engine().CreateObject("Node");
    node.transform().SetPosition({10, 5, 40});
    battle().nodeTransform = &node.transform();
    // Twenty units give the bounds twenty placements to hold for, where a single one could fall
    // inside them by luck.
    for (int i = 0; i < 20; ++i) {
        AIBase& unit = Unit<AIBase>(AICamp::Enemy, Vec3(-50));
        unit.aIMovePathData.pathPoints = {{0, Vec3(10, 1, 10), 4}, {1, Vec3(0, 0, 30), 0}};
        Frames(1);
        const Vec3 p = unit.transform().position();
        EXPECT_LE(std::abs(p.x - 10), 2.0f);
        EXPECT_LE(std::abs(p.z - 10), 2.0f);
        EXPECT_EQ(p.y, 1.0f);
        const Vec3 toNode = glm::normalize(Vec3(10 - p.x, 0, 40 - p.z));
        EXPECT_NEAR(glm::dot(unit.transform().forward(), toNode), 1.0f, 1e-4f);
    }
    // Without path points the template's pose stays.
    AIBase& still = Unit<AIBase>(AICamp::Enemy, Vec3(3, 0, 3));
    // A yaw of 90 turns forward from +z to +x, so a unit that was wrongly turned back or towards
    // the node would show in forward().x.
    still.transform().SetRotation(QuatFromEuler({0, 90, 0}));
    Frames(1);
    EXPECT_EQ(still.transform().position(), Vec3(3, 0, 3));
    EXPECT_NEAR(still.transform().forward().x, 1.0f, 1e-5f);
}

// Ten hit points gain one per level above 100000: 11 at 100001, 20 at 100010, 47 at 100037. The
// result is a whole number, so 10.9 at 100001 gives 11, while a friend keeps its 10.9. The row of
// 90 at 100003 expects 116, one less than 90 * 1.3 = 117, so it pins down the rounding as well.
TEST_F(AIBaseTest, HitPointsScaleWithTheLevelExceptForFriends) {
    struct Case {
        AICamp camp;
        float templateHp;
        int level;
        float hp;
    };
    const Case cases[] = {
        {AICamp::Enemy, 90, 100003, 116},       {AICamp::Enemy, 10, 100001, 11},
        {AICamp::Enemy, 10, 100037, 47},        {AICamp::Enemy, 10.9f, 100001, 11},
        {AICamp::None, 10, 100010, 20},         {AICamp::Friend, 10, 100037, 10},
        {AICamp::Friend, 10.9f, 100037, 10.9f},
    };
    for (const Case& c : cases) {
        battle().levelId = c.level;
        AIBase& unit = Unit<AIBase>(c.camp);
        unit.hp = c.templateHp;
        Frames(1);
        EXPECT_EQ(unit.hp, c.hp) << "level " << c.level << " template " << c.templateHp;
    }
}

TEST_F(AIBaseTest, DeadUnitStopsLeavesTheRegistryAndGoesFiveSecondsLater) {
    AIBase& unit = Unit<AIBase>(AICamp::Enemy);
    BehaviorTree& tree = GiveTree(unit, "Trees/Idle", kIdleTree);
    tree.EnableTree();
    Frames(1);
    unit.aiMove->isMove = true;
    // A handle is needed here, since it reads as null once the object is destroyed, while the unit
    // reference would dangle.
    const ObjectRef body(&unit.gameObject());
    unit.Hurt(100, RaycastHit{});
    EXPECT_FALSE(registry().Contains(unit));
    EXPECT_FALSE(unit.aiMove->isMove);
    EXPECT_FALSE(tree.treeEnabled());
    EXPECT_FALSE(tree.enabled());
    Frames(299);  // 4.98 s of game time
    EXPECT_TRUE(body.get()) << "the body stays for 5 s";
    // 301 frames after the hit make 5.02 s, just past the removal time.
    Frames(2);
    EXPECT_FALSE(body.get());
}

TEST_F(AIBaseTest, RemovalTimerSlowsWithTheTimeScaleAndEndsWithTheObject) {
    AIBase& unit = Unit<AIBase>(AICamp::Enemy);
    Frames(1);
    const ObjectRef body(&unit.gameObject());
    // At half speed 590 frames are 9.83 s of real time but 4.92 s of game time, and the 20 after
    // them bring game time to 5.08 s. A timer running on real time would have removed the body
    // long before.
    engine().SetTimeScale(0.5);
    unit.Hurt(100, RaycastHit{});
    Frames(590);  // 4.9 s of game time
    EXPECT_TRUE(body.get());
    Frames(20);
    EXPECT_FALSE(body.get());

    AIBase& early = Unit<AIBase>(AICamp::Enemy);
    Frames(1);
    early.Hurt(100, RaycastHit{});
    engine().Destroy(early.gameObject());
    Frames(1);
    // The count covers the whole engine, so it also relies on the first unit's timer having run
    // out above.
    EXPECT_EQ(engine().timers().count(), 0u) << "destruction disposes the removal timer";
}

// The fatal height lies between -14.9 and -15.1. Ten frames are spent below it and still only one
// kill may be recorded, so the check must not fire again on a dead unit.
TEST_F(AIBaseTest, FallingOutOfTheLevelKillsOnceAsABullet) {
    AIBase& unit = Unit<AIBase>(AICamp::Enemy, Vec3(0, -14.9f, 0));
    Frames(2);
    EXPECT_FALSE(unit.isDie());
    unit.transform().SetPosition({0, -15.1f, 0});
    Frames(10);
    EXPECT_TRUE(unit.isDie());
    ASSERT_EQ(battle().kills.size(), 1u);
    EXPECT_EQ(battle().kills[0], HurtType::Bullet);
}

TEST_F(AIBaseTest, VehicleDeathIsNotCountedButItsPassengersAre) {
    auto& car = Unit<game::VehicleBase>(AICamp::Enemy);
    auto& first = Unit<AIBase>(AICamp::Enemy);
    auto& second = Unit<AIBase>(AICamp::Enemy);
    auto& friendly = Unit<AIBase>(AICamp::Friend);
    for (AIBase* p : {&first, &second, &friendly}) {
        // The link is set from both sides: the passenger knows its vehicle, and the vehicle lists
        // its passengers.
        p->vehicle = Ref<game::VehicleBase>(&car);
        car.passengerList.emplace_back(p);
    }
    second.hp = 0;  // already dead aboard
    // Marked dead directly instead of through Hurt, so this death adds no kill of its own to the
    // count below.
    second.SetIsDie(true);
    Frames(1);
    // One point of damage is enough because of the Bomb type, and the same type is passed on to
    // the passengers, as the recorded kill shows.
    car.Hurt(1, nullptr, Vec3(0), HurtType::Bomb);
    EXPECT_TRUE(car.isDie()) << "a bomb is fatal to any vehicle";
    EXPECT_TRUE(first.isDie());
    EXPECT_TRUE(friendly.isDie());
    ASSERT_EQ(battle().kills.size(), 1u) << "only the live enemy passenger is counted";
    EXPECT_EQ(battle().kills[0], HurtType::Bomb);
}

}  // namespace
}  // namespace rg::test
