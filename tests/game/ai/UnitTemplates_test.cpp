// The unit, target and breakable templates of the game's own content: each builds, carries the
// parts the code relies on and behaves as a unit of its kind.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationControllerAsset.h"
#include "engine/anim/Ragdoll.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "game/ai/AIAttackController.h"
#include "game/ai/AIHuman.h"
#include "game/ai/AIPig.h"
#include "game/ai/AIRushMan.h"
#include "game/ai/AISniper.h"
#include "game/ai/BattleAIController.h"
#include "game/ai/Enemy_Big.h"
#include "game/ai/Enemy_Pa.h"
#include "game/ai/FuTouAI.h"
#include "game/ai/VehicleBase.h"
#include "game/ai/tasks/BehaviorCtrl.h"
#include "game/ai_support/AIFixture.h"
#include "game/contracts/AITypeName.h"
#include "game/scene/LoopingSound.h"
#include "game/world/ExplosionGoods.h"
#include "game/world/IgnoreBullet.h"
#include "game/world/Qiang.h"
#include "game/world/ResultCoin.h"
#include "game/world/ThrowableItem.h"

namespace rg::test {
namespace {

using game::AIBase;
using game::AIType;

// Runs the templates from the game's real content inside the recording battle of AITest. Units are
// made through the registry, so each test sees them as the game would spawn them, and reads their
// effect on the target from the test battle.
class UnitTemplatesTest : public AITest {
  protected:
    void SetUp() override {
        AITest::SetUp();
        // AITest has set up an empty temporary content root; this points the same resource service
        // at the real content before a template is loaded.
        resources().SetRoot(Resources::DefaultRoot());
        PhysicsWorld::Of(engine());
    }
    // Pass a negative value in `stoodUp` to have it filled with the game time at which the unit is
    // first seen in its "StandUp" state; it stays negative if that never happens. Null skips the
    // check.
    double FirstHitOnTheTarget(AIType type, double* stoodUp = nullptr);
    // Gathers the state names of all animation layers into one set, so a state counts as present
    // whichever layer holds it. The unit must have an animator with a controller, because neither
    // is checked here.
    std::set<std::string> StatesOf(const AIBase& unit) {
        std::set<std::string> names;
        for (const auto& layer : unit.animator->controller()->layers()) {
            for (const auto& state : layer.states) {
                names.insert(state.name);
            }
        }
        return names;
    }
};

TEST_F(UnitTemplatesTest, EveryFootUnitTemplateHasItsBodyParts) {
    struct Case {
        AIType type;
        game::AICamp camp;
        bool human;
    };
    // `human` tells whether the template's class must derive from AIHuman. The pig and FuTouAI do
    // not, so they are excused from the ragdoll checks at the end of the loop.
    const Case cases[] = {
        {AIType::AI, game::AICamp::Enemy, true},
        {AIType::AI_Big, game::AICamp::Enemy, true},
        {AIType::Enemy_Big, game::AICamp::Enemy, true},
        {AIType::Sniper, game::AICamp::Enemy, true},
        {AIType::RushMan, game::AICamp::Enemy, true},
        {AIType::Enemy_Pa, game::AICamp::Enemy, true},
        {AIType::Friend, game::AICamp::Friend, true},
        {AIType::AIPig, game::AICamp::Friend, false},
        {AIType::Enemy_Shell, game::AICamp::Enemy, true},
        {AIType::FuTouAI, game::AICamp::Enemy, false},
    };
    for (const Case& c : cases) {
        const std::string name(game::AITypeName(c.type));
        AIBase* unit = registry().CreateAI(c.type);
        ASSERT_NE(unit, nullptr) << name;
        // One frame lets the new unit's components start; the tree instance and the animator are
        // read only after that.
        Frames(1);
        EXPECT_EQ(unit->gameObject().layer(), 17) << name;
        EXPECT_EQ(unit->aiCamp, c.camp) << name;
        EXPECT_NE(unit->gameObject().GetComponent<Collider>(), nullptr)
            << name << ": root collider";
        int heads = 0;
        int hitColliders = 0;
        // Only colliders on layer 20 count as hit colliders. The root object is on layer 17, so
        // its own collider does not help to reach the minimum of two. Exactly one of them must be
        // called "head", because a second one or a different name would change which shots count
        // as head hits.
        for (Collider* collider : unit->gameObject().GetComponentsInChildren<Collider>()) {
            if (collider->gameObject().layer() == 20) {
                ++hitColliders;
                heads += collider->gameObject().name() == "head" ? 1 : 0;
            }
        }
        EXPECT_GE(hitColliders, 2) << name;
        EXPECT_EQ(heads, 1) << name;
        // This has to stop the test on failure, because StatesOf goes through the animator without
        // a check.
        ASSERT_TRUE(unit->animator.get()) << name;
        const auto states = StatesOf(*unit);
        for (const char* state : {"Idle", "Run", "Attack"}) {
            EXPECT_TRUE(states.count(state)) << name << " lacks " << state;
        }
        EXPECT_NE(unit->aiMove.get(), nullptr) << name;
        ASSERT_NE(unit->behaviorTree(), nullptr) << name;
        EXPECT_NE(unit->behaviorTree()->instance(), nullptr) << name << ": its tree loads";
        EXPECT_FALSE(unit->behaviorTree()->treeEnabled()) << name << " waits for the fight";
        // The cast gives null for a unit of another class. Comparing that with the table catches
        // both a human template that lost its class and a non-human one that gained it.
        auto* human = dynamic_cast<game::AIHuman*>(unit);
        EXPECT_EQ(human != nullptr, c.human) << name;
        if (human) {
            ASSERT_TRUE(human->ragdoll.get()) << name;
            EXPECT_GE(human->ragdoll->muscles().size(), 3u) << name;
        }
    }
}

TEST_F(UnitTemplatesTest, TemplatesCarryTheClassesAndStatesTheirKindNeeds) {
    // All six units are created before the single frame, so they start together. Their trees are
    // off, so they do not act on each other while their parts are read.
    AIBase* sniper = registry().CreateAI(AIType::Sniper);
    AIBase* soldier = registry().CreateAI(AIType::AI);
    AIBase* pa = registry().CreateAI(AIType::Enemy_Pa);
    AIBase* big = registry().CreateAI(AIType::Enemy_Big);
    AIBase* rush = registry().CreateAI(AIType::RushMan);
    AIBase* axe = registry().CreateAI(AIType::FuTouAI);
    Frames(1);
    auto* aiming = dynamic_cast<game::AISniper*>(sniper);
    ASSERT_NE(aiming, nullptr);
    ASSERT_NE(aiming->QiangKou.get(), nullptr);
    // The object must exist but be inactive in the template: the sniper's aim task switches it on,
    // and a template that left it active would show the line from the moment of spawning.
    EXPECT_FALSE(aiming->QiangKou->activeSelf()) << "the muzzle line shows only while aiming";
    EXPECT_NE(aiming->lineRenderer.get(), nullptr);
    EXPECT_NE(aiming->spine.get(), nullptr);
    EXPECT_NE(aiming->weapon.get(), nullptr);
    EXPECT_TRUE(StatesOf(*sniper).count("Aim"));
    EXPECT_TRUE(StatesOf(*soldier).count("InMoto")) << "the motorbike driver";
    EXPECT_NE(dynamic_cast<game::Enemy_Pa*>(pa), nullptr);
    EXPECT_TRUE(StatesOf(*pa).count("StandUp"));
    EXPECT_NE(dynamic_cast<game::Enemy_Big*>(big), nullptr);
    auto* bomber = dynamic_cast<game::AIRushMan*>(rush);
    ASSERT_NE(bomber, nullptr);
    ASSERT_NE(bomber->boom.get(), nullptr);
    EXPECT_NE(bomber->boom->GetComponent<game::ExplosionGoods>(), nullptr)
        << "the rusher's bomb is the explosive his tree sets off";
    // Layer 18 is one of the three layers in the bullet mask that the big soldier's test below
    // uses for its rays.
    EXPECT_EQ(bomber->boom->layer(), 18) << "shots and blasts can set the bomb off";
    auto* axeMan = dynamic_cast<game::FuTouAI*>(axe);
    ASSERT_NE(axeMan, nullptr);
    // Both pieces can be thrown later, but their colliders must be off while he wears or holds
    // them.
    for (const ObjectRef& gear : {axeMan->maoZi, axeMan->fuTou}) {
        ASSERT_NE(gear.get(), nullptr);
        EXPECT_NE(gear->GetComponent<game::ThrowableItem>(), nullptr) << gear->name();
        EXPECT_FALSE(gear->GetComponent<Collider>()->enabled()) << gear->name() << " is carried";
    }
}

TEST_F(UnitTemplatesTest, BigSoldierTakesShotsFromTheShinsUpAndHisHelmetStopsThem) {
    // Scaled 1.6, his hip bone starts 1.3 m up: without leg hit colliders a shot at his legs
    // passed through (the aim sees his root collider, the bullet finds nothing to hurt).
    AIBase* big = registry().CreateAI(AIType::Enemy_Big);
    Frames(1);
    // The mask takes layers 4, 18 and 20 and leaves out layer 17, where the unit's root collider
    // is. A ray that meets only the root collider therefore finds nothing, which is how a gap
    // between the hit colliders shows up.
    const uint32_t bulletLayers = (1u << 4) | (1u << 18) | (1u << 20);
    for (const float height : {0.5f, 1.1f, 1.55f, 2.2f}) {  // along his right leg and up
        SCOPED_TRACE(height);
        // Each ray starts 10 units in front of him and runs 20 units along z, so it ends 10 units
        // behind him. The x of 0.19 keeps it on one leg; a ray at x 0 could pass between both.
        const RaycastHit hit = PhysicsWorld::Of(engine()).Raycast(
            Vec3(0.19f, height, -10), Vec3(0, 0, 1), 20, QueryFilter{.layerMask = bulletLayers});
        ASSERT_TRUE(hit);
        // The collider may sit on any bone, so the owner is looked up through its parents.
        EXPECT_EQ(hit.collider->gameObject().GetComponentInParent<AIBase>(), big);
        // A collider marked IgnoreBullet would stop the shot without it counting against his body,
        // so none of the four heights may meet one.
        EXPECT_EQ(hit.collider->gameObject().GetComponent<game::IgnoreBullet>(), nullptr);
    }
    // The opposite case: straight down from 10 units up, the first thing met must carry the
    // IgnoreBullet mark.
    const RaycastHit top = PhysicsWorld::Of(engine()).Raycast(
        Vec3(0, 10, 0.05f), Vec3(0, -1, 0), 20, QueryFilter{.layerMask = bulletLayers});
    ASSERT_TRUE(top);
    EXPECT_NE(top.collider->gameObject().GetComponent<game::IgnoreBullet>(), nullptr)
        << "a shot from above meets his steel helmet first";
}

TEST_F(UnitTemplatesTest, PigsIdleAndSwitchToTheWinTree) {
    AIBase* pig = registry().CreateAI(AIType::AIPig);
    Frames(1);
    // The template leaves its tree off, and no fight is started here, so the test switches it on
    // by hand.
    pig->behaviorTree()->EnableTree();
    Frames(2);
    EXPECT_EQ(pig->animator->currentState(), "Idle");
    ASSERT_TRUE(pig->behaviorCtrl().SwitchBT(game::BehaviorName::FriendWin));
    // Half a second gives the new tree time to start and the animator time to change from "Idle"
    // to "Cheer".
    Frames(30);
    EXPECT_EQ(pig->animator->currentState(), "Cheer");
    EXPECT_TRUE(pig->behaviorCtrl().SwitchBT(game::BehaviorName::CloseEnemy));
}

/// A foot unit of `type` walks its path on a flat floor; the defended target appears a second
/// later (when the player arrives, after the node's units have spawned), 16 units further on.
/// Return the game time of the unit's first hit on the target, or -1.
double UnitTemplatesTest::FirstHitOnTheTarget(AIType type, double* stoodUp) {
    GameObject& floor = engine().CreateObject("Floor");
    floor.SetLayer(kGroundLayer);
    // The box is 1 high and centred at -0.5, so its top lies at height 0, where the path points
    // are.
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({60, 1, 60});
    // The navigation world is built from what the scene holds at this moment, so the floor must
    // already be there and the unit must come afterwards.
    NavWorld::Build(engine().scenes().activeScene());
    AIBase* unit = registry().CreateAI(type);
    unit->aIMovePathData.pathPoints = {{0, Vec3(0, 0, -12), 0}, {1, Vec3(0, 0, -4), 0}};
    Frames(1);
    registry().AIStart();
    // One second of walking without any target in the level. The unit has to pick up the target
    // when it appears, not only when it finds one at the start.
    Frames(60);
    GameObject& limit = Instantiate(*resources().LoadTemplate("Limit"));
    limit.transform().SetPosition({0, 0, 12});
    battle().defended = Ref<game::Limit>(limit.GetComponent<game::Limit>());
    EXPECT_EQ(limit.layer(), 19);
    // Runs for at most 20 s of game time and ends on the first frame in which the test battle
    // records a change of the player's hit points, which is what a hit on the defended target
    // causes.
    for (int i = 0; i < 60 * 20 && battle().playerHpChange == 0; ++i) {
        Frames(1);
        // The negative value doubles as "not seen yet", so later frames in the same state do not
        // overwrite the first time.
        if (stoodUp && *stoodUp < 0 && unit->animator->currentState() == "StandUp") {
            *stoodUp = engine().time().time;
        }
    }
    if (battle().playerHpChange == 0) {
        // A negative result stands for a timeout; the callers compare the result with 0 to tell it
        // from a real time.
        return -1;
    }
    EXPECT_EQ(unit->aiAttackController().attackTarget.get(), battle().defended.get());
    // The hit must come from close by. The path ends 16 units short of the target, so a unit that
    // struck from its last path point would fail here.
    EXPECT_LT(glm::distance(unit->transform().position(), limit.transform().position()), 3.5f);
    return engine().time().time;
}

TEST_F(UnitTemplatesTest, SoldierWalksItsPathToTheDefendedTargetAndAttacksIt) {
    EXPECT_GT(FirstHitOnTheTarget(AIType::AI), 0) << "the soldier never hit the target";
}

TEST_F(UnitTemplatesTest, CrawlerCrawlsToTheDefendedTargetStandsUpAndAttacksIt) {
    // Has to start below zero, or the helper would take the stand-up as already seen.
    double stoodUp = -1;
    const double hit = FirstHitOnTheTarget(AIType::Enemy_Pa, &stoodUp);
    ASSERT_GT(hit, 0) << "the crawler never hit the target";
    ASSERT_GE(stoodUp, 0) << "no stand-up before the attack";
    // Two and a half frames of tolerance, about 0.04 s, cover the frame steps in which both
    // moments are observed.
    EXPECT_NEAR(hit - stoodUp, 2.0, 2.5 / 60) << "the first hit comes 1 s + attackTimer later";
}

TEST_F(UnitTemplatesTest, EveryVehicleTemplateSeatsItsCrewAndWaitsForTheFight) {
    struct Case {
        AIType type;
        const char* component;
        std::vector<const char*> crew;  // passenger classes in seating order
        bool onMesh;                    // drives a navigation agent
    };
    const Case cases[] = {
        {AIType::Car, "CarBase", {"AIHuman", "AIHuman", "AIHuman", "AIHuman"}, true},
        {AIType::MotoBike, "MotoBike", {"AIHuman", "AISniper"}, true},
        {AIType::Helicopter, "Helicopter", {"AISniper"}, false},
        {AIType::Ballon, "Ballon", {"AISniper", "AISniper"}, false},
    };
    for (const Case& c : cases) {
        const std::string name(game::AITypeName(c.type));
        SCOPED_TRACE(name);
        auto* vehicle = dynamic_cast<game::VehicleBase*>(registry().CreateAI(c.type));
        ASSERT_NE(vehicle, nullptr);
        Frames(1);
        // The cast above accepts any vehicle; the type name pins down the concrete class.
        EXPECT_EQ(vehicle->typeName(), c.component);
        EXPECT_EQ(vehicle->gameObject().layer(), 17);
        EXPECT_EQ(vehicle->aiCamp, game::AICamp::Enemy);
        int hitColliders = 0;
        for (Collider* collider : vehicle->gameObject().GetComponentsInChildren<Collider>()) {
            // The search also reaches riders seated below the vehicle, and their colliders belong
            // to the nearest unit above them. Skipping those leaves the vehicle's own, all of
            // which must be on layer 20. Unlike a foot unit, a vehicle may thus have no collider
            // on its layer 17 root.
            if (collider->gameObject().GetComponentInParent<AIBase>() == vehicle) {
                EXPECT_EQ(collider->gameObject().layer(), 20) << collider->gameObject().name();
                ++hitColliders;
            }
        }
        EXPECT_GE(hitColliders, 1);
        auto* body = vehicle->gameObject().GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        // A kinematic body is moved by code and not by gravity or contacts, so the waiting vehicle
        // stays where it was put.
        EXPECT_TRUE(body->isKinematic());
        // Car and motorbike need an agent to drive on the navigation mesh; the two flying vehicles
        // must not have one, as it would tie them to the ground.
        EXPECT_EQ(vehicle->gameObject().GetComponent<NavAgent>() != nullptr, c.onMesh);
        if (c.type == AIType::Car) {
            auto* obstacle = vehicle->gameObject().GetComponent<NavObstacle>();
            ASSERT_NE(obstacle, nullptr);
            EXPECT_FALSE(obstacle->enabled()) << "it carves only once parked";
        }
        ASSERT_TRUE(vehicle->animator.get());
        ASSERT_NE(vehicle->behaviorTree(), nullptr);
        EXPECT_NE(vehicle->behaviorTree()->instance(), nullptr) << "its tree loads";
        EXPECT_FALSE(vehicle->behaviorTree()->treeEnabled());
        // Stops the test on a wrong count, because the loop below indexes the passenger list by
        // the expected crew.
        ASSERT_EQ(vehicle->passengerList.size(), c.crew.size());
        for (size_t i = 0; i < c.crew.size(); ++i) {
            EXPECT_EQ(vehicle->passengerList[i]->typeName(), c.crew[i]) << i;
        }
    }
}

TEST_F(UnitTemplatesTest, CarDrivesItsPathParksAndItsSquadAttacksTheTarget) {
    GameObject& floor = engine().CreateObject("Floor");
    floor.SetLayer(kGroundLayer);
    floor.transform().SetPosition({0, -0.5f, 0});
    // The floor is 80 long, from z -40 to 40, so that it holds the path's start at -30 as well as
    // the target at 12.
    floor.AddComponent<BoxCollider>().SetSize({60, 1, 80});
    NavWorld::Build(engine().scenes().activeScene());
    GameObject& limit = Instantiate(*resources().LoadTemplate("Limit"));
    limit.transform().SetPosition({0, 0, 12});
    battle().defended = Ref<game::Limit>(limit.GetComponent<game::Limit>());

    auto* car = dynamic_cast<game::VehicleBase*>(registry().CreateAI(AIType::Car));
    ASSERT_NE(car, nullptr);
    car->aIMovePathData.pathPoints = {{0, Vec3(0, 0, -30), 0}, {1, Vec3(0, 0, 2), 0}};
    Frames(1);
    // Copied before the drive, because the car's own list is empty once the squad has got out and
    // the riders are checked at the end.
    const std::vector<Ref<AIBase>> squad = car->passengerList;
    auto* engineLoop = car->gameObject().GetComponent<game::LoopingSound>();
    ASSERT_NE(engineLoop, nullptr);
    EXPECT_TRUE(engineLoop->enabled()) << "its engine runs";
    registry().AIStart();
    int frames = 0;
    // The car leaves the registry when it arrives, which ends the loop; 20 s is the limit for a
    // car that never gets there.
    for (; frames < 60 * 20 && registry().Contains(*car); ++frames) {
        Frames(1);
    }
    ASSERT_FALSE(registry().Contains(*car)) << "the car arrives";
    // More than 180 frames for 32 m means an average below about 10.7 m/s, so a car that jumped to
    // its goal would fail.
    EXPECT_GT(frames, 60 * 3) << "it drove 32 m";
    EXPECT_LT(car->transform().position().z, 3.5f);
    // A forward z above 0.9 puts the car within about 26 degrees of the direction of its path.
    EXPECT_GT(car->transform().forward().z, 0.9f) << "it turned to face the way it drove";
    EXPECT_EQ(car->animator->currentState(), "Idle") << "its wheels stop";
    EXPECT_FALSE(engineLoop->enabled()) << "and its engine";
    EXPECT_TRUE(car->passengerList.empty());
    // The obstacle gets one more frame after the arrival before it is expected to cut its shape
    // out of the navigation mesh.
    Frames(1);
    EXPECT_TRUE(car->gameObject().GetComponent<NavObstacle>()->isCarving());
    for (int i = 0; i < 60 * 15 && battle().playerHpChange == 0; ++i) {
        Frames(1);
    }
    EXPECT_LT(battle().playerHpChange, 0) << "the squad got out and hit the target";
    for (const Ref<AIBase>& rider : squad) {
        ASSERT_NE(rider.get(), nullptr);
        // The riders must have moved from the car to the common parent of all units, so that they
        // no longer depend on the car's object.
        EXPECT_EQ(rider->transform().parent(), battle().ai);
    }
}

TEST_F(UnitTemplatesTest, CarWreckJumpsRollsAndComesDownWhereItWas) {
    GameObject& floor = engine().CreateObject("Floor");
    floor.SetLayer(kGroundLayer);
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({60, 1, 60});
    NavWorld::Build(engine().scenes().activeScene());
    auto* car = dynamic_cast<game::VehicleBase*>(registry().CreateAI(AIType::Car));
    ASSERT_NE(car, nullptr);
    Frames(1);
    const std::vector<Ref<AIBase>> squad = car->passengerList;
    // A single point of Bomb damage with no collider and no direction is expected to wreck the
    // car. The jump seen below therefore comes from the car's own death, not from the strength of
    // the hit.
    car->Hurt(1, nullptr, Vec3(0), game::HurtType::Bomb);
    float highest = 0;
    float tilt = 0;  // degrees, the most it turned over
    // Height and tilt are sampled on each of the 240 frames, since the final pose alone would not
    // show that the car had jumped or rolled.
    for (int i = 0; i < 60 * 4; ++i) {
        Frames(1);
        highest = std::max(highest, car->transform().position().y);
        // Measured between the world's up and the car's: 0 is upright, 90 on its side, 180 on its
        // roof.
        tilt = std::max(tilt, AngleBetween(Vec3(0, 1, 0), car->transform().up()));
    }
    const Vec3 at = car->transform().position();
    EXPECT_GT(highest, 0.8f) << "it jumped";
    EXPECT_LT(highest, 4.0f);
    EXPECT_GT(tilt, 60.0f) << "it rolled over to one side";
    EXPECT_FALSE(car->gameObject().GetComponent<game::LoopingSound>()->enabled())
        << "a wreck's engine is silent";
    // It comes down and lies on the floor, at rest: on its wheels (origin on the floor), its side
    // or its roof (the origin then stands at most the car's own height, 1.9 m, above the floor).
    EXPECT_GT(at.y, -0.1f);
    EXPECT_LT(at.y, 1.9f);
    EXPECT_LT(at.y, highest) << "it came down from its jump";
    // After 4 s the wreck must have almost stopped; a car still sliding or bouncing would pass the
    // height checks by chance.
    EXPECT_LT(glm::length(car->gameObject().GetComponent<Rigidbody>()->velocity()), 0.5f);
    // Only the distance on the ground plane counts here, as the height has its own limits above.
    EXPECT_LT(std::hypot(at.x, at.z), 6.0f) << "where it was";
    for (const Ref<AIBase>& rider : squad) {
        ASSERT_NE(rider.get(), nullptr);
        EXPECT_TRUE(rider->isDie());
        // The floor reaches from height 0 down to -1, so a body below -1 has fallen through it.
        EXPECT_GT(rider->transform().position().y, -1.0f) << "the bodies stay in the level";
    }
}

TEST_F(UnitTemplatesTest, HelicopterFliesInAndHoversWithItsRotorTurning) {
    auto* heli = dynamic_cast<game::VehicleBase*>(registry().CreateAI(AIType::Helicopter));
    ASSERT_NE(heli, nullptr);
    heli->aIMovePathData.pathPoints = {{0, Vec3(0, 10, -30), 0}, {1, Vec3(0, 10, 0), 0}};
    Frames(1);
    registry().AIStart();
    // A helicopter leaves the registry as soon as the fight starts, whereas the car does so only
    // on arrival. Its sniper, still in the passenger list, fights on.
    EXPECT_FALSE(registry().Contains(*heli));
    // In 8 s it has 30 units to cover and must end within 2 of the goal, which takes an average of
    // at least 3.5 units a second.
    Frames(60 * 8);
    EXPECT_LT(glm::distance(heli->transform().position(), Vec3(0, 10, 0)), 2.0f);
    Transform* rotor = heli->transform().Find("Rotor");
    ASSERT_NE(rotor, nullptr);
    const Quat before = rotor->localRotation();
    // More than 10 degrees in five frames means at least 2 degrees a frame, or 120 degrees a
    // second. The few frames also show that the rotor still turns while the helicopter hovers.
    Frames(5);
    EXPECT_GT(AngleBetween(before, rotor->localRotation()), 10.0f);
    ASSERT_EQ(heli->passengerList.size(), 1u) << "its sniper fights from the air";
    auto* rotorLoop = heli->gameObject().GetComponent<game::LoopingSound>();
    ASSERT_NE(rotorLoop, nullptr);
    EXPECT_EQ(rotorLoop->clip, "rotor");
    EXPECT_TRUE(rotorLoop->enabled());
    EXPECT_TRUE(heli->passengerList[0]->behaviorTree()->treeEnabled());
}

TEST_F(UnitTemplatesTest, BalloonDriftsDownAndLetsItsSnipersFight) {
    auto* balloon = dynamic_cast<game::VehicleBase*>(registry().CreateAI(AIType::Ballon));
    ASSERT_NE(balloon, nullptr);
    balloon->aIMovePathData.pathPoints = {{0, Vec3(0, 12, -20), 0}, {1, Vec3(0, 0, 0), 0}};
    Frames(1);
    // Kept apart from the balloon's own list, so the snipers can be checked after the landing
    // whatever that list then holds.
    const std::vector<Ref<AIBase>> snipers = balloon->passengerList;
    registry().AIStart();
    // The path drops from height 12 to the ground; leaving the registry marks the landing, with 30
    // s as the limit.
    for (int i = 0; i < 60 * 30 && registry().Contains(*balloon); ++i) {
        Frames(1);
    }
    EXPECT_FALSE(registry().Contains(*balloon)) << "it landed";
    EXPECT_LT(balloon->transform().position().y, 1.3f);
    for (const Ref<AIBase>& sniper : snipers) {
        ASSERT_NE(sniper.get(), nullptr);
        EXPECT_TRUE(sniper->behaviorTree()->treeEnabled());
        // The balloon is gone from the registry but its snipers are not, so the units of this node
        // are not used up by the landing alone.
        EXPECT_TRUE(registry().Contains(*sniper.get())) << "the snipers hold the node";
    }
}

TEST_F(UnitTemplatesTest, WallCoinTargetAndCoinEffectBuild) {
    GameObject& wall = Instantiate(*resources().LoadTemplate("World/Wall"));
    auto* qiang = wall.GetComponent<game::Qiang>();
    ASSERT_NE(qiang, nullptr);
    EXPECT_EQ(wall.transform().childCount(), 13u);
    EXPECT_EQ(qiang->hp, 65.0f);
    EXPECT_NE(wall.GetComponent<NavObstacle>(), nullptr);
    // The bricks lie two levels below the wall: the root has 13 children, and the object checked
    // here is the first child of the first of them.
    EXPECT_EQ(wall.transform().GetChild(0).GetChild(0).gameObject().layer(), 18)
        << "bricks are damageable props";
    GameObject& target = Instantiate(*resources().LoadTemplate("World/CoinTarget"));
    auto* coin = target.GetComponent<game::ResultCoin>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(target.layer(), 18);
    // One point of damage with an empty ray hit must be enough to break the target and show its
    // broken version.
    coin->Hurt(1, RaycastHit{});
    EXPECT_TRUE(coin->BrokenObj->activeSelf());
    // These two templates are only loaded, not instantiated: the check is that the content is
    // present and can be read.
    EXPECT_NE(resources().LoadTemplate("GetCoin"), nullptr);
    EXPECT_NE(resources().LoadTemplate("AI/FlyCoin"), nullptr);
}

}  // namespace
}  // namespace rg::test
