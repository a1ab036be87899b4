// The shipped level scenes as the game meets them: markers the battle flow can walk, paths stored
// as the editor derivation gives them, a reward box that waits to open, and ground the units can
// walk from every path point to the defended target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationController.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "game/contracts/AITypeName.h"
#include "game/contracts/LevelAISpawner.h"
#include "game/contracts/LevelNodeSpawner.h"
#include "game/contracts/VehicleKinds.h"
#include "game/world/ExplosionGoods.h"
#include "game/world/JiGuan.h"
#include "game/world/TrapFistTrigger.h"
#include "game/world/ZhaYaoTong.h"
#include "support/EngineFixture.h"

namespace rg::game {
namespace {

namespace fs = std::filesystem;

// Every generated level scene in the content folder ("Level01", ...).
std::vector<std::string> LevelScenes() {
    // GoogleTest calls this while it registers the parameterised tests, before any fixture has
    // been set up, so it asks for the static default root and not for a loaded Resources system.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Resources::DefaultRoot() / "Scenes")) {
        const std::string stem = entry.path().stem().string();
        // rfind with start 0 can match only at the beginning, so this is a prefix test:
        // "Level01.json" passes, "OldLevel.json" does not.
        if (stem.rfind("Level", 0) == 0 && entry.path().extension() == ".json") {
            names.push_back(stem);
        }
    }
    // Directory order is unspecified; sorting keeps the order of the test cases the same on every
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

class ShippedLevelTest : public rg::test::EngineTest,
                         public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        resources_ = &engine().AddSystem(std::make_unique<Resources>());
        physics_ = &PhysicsWorld::Of(engine());
        InstantiateScene(*resources_->LoadScene("Scenes/" + GetParam()));
        for (LevelNodeSpawner* node : engine().FindAll<LevelNodeSpawner>()) {
            nodes_.push_back(node);
        }
        std::sort(nodes_.begin(), nodes_.end(),
                  [](const LevelNodeSpawner* a, const LevelNodeSpawner* b) {
                      return a->CompareTo(*b) < 0;
                  });
    }
    // Where the battle flow puts the defended target of node `n`: six ahead on the ground.
    Vec3 TargetSpot(const LevelNodeSpawner& n) const {
        const Vec3 p = n.transform().position();
        const Vec3 f = n.transform().forward();
        return {p.x + 6 * f.x, 0, p.z + 6 * f.z};
    }

    const LevelNodeSpawner* NodeOf(const LevelAISpawner& spawner) const {
        const auto node = std::find_if(nodes_.begin(), nodes_.end(), [&](const auto* n) {
            return n->index == spawner.nodeIndex;
        });
        return node == nodes_.end() ? nullptr : *node;
    }

    Resources* resources_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    std::vector<LevelNodeSpawner*> nodes_;
};

TEST_P(ShippedLevelTest, EverySpawnedKindHasATemplate) {
    for (LevelAISpawner* spawner : engine().FindAll<LevelAISpawner>()) {
        SCOPED_TRACE(spawner->gameObject().name());
        const std::string path = AITemplatePath(spawner->aiType);
        EXPECT_TRUE(fs::is_regular_file(Resources::DefaultRoot() / (path + ".json"))) << path;
    }
}

// A player sees every unit from the post where it stands still: where it appears (and waits for
// the fight to begin) and where its path ends (and it attacks). A unit lands anywhere within half
// its point's range, so the whole square is checked: nothing solid stands between the eye and a
// body there, about a metre up. On the way it may pass behind cover.
TEST_P(ShippedLevelTest, EveryUnitIsInSightOfItsPostWhereItStands) {
    constexpr float kBodyHeight = 1.0f;
    constexpr float kSlack = 0.6f;  // the unit's own girth
    const QueryFilter ground{LayerBit(4), TriggerRule::Ignore};
    for (LevelAISpawner* spawner : engine().FindAll<LevelAISpawner>()) {
        SCOPED_TRACE(spawner->gameObject().name());
        const LevelNodeSpawner* node = NodeOf(*spawner);
        ASSERT_NE(node, nullptr);
        const Vec3 eye = node->transform().position();
        const auto& points = spawner->aiMovePathData.pathPoints;
        for (const size_t k : {size_t{0}, points.size() - 1}) {
            const float h = points[k].range / 2;
            for (const Vec2 corner :
                 {Vec2(0, 0), Vec2(h, h), Vec2(h, -h), Vec2(-h, h), Vec2(-h, -h)}) {
                const Vec3 body = points[k].position + Vec3(corner.x, kBodyHeight, corner.y);
                const float distance = glm::length(body - eye);
                const RaycastHit hit = physics_->Raycast(eye, body - eye, distance, ground);
                EXPECT_FALSE(hit && hit.distance < distance - kSlack)
                    << "point " << k << " (" << corner.x << ", " << corner.y
                    << ") is hidden behind " << hit.transform()->gameObject().name();
            }
        }
    }
}

// A delayed unit acts as soon as it appears; at the first node it would appear, and fire, while
// the main menu still shows.
TEST_P(ShippedLevelTest, FirstFightHasNoDelayedUnits) {
    for (LevelAISpawner* spawner : engine().FindAll<LevelAISpawner>()) {
        if (spawner->nodeIndex == 0) {
            EXPECT_EQ(spawner->delay, 0) << spawner->gameObject().name();
        }
    }
}

// The weapon buttons cover the bottom sixth of the portrait screen: each fight's view is pitched
// so that the defended target, where the enemies close in, shows above them.
TEST_P(ShippedLevelTest, TargetShowsAboveTheWeaponButtons) {
    constexpr float kHalfFieldOfView = 30;  // degrees, vertical
    constexpr float kButtonsTop = 0.2f;     // share of the screen height from the bottom
    for (const LevelNodeSpawner* node : nodes_) {
        if (node->isPath || node->isEnd) {
            continue;
        }
        SCOPED_TRACE(node->index);
        const Transform& t = node->transform();
        const Vec3 local = glm::inverse(t.rotation()) * (TargetSpot(*node) - t.position());
        ASSERT_GT(local.z, 0);
        const float height =
            0.5f + 0.5f * (local.y / local.z) / std::tan(glm::radians(kHalfFieldOfView));
        EXPECT_GT(height, kButtonsTop);
    }
}

TEST_P(ShippedLevelTest, NodesRunFromAFightToOneEndNode) {
    // Fatal, because front() and back() must not be called on an empty list.
    ASSERT_GE(nodes_.size(), 2u);
    for (size_t i = 0; i < nodes_.size(); ++i) {
        SCOPED_TRACE(i);
        // Index equal to list position rules out gaps and duplicates at once: indices 0, 1, 1 fail
        // at i = 2.
        EXPECT_EQ(nodes_[i]->index, static_cast<int>(i)) << "the flow walks list positions";
        EXPECT_EQ(nodes_[i]->isEnd, i + 1 == nodes_.size());
        EXPECT_FALSE(nodes_[i]->isPath && nodes_[i]->isEnd);
        EXPECT_FALSE(nodes_[i]->Complete);
    }
    EXPECT_FALSE(nodes_.front()->isPath) << "the level's fight begins at node 0";
}

TEST_P(ShippedLevelTest, StoredPathsAreWhatTheEditorDerivationGives) {
    const std::vector<LevelAISpawner*> spawners = engine().FindAll<LevelAISpawner>();
    ASSERT_FALSE(spawners.empty());
    for (LevelAISpawner* spawner : spawners) {
        SCOPED_TRACE(spawner->gameObject().name());
        // This must be a copy: DerivePath writes its result into the same spawner, and a reference
        // would compare the derived path with itself.
        const GameData::AIMovePathData stored = spawner->aiMovePathData;
        DerivePath(*spawner);
        EXPECT_EQ(stored.pathPoints, spawner->aiMovePathData.pathPoints);
        EXPECT_FALSE(stored.pathPoints.empty());
        EXPECT_GT(spawner->aiCount, 0);
        // An index that belongs to no node fails here, and so does the end node's. A node passed
        // through on the way is accepted, as it is by the generator.
        const bool fights = std::any_of(
            nodes_.begin(), nodes_.end(),
            [&](const LevelNodeSpawner* n) { return n->index == spawner->nodeIndex && !n->isEnd; });
        EXPECT_TRUE(fights) << "node " << spawner->nodeIndex << " is no node the player fights at";
    }
}

TEST_P(ShippedLevelTest, RewardBoxWaitsToOpenAndFacesTheEndNode) {
    GameObject* box = engine().Find("EndBox");
    ASSERT_NE(box, nullptr);
    auto* animator = box->GetComponent<AnimationController>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->enabled()) << "the box opens only when the closing sequence enables it";
    // The closing flight ends at (0.05, 4, 7) in the box's space: in front of the box, toward the
    // player, high above the floor.
    const Transform& t = box->transform();
    // Only rotation and position apply, not the box's scale. With the end node at (0, 1.7, 0) and
    // the box at (0, 0, 14) turned 180 degrees, the flight ends at (-0.05, 4, 7), about 7.4 from
    // the node against 14.1 for the box. Turned the other way it would end at z = 21 and fail.
    const Vec3 flightEnd = t.position() + t.rotation() * Vec3(0.05f, 4, 7);
    const Vec3 end = nodes_.back()->transform().position();
    EXPECT_LT(glm::distance(flightEnd, end), glm::distance(t.position(), end));
    EXPECT_GT(flightEnd.y, 3.0f);
}

// The view turns at most 30 degrees from its rest either way (yaw and pitch), so every place a
// unit ends its path must lie inside that cone from its node, or it can never be shot.
TEST_P(ShippedLevelTest, EveryPathEndsWhereThePlayerCanTurnToAim) {
    constexpr float kReach = 28;  // degrees, with a margin for the unit's spread
    for (LevelAISpawner* spawner : engine().FindAll<LevelAISpawner>()) {
        SCOPED_TRACE(spawner->gameObject().name());
        const auto node =
            std::find_if(nodes_.begin(), nodes_.end(),
                         [&](const LevelNodeSpawner* n) { return n->index == spawner->nodeIndex; });
        // Guards the dereference below; a spawner whose node is missing ends the test here.
        ASSERT_NE(node, nodes_.end());
        const Vec3 rest = EulerFromQuat((*node)->transform().rotation());
        // The node's own position serves as the eye, and the aim point is raised 1.2 above the
        // path's last point, which lies at ground level.
        const Vec3 d = spawner->aiMovePathData.pathPoints.back().position + Vec3(0, 1.2f, 0) -
                       (*node)->transform().position();
        // Yaw 0 looks along +z and positive pitch looks down, hence x before z here and the
        // negated y below. For d = (3, -2, 10) yaw is about 16.7 and pitch about 10.8.
        const float yaw = glm::degrees(std::atan2(d.x, d.z));
        const float pitch = glm::degrees(std::atan2(-d.y, std::hypot(d.x, d.z)));
        // Wrapping matters near the half turn: yaw -170 against a rest of 175 differs by -345,
        // which is really 15 degrees.
        EXPECT_LE(std::abs(WrapDegrees180(yaw - rest.y)), kReach) << "yaw " << yaw;
        EXPECT_LE(std::abs(WrapDegrees180(pitch - rest.x)), kReach) << "pitch " << pitch;
    }
}

// Every hazard is there to be shot: its target (the prop, a trap's trigger, a mechanism's beacon)
// lies inside the view's turn from a fight node, in the open from that node's eye.
TEST_P(ShippedLevelTest, EveryHazardCanBeShotFromAFightNode) {
    constexpr float kReach = 28;     // degrees
    constexpr float kMaxRange = 70;  // metres
    // Borrowed pointers into the scene. A hazard without a collider enters as null and is caught
    // by the assertion in the loop below.
    std::vector<const Collider*> targets;
    for (const auto* c : engine().FindAll<ExplosionGoods>()) {
        targets.push_back(c->gameObject().GetComponent<Collider>());
    }
    for (const auto* c : engine().FindAll<ZhaYaoTong>()) {
        targets.push_back(c->gameObject().GetComponent<Collider>());
    }
    for (const auto* c : engine().FindAll<TrapFistTrigger>()) {
        targets.push_back(c->gameObject().GetComponent<Collider>());
    }
    for (const auto* c : engine().FindAll<JiGuan>()) {
        for (const Collider* part : c->gameObject().GetComponentsInChildren<Collider>()) {
            // A mechanism has several colliders among its children; only those on layer 18 are
            // shot at, and the same layer is in the ray's mask.
            if (part->gameObject().layer() == 18) {
                targets.push_back(part);
            }
        }
    }
    PhysicsWorld& physics = PhysicsWorld::Of(engine());
    for (const Collider* target : targets) {
        ASSERT_NE(target, nullptr);
        const GameObject& o = target->gameObject();
        // A prop is aimed at above its foot; triggers and beacons at their centre.
        const bool prop = o.GetComponent<ExplosionGoods>() || o.GetComponent<ZhaYaoTong>();
        const Vec3 aim = o.transform().position() + Vec3(0, prop ? 0.8f : 0, 0);
        SCOPED_TRACE(o.name() + " at " + std::to_string(aim.x) + ", " + std::to_string(aim.z));
        // One node with a clear view is enough. The text in why gathers what each ray met, for the
        // failure message.
        bool seen = false;
        std::string why;
        for (const LevelNodeSpawner* node : nodes_) {
            if (node->isPath || node->isEnd) {
                continue;
            }
            const Vec3 eye = node->transform().position();
            const Vec3 d = aim - eye;
            const Vec3 rest = EulerFromQuat(node->transform().rotation());
            const float yaw = glm::degrees(std::atan2(d.x, d.z));
            const float pitch = glm::degrees(std::atan2(-d.y, std::hypot(d.x, d.z)));
            // Nodes rejected here add nothing to why, so an empty list in the message means that
            // no fight node had the hazard within turn and range, while a filled one names what
            // blocked the view.
            if (std::abs(WrapDegrees180(yaw - rest.y)) > kReach ||
                std::abs(WrapDegrees180(pitch - rest.x)) > kReach || glm::length(d) > kMaxRange) {
                continue;
            }
            // The ray runs 2 past the aim point, so it still reaches a collider whose surface lies
            // slightly behind it. Layer 4 is in the mask so that walls and floor can block the
            // view.
            const RaycastHit hit =
                physics.Raycast(eye, glm::normalize(d), glm::length(d) + 2,
                                QueryFilter{.layerMask = (1u << 4) | (1u << 18)});
            // Compares the collider itself, so hitting another part of the same hazard does not
            // count.
            seen = seen || hit.collider.get() == target;
            why += " node " + std::to_string(node->index) + " meets " +
                   (hit.collider.get() ? hit.collider->gameObject().name() : "nothing") + ";";
        }
        EXPECT_TRUE(seen) << "no fight node sees it in the open within its turn:" << why;
    }
}

TEST_P(ShippedLevelTest, EndNodePigsAllStandOnTheFloor) {
    const GameObject* floor = engine().Find("Floor");
    ASSERT_NE(floor, nullptr);
    const Vec3 centre = floor->transform().position();
    // The floor is a unit box stretched by its scale, so half the scale is its half extent. The
    // bounds check below relies on the floor being unrotated.
    const Vec3 half = 0.5f * floor->transform().localScale();
    const LevelNodeSpawner& end = *nodes_.back();
    const Vec3 target = TargetSpot(end);
    // Flattened and normalised again, so that a pitched end node does not shorten the spacing
    // between rows.
    const Vec3 f =
        glm::normalize(Vec3(end.transform().forward().x, 0, end.transform().forward().z));
    const Vec3 right(f.z, 0, -f.x);
    for (int k = 0; k < 150; k += 1) {  // the most pigs the end node lines up
        // Rows of four, 1.5 apart, with columns at -3, -1, 1 and 3. Pig 0 stands 1.5 back at -3,
        // pig 5 stands 3 back at -1, and the last, 149, stands 57 back at -1.
        const float back = float(k / 4 + 1) * 1.5f;
        const float side = float(k % 4) * 2 - 3;
        const Vec3 pig = target - back * f - side * right;
        EXPECT_LT(std::abs(pig.x - centre.x), half.x) << "pig " << k;
        EXPECT_LT(std::abs(pig.z - centre.z), half.z) << "pig " << k;
    }
}

TEST_P(ShippedLevelTest, UnitsCanWalkEveryPathAndOnToTheTarget) {
    const NavWorld* nav = engine().scenes().activeScene().FindData<NavWorld>();
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->hasMesh());
    for (const LevelNodeSpawner* node : nodes_) {
        // Nodes that are only passed through get no defended target; the end node does and is
        // checked too.
        if (!node->isPath) {
            Vec3 onMesh;
            EXPECT_TRUE(nav->NearestPoint(TargetSpot(*node), onMesh, Vec3(0.5f, 1, 0.5f)))
                << "no ground where node " << node->index << "'s target stands";
        }
    }
    for (LevelAISpawner* spawner : engine().FindAll<LevelAISpawner>()) {
        SCOPED_TRACE(spawner->gameObject().name());
        const auto& points = spawner->aiMovePathData.pathPoints;
        if (IsFlyingVehicleType(spawner->aiType)) {
            // It flies; a balloon lands where its path ends, on ground the level has there.
            Vec3 onMesh;
            // The height tolerance is 0.3 here against 1.5 for walkers, so the path has to end
            // close to the ground itself.
            if (spawner->aiType == AIType::Ballon) {
                EXPECT_TRUE(
                    nav->NearestPoint(points.back().position, onMesh, Vec3(0.6f, 0.3f, 0.6f)))
                    << "the balloon lands on no ground";
            }
            continue;
        }
        for (size_t k = 0; k < points.size(); ++k) {
            Vec3 onMesh;
            // Fatal, since the walk lengths below mean little from a point that is off the mesh.
            ASSERT_TRUE(nav->NearestPoint(points[k].position, onMesh, Vec3(0.6f, 1.5f, 0.6f)))
                << "point " << k;
            if (k > 0) {
                // A length that is not finite means there is no route. Checking leg by leg names
                // the broken one: three points give legs 0 to 1 and 1 to 2.
                EXPECT_TRUE(
                    std::isfinite(nav->PathLength(points[k - 1].position, points[k].position)))
                    << "no walk from point " << k - 1 << " to " << k;
            }
        }
        if (spawner->aiType == AIType::Sniper) {
            continue;  // snipers shoot from where their path ends
        }
        const auto node =
            std::find_if(nodes_.begin(), nodes_.end(),
                         [&](const LevelNodeSpawner* n) { return n->index == spawner->nodeIndex; });
        ASSERT_NE(node, nodes_.end());
        // The last leg, from the path's end to the target of the spawner's own node.
        EXPECT_TRUE(std::isfinite(nav->PathLength(points.back().position, TargetSpot(**node))))
            << "the path's end is cut off from the target";
    }
}

TEST(ShippedLevelRecords, EveryLevelNamesASceneThatShips) {
    Resources resources;
    // The range matches the ids the generator accepts, both ends included. A record that is
    // absent, malformed or lacking a key fails the test.
    for (int id = 100001; id <= 100037; ++id) {
        SCOPED_TRACE(id);
        const auto record =
            nlohmann::json::parse(resources.LoadText("LevelData/" + std::to_string(id)));
        EXPECT_EQ(record.at("id"), id);
        const std::string scene = record.at("sceneName").get<std::string>();
        EXPECT_TRUE(fs::is_regular_file(Resources::DefaultRoot() / "Scenes" / (scene + ".json")))
            << scene;
    }
}

// The folder listing supplies the cases, so a new level scene is tested without being added here.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest, ::testing::ValuesIn(LevelScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // The scene name becomes the test name's suffix, and GoogleTest
                             // accepts only letters, digits and underscores there, which is also
                             // all the generator allows in a scene name.
                             return info.param;
                         });

}  // namespace
}  // namespace rg::game
