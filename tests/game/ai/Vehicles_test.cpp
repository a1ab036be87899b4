// Vehicles and their passengers: seating, getting off, dying together, the bomb rule, and the
// vehicles that never hold a node.
#include <gtest/gtest.h>

#include "engine/anim/AnimationController.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/Ballon.h"
#include "game/ai/CarBase.h"
#include "game/ai/Helicopter.h"
#include "game/ai/MotoBike.h"
#include "game/ai_support/AIFixture.h"

namespace rg::test {
namespace {

using game::AIBase;
using game::AICamp;
using game::AIType;
using game::HurtType;

// A soldier as the vehicles seat it: a human with a one-bone ragdoll, an animator with the
// states the vehicles play, and an idle tree that waits until something enables it.
std::string HumanTemplate(const char* type) {
    // `type` becomes the class of the first component, so one body serves as both AIHuman and
    // AISniper. With 10 hit points, the hits of 100 in the tests below kill at once.
    return std::string(R"({"kind": "template", "name": "Human", "components": [
        {"type": ")") +
           type + R"(", "fields": {"hp": 10, "aiCamp": "Enemy"}},
        {"type": "Rigidbody", "fields": {"isKinematic": true}},
        {"type": "AIMoveBase"},
        {"type": "AnimationController", "fields": {"controller": "Anim/Soldier"}},
        {"type": "BehaviorTree", "fields": {"tree": "Trees/Idle", "startWhenEnabled": false}}],
      "children": [{"name": "Ragdoll", "components": [{"type": "Ragdoll"}], "children": [
        {"name": "Pelvis", "position": [0, 1, 0], "layer": 20, "components": [
          {"type": "BoxCollider", "fields": {"size": [0.4, 0.4, 0.4]}},
          {"type": "Rigidbody", "fields": {"isKinematic": true}}]}]}]})";
}

// A vehicle of component `type` with the seats `seats` (JSON children of the root) and a tree
// that drives nothing until it is enabled: `tree` names it.
std::string VehicleTemplate(const char* type, const std::string& extra, const std::string& seats,
                            const char* tree = "Trees/Idle") {
    // The pieces are pasted into JSON as they are. `extra` sits between two components, so unless
    // it is empty it must end with a comma; `seats` follows the body after a comma, so it must
    // hold at least one object.
    return std::string(R"({"kind": "template", "name": "Vehicle", "components": [
        {"type": ")") +
           type + R"(", "fields": {"hp": 1000, "aiCamp": "Enemy"}},
        {"type": "Rigidbody", "fields": {"mass": 500, "isKinematic": true}},
        {"type": "AIMoveBase"},)" +
           extra + R"(
        {"type": "BehaviorTree", "fields": {"tree": ")" +
           tree +
           R"(", "startWhenEnabled": false}}],
      "children": [{"name": "Body", "layer": 20, "components": [
          {"type": "BoxCollider", "fields": {"size": [2, 1, 4], "center": [0, 0.6, 0]}}]},
        )" +
           seats + "]}";
}

// Builds the "Pos" child whose own children are the seats, named Seat0, Seat1 and so on in the
// order given. An empty list still gives valid JSON, with no seats.
std::string SeatGroup(const std::vector<Vec3>& seats) {
    std::string children;
    for (size_t i = 0; i < seats.size(); ++i) {
        const Vec3& s = seats[i];
        // The comma goes before each seat but the first, so none trails at the end. to_string
        // writes -0.5 as -0.500000, which JSON accepts.
        children += (i ? ", " : "") + std::string(R"({"name": "Seat)") + std::to_string(i) +
                    R"(", "position": [)" + std::to_string(s.x) + ", " + std::to_string(s.y) +
                    ", " + std::to_string(s.z) + "]}";
    }
    return R"({"name": "Pos", "children": [)" + children + "]}";
}

// Works with small templates written by the tests themselves, so each vehicle has just the parts
// its test needs. SetUp writes the soldiers, their animator and two trees; a test adds its vehicle
// and calls Spawn, which goes through the battle's orders as a node of the game does.
class VehicleTest : public AITest {
  protected:
    void SetUp() override {
        AITest::SetUp();
        PhysicsWorld::Of(engine());
        // The wait outlasts every test here, so a unit with this tree does nothing of its own
        // accord.
        Write("Trees/Idle.json", R"({"kind": "tree", "root": {"type": "Wait", "seconds": 100}})");
        // The task is the root, so a vehicle with this tree unloads as soon as the tree is
        // enabled, without having to drive anywhere.
        Write("Trees/Arrive.json", R"({"kind": "tree", "root": {"task": "CarTakeDown"}})");
        Write("Anim/Soldier.json", R"({"kind": "animationController", "layers": [{"states": [
            {"name": "Idle"}, {"name": "InMoto"}, {"name": "Aim"}]}]})");
        // Both must exist before a vehicle spawns, as its seats are filled with these soldiers.
        Write("AI/AI.json", HumanTemplate("AIHuman"));
        Write("AI/Sniper.json", HumanTemplate("AISniper"));
    }

    // Spawn one vehicle of `type` from a spawner at `at`, facing along +x, and run its first
    // frame.
    template <typename V>
    V& Spawn(AIType type, Vec3 at = Vec3(0)) {
        // One order for one unit. Its only path point is `at`, so the vehicle appears there and
        // has nowhere to go.
        game::AISpawnOrder order;
        order.aiCount = 1;
        order.aiType = type;
        order.aiMovePathData.pathPoints = {{0, at, 0}};
        battle().orders = {order};
        GameObject& node = engine().CreateObject("Node");
        // The node lies 10 units along +x from the spawn point, which is what makes the vehicle
        // face +x.
        node.transform().SetPosition(at + Vec3(10, 0, 0));
        battle().nodeTransform = &node.transform();
        // Reads the orders and the node set above, so both have to be in place first.
        registry().InitBattle();
        Frames(2);
        // Passengers are registered too, so the cast picks out the vehicle. With V = VehicleBase
        // it matches any vehicle, so an older one must be cleared away before the call.
        for (const Ref<AIBase>& ref : registry().list) {
            if (auto* v = dynamic_cast<V*>(ref.get())) {
                return *v;
            }
        }
        // A reference has to be returned, and gtest's ASSERT macros work only in functions
        // returning void, so a failed spawn throws.
        throw std::runtime_error("no vehicle was spawned");
    }

    // A snapshot of plain pointers: it stays complete when the vehicle empties or shortens its
    // list, but it does not keep the passengers alive.
    std::vector<AIBase*> Passengers(const game::VehicleBase& v) {
        std::vector<AIBase*> out;
        for (const Ref<AIBase>& p : v.passengerList) {
            out.push_back(p.get());
        }
        return out;
    }
    static bool TreeOn(AIBase& unit) { return unit.behaviorTree()->treeEnabled(); }
};

TEST_F(VehicleTest, CarSeatsOnePassengerPerSeatWhoStepOutToTheirSideWhenItArrives) {
    const std::vector<Vec3> seats = {
        {-0.5f, -0.3f, 0.4f}, {0.5f, -0.3f, 0.4f}, {-0.5f, -0.3f, -0.8f}, {0.5f, -0.3f, -0.8f}};
    Write("AI/Car.json",
          VehicleTemplate("CarBase",
                          R"({"type": "NavAgent"}, {"type": "NavObstacle", "enabled": false},)",
                          SeatGroup(seats), "Trees/Arrive"));
    // Spawned at y = 2, so the height checks further down can tell the car's ground from the
    // world's zero.
    auto& car = Spawn<game::CarBase>(AIType::Car, {5, 2, 0});
    ASSERT_NEAR(car.transform().forward().x, 1, 1e-4f) << "the car faces its node";
    const std::vector<AIBase*> riders = Passengers(car);
    ASSERT_EQ(riders.size(), 4u);
    std::vector<Vec3> seatedAt;
    for (size_t i = 0; i < riders.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(registry().Contains(*riders[i]));
        EXPECT_TRUE(riders[i]->isPassenger);
        EXPECT_EQ(riders[i]->vehicle.get(), &car);
        EXPECT_EQ(riders[i]->transform().parent()->gameObject().name(), "Seat" + std::to_string(i));
        EXPECT_FALSE(TreeOn(*riders[i])) << "a car passenger waits until it gets off";
        // World positions while still seated; the places where the riders get off are worked out
        // from these.
        seatedAt.push_back(riders[i]->transform().position());
    }
    registry().AIStart();
    EXPECT_FALSE(TreeOn(*riders[0])) << "the fight's start leaves passengers' trees alone";

    Frames(2);  // the car's tree runs CarTakeDown at once
    EXPECT_FALSE(registry().Contains(car)) << "a parked car never holds a node";
    EXPECT_FALSE(car.gameObject().GetComponent<NavAgent>()->enabled());
    EXPECT_TRUE(car.gameObject().GetComponent<NavObstacle>()->enabled());
    EXPECT_TRUE(car.passengerList.empty());
    // Taken from the car itself, so the expected places hold whichever way it faces.
    const Vec3 right = car.transform().right();
    for (size_t i = 0; i < riders.size(); ++i) {
        SCOPED_TRACE(i);
        // The sign of the seat's x picks the side. The front seats at -0.5 and 0.5 end up at -2.5
        // and 2.5 along the car's right axis, so the two who sat 1 apart now stand 5 apart.
        const float side = seats[i].x < 0 ? -1.0f : 1.0f;
        const Vec3 expected = seatedAt[i] + side * 2.0f * right;
        EXPECT_NEAR(riders[i]->transform().position().x, expected.x, 1e-4f);
        EXPECT_NEAR(riders[i]->transform().position().z, expected.z, 1e-4f);
        // The seats hang 0.3 below the car's origin, so a rider who kept his seated height would
        // be at 1.7 and fail.
        EXPECT_NEAR(riders[i]->transform().position().y, 2, 1e-4f) << "on the car's ground";
        EXPECT_EQ(riders[i]->transform().parent(), battle().ai);
        EXPECT_EQ(riders[i]->vehicle.get(), nullptr);
        EXPECT_TRUE(TreeOn(*riders[i]));
    }

    // Once off, they are untouched by the car's later death.
    car.Hurt(1, nullptr, Vec3(0), HurtType::Bomb);
    EXPECT_TRUE(car.isDie());
    for (AIBase* rider : riders) {
        EXPECT_FALSE(rider->isDie());
    }
    // The riders live and a car is not counted as a kill, so nothing is recorded.
    EXPECT_TRUE(battle().kills.empty());
}

TEST_F(VehicleTest, DestroyedCarKillsEveryoneAboardEachCountedButNotTheCar) {
    Write("AI/Car.json",
          VehicleTemplate("CarBase", "", SeatGroup({{-0.5f, 0, 0}, {0.5f, 0, 0}, {0, 0, -1}})));
    auto& car = Spawn<game::CarBase>(AIType::Car);
    const std::vector<AIBase*> riders = Passengers(car);
    ASSERT_EQ(riders.size(), 3u);
    // Lowered so that the shot takes exactly what is left: reaching zero is already death.
    car.hp = 12;
    car.Hurt(12, nullptr, Vec3(0), HurtType::Bullet);
    ASSERT_TRUE(car.isDie());
    for (AIBase* rider : riders) {
        EXPECT_TRUE(rider->isDie());
        EXPECT_FALSE(registry().Contains(*rider));
    }
    // The list is compared as a whole, so a fourth entry for the car would fail as well.
    EXPECT_EQ(battle().kills, std::vector<HurtType>(3, HurtType::Bullet))
        << "three passengers with the car's hurt type; the car itself is not counted";
    // The vehicle and all its riders are gone from the node at the same moment, yet the win is
    // counted once.
    EXPECT_EQ(battle().wins, 1) << "the last of them clears the node";
    // The wreck turns dynamic and is thrown up.
    auto* body = car.gameObject().GetComponent<Rigidbody>();
    EXPECT_FALSE(body->isKinematic());
    // Read right after Hurt with no frame run, so gravity has not yet slowed the throw.
    EXPECT_NEAR(body->velocity().y, 5, 1e-3f);
    // The sum of the absolute values ignores which way it rolls. The car faces +x here, so its
    // forward axis lies along a world axis and the sum equals the full roll speed.
    EXPECT_NEAR(std::abs(body->angularVelocity().x) + std::abs(body->angularVelocity().z),
                game::VehicleBase::kMaxWreckRoll, 1e-3f)
        << "it rolls about its forward axis, as fast as a wreck may";
}

TEST_F(VehicleTest, BombDestroysAnyVehicleWhateverItsHitPointsABulletOnlyLowersThem) {
    const std::string seats = SeatGroup({{0, 0, 0}});
    Write("AI/Car.json", VehicleTemplate("CarBase", "", seats));
    Write("AI/Ballon.json", VehicleTemplate("Ballon", "", seats));
    // The helicopter and the motorbike are given bare mounts, "Pos" or "Pos1" and "Pos2", instead
    // of a group of numbered seats.
    Write("AI/Helicopter.json", VehicleTemplate("Helicopter", "", R"({"name": "Pos"})"));
    Write("AI/MotoBike.json",
          VehicleTemplate("MotoBike", "", R"({"name": "Pos1"}, {"name": "Pos2"})"));
    for (AIType type : {AIType::Car, AIType::Ballon, AIType::Helicopter, AIType::MotoBike}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Spawn below looks for any VehicleBase, so without this it could return the vehicle of
        // the round before.
        registry().ClearAI();
        auto& vehicle = Spawn<game::VehicleBase>(type);
        const float full = vehicle.hp;
        vehicle.Hurt(10, nullptr, Vec3(0), HurtType::Bullet);
        EXPECT_FALSE(vehicle.isDie());
        // The bullet takes 1000 down to 990. The bomb then does just 1 point and still destroys
        // it, so the kind of damage decides, not the amount.
        EXPECT_FLOAT_EQ(vehicle.hp, full - 10);
        vehicle.Hurt(1, nullptr, Vec3(0), HurtType::Bomb);
        EXPECT_TRUE(vehicle.isDie());
        EXPECT_FALSE(vehicle.gameObject().GetComponent<Rigidbody>()->isKinematic())
            << "the wreck comes down";
        for (AIBase* rider : Passengers(vehicle)) {
            EXPECT_TRUE(rider->isDie());
        }
    }
}

TEST_F(VehicleTest, BikeDriverShotOffWrecksTheBikeAndItsSniper) {
    // This bike gets a navigation agent, so the test can see that the wreck switches it off.
    Write("AI/MotoBike.json", VehicleTemplate("MotoBike", R"({"type": "NavAgent"},)",
                                              R"({"name": "Pos1"}, {"name": "Pos2"})"));
    auto& bike = Spawn<game::MotoBike>(AIType::MotoBike);
    AIBase* driver = bike.ai.get();
    AIBase* sniper = bike.sniper.get();
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(sniper, nullptr);
    EXPECT_EQ(driver->typeName(), "AIHuman");
    EXPECT_EQ(sniper->typeName(), "AISniper");
    EXPECT_EQ(driver->animator->currentState(), "InMoto");
    // The driver comes first in the list, the sniper second.
    EXPECT_EQ(Passengers(bike), (std::vector<AIBase*>{driver, sniper}));

    registry().AIStart();
    EXPECT_TRUE(TreeOn(*sniper)) << "the sniper fights from the moving bike";
    EXPECT_FALSE(TreeOn(*driver)) << "the driver keeps riding";

    // Only the driver is shot. His death wrecks the bike, and the wreck kills the sniper, all
    // within this call.
    driver->Hurt(100, nullptr, Vec3(0), HurtType::Head);
    EXPECT_TRUE(bike.isDie());
    EXPECT_TRUE(sniper->isDie());
    // The driver counts with the hit that killed him and the sniper with Bomb, from the wreck. Two
    // entries also show that the bike itself is not counted.
    EXPECT_EQ(battle().kills, (std::vector<HurtType>{HurtType::Head, HurtType::Bomb}));
    EXPECT_FALSE(bike.gameObject().GetComponent<NavAgent>()->enabled());
    EXPECT_FALSE(bike.gameObject().GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(VehicleTest, BikeWhoseSniperAloneIsShotKeepsRunning) {
    Write("AI/MotoBike.json",
          VehicleTemplate("MotoBike", "", R"({"name": "Pos1"}, {"name": "Pos2"})"));
    auto& bike = Spawn<game::MotoBike>(AIType::MotoBike);
    AIBase* sniper = bike.sniper.get();
    ASSERT_NE(sniper, nullptr);
    sniper->Hurt(100, nullptr, Vec3(0), HurtType::Bullet);
    EXPECT_TRUE(sniper->isDie());
    EXPECT_FALSE(bike.isDie());
    EXPECT_FALSE(bike.ai->isDie());
    // The dead sniper leaves the list, so only the driver remains aboard.
    EXPECT_EQ(Passengers(bike), std::vector<AIBase*>{bike.ai.get()}) << "the dead sniper fell off";
    EXPECT_TRUE(registry().Contains(bike));
}

TEST_F(VehicleTest, HelicopterNeverHoldsTheNodeOnlyItsSniperDoes) {
    Write("AI/Helicopter.json", VehicleTemplate("Helicopter", "", R"({"name": "Pos"})"));
    auto& heli = Spawn<game::Helicopter>(AIType::Helicopter);
    AIBase* sniper = heli.sniper.get();
    ASSERT_NE(sniper, nullptr);
    EXPECT_EQ(sniper->transform().parent()->gameObject().name(), "Pos");
    // Starting the fight takes the helicopter out of the registry but enables its tree, so it
    // keeps flying without being something the player has to destroy.
    registry().AIStart();
    EXPECT_FALSE(registry().Contains(heli));
    EXPECT_EQ(battle().wins, 0) << "its sniper still holds the node";
    EXPECT_TRUE(TreeOn(*sniper));
    EXPECT_TRUE(TreeOn(heli)) << "it flies on";
    sniper->Hurt(100, nullptr, Vec3(0), HurtType::Bullet);
    // The sniper was the last unit in the registry, so his death wins the node while the
    // helicopter is still in the air.
    EXPECT_EQ(battle().wins, 1);
    EXPECT_FALSE(heli.isDie());
}

TEST_F(VehicleTest, BalloonSnipersWaitInTheBasketUntilItLands) {
    Write("AI/Ballon.json",
          VehicleTemplate("Ballon", "", SeatGroup({{-0.4f, 0, 0}, {0.4f, 0, 0}}), "Trees/Arrive"));
    // Placed 6 units up with a tree that lands at once, so a sniper put down on the ground would
    // show in his height.
    auto& balloon = Spawn<game::Ballon>(AIType::Ballon, {0, 6, 0});
    const std::vector<AIBase*> riders = Passengers(balloon);
    ASSERT_EQ(riders.size(), 2u);
    EXPECT_EQ(riders[0]->typeName(), "AISniper");
    registry().AIStart();
    Frames(2);  // the balloon's tree lands it at once
    EXPECT_FALSE(registry().Contains(balloon));
    for (AIBase* rider : riders) {
        EXPECT_TRUE(TreeOn(*rider));
        EXPECT_EQ(rider->transform().parent(), battle().ai);
        // Unlike a car's riders, they keep the height of their seats, here 0 above the balloon's
        // origin, although they now hang from the battle's parent.
        EXPECT_NEAR(rider->transform().position().y, 6, 1e-4f) << "they fight from the basket";
    }
}

TEST_F(VehicleTest, SpawnedPathRunsFromTheOriginToThePlayer) {
    // No seats, so no riders: the path needs only the car.
    Write("AI/Car.json", VehicleTemplate("CarBase", "", SeatGroup({})));
    auto& car = Spawn<game::CarBase>(AIType::Car);
    // Set after the car has spawned, so the path has to take the player's position at the time of
    // the call.
    battle().player = Vec3(3, 4, 5);
    const game::GameData::AIMovePathData path = car.SpanwnAIMovePathData();
    // Two points numbered 0 and 1. The last value is 0 for the start and 3 for the end at the
    // player, and the comparison covers it too.
    const std::vector<game::GameData::PathPoint> expected = {{0, Vec3(0), 0},
                                                             {1, Vec3(3, 4, 5), 3}};
    EXPECT_EQ(path.pathPoints, expected);
}

}  // namespace
}  // namespace rg::test
