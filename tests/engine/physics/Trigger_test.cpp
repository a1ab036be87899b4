/*
 * Checks when OnTriggerEnter is raised and who receives it. Small components attached to the
 * objects either log the names of what entered or act on the other collider from inside the hook.
 * Tests place boxes, some of them triggers, move, enable or disable them, run frames, and compare
 * the logs. The logs only grow, so a second entry appears as a repeated name and staying inside
 * adds nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestSupport.h"

namespace rg::test {
namespace {

/// Records who entered its object's triggers.
class EnterLog : public Component {
  public:
    std::vector<std::string> entered;

  protected:
    // The name is stored as a string of its own, so the log stays readable after the other object
    // is destroyed.
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.gameObject().name()); }
};

using TriggerTest = PhysicsTest;

TEST_F(TriggerTest, EnterFiresOnBothSidesOncePerEntry) {
    BoxCollider& zone = Box("zone", {0, 0, 0}, Vec3(2), 0, /*trigger=*/true);
    auto& zoneLog = zone.gameObject().AddComponent<EnterLog>();
    BoxCollider& walker = Box("walker", {5, 0, 0});
    auto& walkerLog = walker.gameObject().AddComponent<EnterLog>();

    // The zone reaches from -1 to 1 and the walker is half a unit to each side, so they overlap
    // while x is within 1.5 of the centre: 3 is outside, 1 is inside.
    const float path[] = {5, 3, 1, 0, -0.5f, 0, 5, 0.5f, 0};  // in, stay, out, in again
    std::vector<size_t> counts;
    for (float x : path) {
        walker.transform().SetPosition({x, 0, 0});
        // One physics step per position, so each count belongs to exactly one point of the path.
        engine().Frame(0.02);
        counts.push_back(zoneLog.entered.size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 1, 1, 1, 1, 1, 2, 2}));
    EXPECT_EQ(zoneLog.entered, (std::vector<std::string>{"walker", "walker"}));
    EXPECT_EQ(walkerLog.entered, (std::vector<std::string>{"zone", "zone"}));
}

TEST_F(TriggerTest, SolidPairsRaiseNothingAndDisabledCollidersReenter) {
    BoxCollider& a = Box("a", {0, 0, 0});
    auto& aLog = a.gameObject().AddComponent<EnterLog>();
    // Half a unit apart, the two unit boxes overlap, so the silence is not for lack of contact.
    Box("b", {0.5f, 0, 0});
    Frames(3);
    EXPECT_TRUE(aLog.entered.empty()) << "two solid colliders are no trigger";

    BoxCollider& zone = Box("zone", {0, 0, 0}, Vec3(3), 0, true);
    auto& zoneLog = zone.gameObject().AddComponent<EnterLog>();
    Frames(3);
    // Both a and b lie inside the zone, which reaches 1.5 each way, and each of them counts as one
    // entry.
    EXPECT_EQ(zoneLog.entered.size(), 2u);
    zone.SetEnabled(false);
    // A frame must pass with the zone disabled so that the overlaps end; enabling it again then
    // starts new ones.
    Frames(1);
    zone.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(zoneLog.entered.size(), 4u) << "re-enabled inside: a new entry for each";
}

TEST_F(TriggerTest, CollidersRestingForLongAreSeenEnteringWhenAnAncestorMovesThem) {
    BoxCollider& zone = Box("zone", {0, 0, 0}, Vec3(2), 0, /*trigger=*/true);
    auto& zoneLog = zone.gameObject().AddComponent<EnterLog>();
    GameObject& cart = engine().CreateObject("cart");
    cart.transform().SetPosition({10, 0, 0});
    BoxCollider& rider = Box("rider", {0, 0, 0});
    // The rider keeps its local position of 0 and so jumps to the cart at x = 10. Had it kept its
    // world position, it would have started inside the zone. No frame runs before this, so the
    // zone never meets it at the origin.
    rider.transform().SetParent(&cart.transform(), /*worldPositionStays=*/false);
    Frames(30);  // long enough for both to count as resting
    EXPECT_TRUE(zoneLog.entered.empty());

    cart.transform().SetPosition({0.5f, 0, 0});  // only the parent moves
    engine().Frame(0.02);                        // one physics step
    EXPECT_EQ(zoneLog.entered, (std::vector<std::string>{"rider"}));
    Frames(30);
    EXPECT_EQ(zoneLog.entered.size(), 1u) << "staying inside is no new entry";
    cart.transform().SetPosition({10, 0, 0});
    // These frames let the exit be noticed and the rider come to rest again before the next move.
    Frames(30);
    cart.transform().SetPosition({0, 0, 0});
    engine().Frame(0.02);  // one physics step
    EXPECT_EQ(zoneLog.entered.size(), 2u) << "out and in again";
}

TEST_F(TriggerTest, AMovedTriggerMeetsRestingSolidsAndTriggers) {
    BoxCollider& zone = Box("zone", {0, 0, 0}, Vec3(2), 0, /*trigger=*/true);
    auto& zoneLog = zone.gameObject().AddComponent<EnterLog>();
    Box("crate", {6, 0, 0});
    Box("beam", {-6, 0, 0}, Vec3(1), 0, /*trigger=*/true);
    Box("far", {0, 0, 30});
    Frames(30);  // long enough for all of them to count as resting
    EXPECT_TRUE(zoneLog.entered.empty());

    // Each row lists the whole log so far, not just the newest entry. At 5.5 the zone spans 4.5 to
    // 6.5 and covers the crate, which spans 5.5 to 6.5.
    const struct {
        Vec3 to;
        std::vector<std::string> entered;
    } moves[] = {
        {{5.5f, 0, 0}, {"crate"}},
        {{-5.5f, 0, 0}, {"crate", "beam"}},  // a trigger meeting a trigger
        {{0, 0, 29.5f}, {"crate", "beam", "far"}},
    };
    for (const auto& move : moves) {
        zone.transform().SetPosition(move.to);
        engine().Frame(0.02);  // one physics step
        EXPECT_EQ(zoneLog.entered, move.entered);
        // Lets everything come to rest again, so the next move also starts from resting colliders.
        Frames(30);
    }
}

/// Disables the other collider on entry.
class DisableOther : public Component {
  protected:
    // Changes the other collider while entries are still being delivered, which the delivery loop
    // has to survive.
    void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
};

/// Destroys the other collider's object at once on entry.
class DestroyOtherNow : public Component {
  protected:
    // Immediate destruction removes the object while the entry is being delivered, so later
    // listeners must not be handed a dead collider.
    void OnTriggerEnter(Collider& other) override { engine().DestroyImmediate(other.gameObject()); }
};

TEST_F(TriggerTest, HooksMayDisableOrDestroyWhatTheyTouch) {
    BoxCollider& zone = Box("zone", {0, 0, 0}, Vec3(2), 0, true);
    // Added before the log, so the log can show whether an entry still arrives when another
    // component on the same object disables the collider.
    zone.gameObject().AddComponent<DisableOther>();
    auto& zoneLog = zone.gameObject().AddComponent<EnterLog>();
    BoxCollider& rock = Box("rock", {0, 0, 0});
    auto& rockLog = rock.gameObject().AddComponent<EnterLog>();
    Frames(3);
    EXPECT_FALSE(rock.enabled());
    // Three frames ran but only one entry counts, as the rock was disabled by the first and stayed
    // so.
    EXPECT_EQ(zoneLog.entered.size(), 1u) << "a disabled collider's entry is still delivered";
    EXPECT_EQ(rockLog.entered.size(), 1u);
    // Enabling the rock while it is inside counts as a new entry, which disables it once more.
    rock.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(zoneLog.entered.size(), 2u);

    BoxCollider& pit = Box("pit", {10, 0, 0}, Vec3(2), 0, true);
    pit.gameObject().AddComponent<DestroyOtherNow>();
    auto& pitLog = pit.gameObject().AddComponent<EnterLog>();
    Box("victim", {10, 0, 0});
    Frames(2);
    EXPECT_EQ(engine().Find("victim"), nullptr);
    // This differs from the disabled rock: the pit's log hears nothing, because the victim was
    // destroyed before its turn came.
    EXPECT_TRUE(pitLog.entered.empty()) << "nothing hears of a collider that is gone";
}

TEST_F(TriggerTest, ABodyHearsTheTriggersOfItsChildColliders) {
    GameObject& unit = engine().CreateObject("unit");
    unit.transform().SetPosition({5, 0, 0});
    auto& rb = unit.AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    // The log sits on the object with the Rigidbody while the collider is on the child, so the
    // entry has to be passed up to the body.
    auto& unitLog = unit.AddComponent<EnterLog>();
    GameObject& feet = engine().CreateObject("feet", &unit.transform());
    feet.AddComponent<BoxCollider>();
    Box("zone", {0, 0, 0}, Vec3(2), 0, true);
    Frames(1);
    // The feet start at 4.5 to 5.5, clear of the zone, and are carried in by the body's move.
    rb.MovePosition({0, 0, 0});
    Frames(2);
    EXPECT_EQ(unitLog.entered, (std::vector<std::string>{"zone"}));
}

}  // namespace
}  // namespace rg::test
