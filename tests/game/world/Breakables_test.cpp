#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/Limit.h"
#include "game/ai_support/AIFixture.h"
#include "game/core/Layers.h"
#include "game/ui/LoseUI.h"
#include "game/world/Qiang.h"
#include "game/world/ResultCoin.h"
#include "game/world/Zhuan.h"

namespace rg::test {
namespace {

using game::Qiang;
using game::Zhuan;

// A brick slot whose first child is the brick itself.
constexpr const char* kBrick = R"({"kind": "template", "name": "Brick", "children": [
    {"name": "Body", "components": [
        {"type": "BoxCollider", "fields": {"size": [1, 0.5, 0.5]}},
        {"type": "Rigidbody", "fields": {"mass": 2}},
        {"type": "Zhuan"}]}]})";

// Adds walls of bricks to the AI fixture. SetUp has to write the template before Wall is called,
// since the wall's brickTemplate path refers to it.
class BreakablesTest : public AITest {
  protected:
    void SetUp() override {
        AITest::SetUp();
        PhysicsWorld::Of(engine());
        Write("World/Brick.json", kBrick);
    }
    Qiang& Wall(int width, int rows) {
        GameObject& o = engine().CreateObject("Wall");
        auto& wall = o.AddComponent<Qiang>();
        wall.width = width;
        wall.hight = rows;
        wall.zhaungX = 1;
        wall.zhaungY = 0.5f;
        wall.brickTemplate = ResourcePath{"World/Brick"};
        // Comes after the fields above because the layout depends on them: bricks 1 wide and 0.5
        // high, in the given number of rows.
        wall.CreateQiang();
        return wall;
    }
    // Child i of the wall is a brick slot, and the slot's first child is the body that carries the
    // collider, Rigidbody and Zhuan.
    Transform& BrickBody(Qiang& wall, size_t i) { return wall.transform().GetChild(i).GetChild(0); }
};

TEST_F(BreakablesTest, WallLaysOutARunningBondWithFiveHitPointsPerBrick) {
    Qiang& wall = Wall(4, 3);
    ASSERT_EQ(wall.transform().childCount(), 13u);  // 4 + 5 + 4
    // Thirteen bricks at five points each make 65.
    EXPECT_EQ(wall.hp, 65.0f);
    // Row 1 (odd) starts with a half brick at the same x as row 0 and is one brick longer.
    const Transform& halfBrick = wall.transform().GetChild(4);
    EXPECT_EQ(halfBrick.localPosition(), Vec3(-2, 0.5f, 0));
    EXPECT_EQ(halfBrick.localScale().x, 0.5f);
    EXPECT_EQ(wall.transform().GetChild(5).localPosition(), Vec3(-1.5f, 0.5f, 0));
    // Row 1 holds children 4 to 8 with a half brick at both ends, so 0.5 + 3 + 0.5 = 4 keeps it as
    // wide as row 0. Child 9 then opens row 2.
    EXPECT_EQ(wall.transform().GetChild(8).localScale().x, 0.5f);
    EXPECT_EQ(wall.transform().GetChild(9).localPosition(), Vec3(-2, 1, 0));
    Zhuan* brick = BrickBody(wall, 0).gameObject().GetComponent<Zhuan>();
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->parent.get(), &wall);
    // Bricks are held fully frozen while the wall stands; the collapse lifts this.
    EXPECT_EQ(BrickBody(wall, 0).gameObject().GetComponent<Rigidbody>()->constraints(),
              Freeze::All);
    // This second wall was already laid out once inside Wall. Its 13 bricks plus the first wall's
    // 13 make 26; without the replacement there would be 39.
    Wall(4, 3).CreateQiang();  // laying out again replaces the bricks
    EXPECT_EQ(engine().FindAll<Zhuan>().size(), 26u);
}

TEST_F(BreakablesTest, WallSurvivesJustShortOfItsHitPointsThenCollapsesOnTheNextHit) {
    Qiang& wall = Wall(4, 3);
    Frames(1);
    Zhuan& brick = *BrickBody(wall, 6).gameObject().GetComponent<Zhuan>();
    for (int i = 0; i < 3; ++i) {
        brick.Hurt(5, RaycastHit{});  // one blast finding three bricks of a wall hurts it thrice
    }
    EXPECT_EQ(wall.hp, 50.0f);
    // Leaves 50 - 49.5 = 0.5 points, so the wall must still stand; the next hit of 1 takes it
    // below zero.
    brick.Hurt(49.5f, RaycastHit{});
    EXPECT_FALSE(wall.isDie());
    EXPECT_EQ(wall.gameObject().layer(), 0);
    brick.Hurt(1, RaycastHit{});
    EXPECT_TRUE(wall.isDie());
    // The damage went in through one brick, yet the collapse has to reach them all.
    for (size_t i = 0; i < wall.transform().childCount(); ++i) {
        GameObject& body = BrickBody(wall, i).gameObject();
        EXPECT_TRUE(body.GetComponent<Zhuan>()->isDie());
        EXPECT_EQ(body.layer(), game::Layer::AIGoods);
        EXPECT_EQ(body.GetComponent<Rigidbody>()->constraints(), Freeze::None);
    }
    EXPECT_EQ(wall.gameObject().layer(), game::Layer::AIGoods);
    const float hpAfter = wall.hp;
    brick.Hurt(10, RaycastHit{});
    EXPECT_EQ(wall.hp, hpAfter) << "a collapsed wall takes no more damage";
    Frames(3);
    // Brick 12 is the last of the top row, at x = -2 + 3 = 1, so away from the wall's origin means
    // towards positive x.
    const Vec3 corner = BrickBody(wall, 12).gameObject().GetComponent<Rigidbody>()->velocity();
    EXPECT_GT(corner.z, 0.5f) << "flung along the wall's forward";
    EXPECT_GT(corner.x, 1.0f) << "and away from its origin";
}

TEST_F(BreakablesTest, CollapsedWallNoLongerBlocksTheNavigation) {
    GameObject& floor = engine().CreateObject("Floor");
    floor.SetLayer(kGroundLayer);
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    // Built before the wall exists, so the way is blocked by the obstacle added below and not by
    // the baked floor.
    NavWorld& nav = NavWorld::Build(engine().scenes().activeScene());
    Qiang& wall = Wall(4, 3);
    // At 24 units the box is wider than the 20 unit floor, which leaves no way round its ends.
    wall.gameObject().AddComponent<NavObstacle>().SetBox({24, 2, 1}, {0, 1, 0});
    Frames(2);
    EXPECT_TRUE(std::isinf(nav.PathLength({0, 0, -5}, {0, 0, 5}))) << "the wall spans the floor";
    // Exactly the wall's 65 points, so reaching zero is already enough to collapse it.
    wall.Hurt(65, RaycastHit{});
    Frames(2);
    // With the obstacle gone the path runs straight from z = -5 to z = 5, which is 10 units.
    EXPECT_NEAR(nav.PathLength({0, 0, -5}, {0, 0, 5}), 10.0f, 0.5f);
}

TEST_F(BreakablesTest, CoinTargetBreaksPushingPiecesByTheirDistanceFromItsCentre) {
    GameObject& target = engine().CreateObject("CoinTarget");
    target.transform().SetPosition({0, 2, 0});
    auto& collider = target.AddComponent<BoxCollider>();
    GameObject& whole = engine().CreateObject("Whole", &target.transform());
    GameObject& broken = engine().CreateObject("Broken", &target.transform());
    struct Piece {
        float x;
        float velocityX;  // (1 - d) * 20 * x for a piece at distance d = |x|
    };
    // At 0.5 the push is 0.5 * 20 * 0.5 = 5 outwards, at 1 it vanishes, and at 2 it is -1 * 20 * 2
    // = -40, so pieces more than one unit out are drawn back in.
    const Piece pieces[] = {{0.5f, 5}, {1, 0}, {2, -40}};
    std::vector<Rigidbody*> bodies;
    for (const Piece& p : pieces) {
        GameObject& o = engine().CreateObject("Piece", &broken.transform());
        o.transform().SetLocalPosition({p.x, 0, 0});
        o.AddComponent<BoxCollider>().SetSize(Vec3(0.1f));
        auto& body = o.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        bodies.push_back(&body);
    }
    // Hidden before the hit, so the later check shows that Hurt switched the pieces on.
    broken.SetActive(false);
    auto& coin = target.AddComponent<game::ResultCoin>();
    coin.BrokenObj = ObjectRef(&broken);
    coin.UnBrokenObj = ObjectRef(&whole);
    Frames(1);
    coin.Hurt(3, RaycastHit{});
    EXPECT_FALSE(whole.activeSelf());
    EXPECT_TRUE(broken.activeSelf());
    EXPECT_FALSE(collider.enabled());
    EXPECT_FALSE(coin.isDie()) << "a coin target never reads dead";
    Frames(3);
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_NEAR(bodies[i]->velocity().x, pieces[i].velocityX, 0.01f)
            << "piece at " << pieces[i].x;
    }
}

TEST_F(BreakablesTest, DefendedTargetCostsThePlayerTheWholePointsOfEachHit) {
    game::Limit& limit = Defended();
    struct Case {
        float damage;
        int cost;
    };
    // Fractions are dropped hit by hit and not saved up: were the 0.9 carried over, the 2.9 would
    // make 3.8 and cost 3 instead of 2.
    for (const Case c : {Case{0.9f, 0}, Case{10, 10}, Case{2.9f, 2}, Case{11, 11}}) {
        battle().playerHpChange = 0;
        limit.Hurt(c.damage, RaycastHit{});
        EXPECT_EQ(battle().playerHpChange, -c.cost) << c.damage;
    }
    EXPECT_FALSE(limit.isDie());
}

TEST_F(BreakablesTest, DefendedTargetRemembersWhatLastCostThePlayerAndTheLossWindowSaysIt) {
    game::Limit& limit = Defended();
    EXPECT_FALSE(limit.lastCause().has_value());
    EXPECT_STREQ(game::UI::LoseUI::HintKeyFor(limit.lastCause()), "lose.hint");
    struct Case {
        float damage;
        std::optional<game::LimitHurtCause> cause;  // how the hit came
        game::LimitHurtCause remembered;
        const char* hint;
    };
    // The order matters, since all cases hit the same target: the third costs nothing and must
    // leave the second one's Gunfire in place.
    const Case cases[] = {
        {1, std::nullopt, game::LimitHurtCause::Assault, "lose.hintAssault"},
        {1, game::LimitHurtCause::Gunfire, game::LimitHurtCause::Gunfire, "lose.hintGunfire"},
        {0.5f, game::LimitHurtCause::Assault, game::LimitHurtCause::Gunfire,  // cost nothing
         "lose.hintGunfire"},
        {4, game::LimitHurtCause::Bomb, game::LimitHurtCause::Bomb, "lose.hintBomb"},
    };
    for (const Case& c : cases) {
        if (c.cause) {
            limit.Hurt(c.damage, *c.cause);
        } else {
            limit.Hurt(c.damage, RaycastHit{});  // a soldier's plain hit
        }
        ASSERT_TRUE(limit.lastCause().has_value());
        EXPECT_EQ(*limit.lastCause(), c.remembered) << c.damage;
        EXPECT_STREQ(game::UI::LoseUI::HintKeyFor(limit.lastCause()), c.hint);
    }
}

TEST_F(BreakablesTest, DefendedTargetOfALevelBeingLeftCostsNothing) {
    // An empty loader is enough, as the test needs only a scene that can be unloaded.
    engine().scenes().SetLoader([](Scene&) {});
    auto load = engine().scenes().LoadAdditiveAsync("Level");
    for (int i = 0; i < 5 && !load->done; ++i) {
        Frames(1);
    }
    ASSERT_NE(load->scene, nullptr);
    // Made active before Defended is called, so that the target belongs to the level about to be
    // left.
    engine().scenes().SetActiveScene(*load->scene);
    game::Limit& limit = Defended();
    limit.Hurt(3, RaycastHit{});
    EXPECT_EQ(battle().playerHpChange, -3);
    // Leaving the level: its units' attack timers still fire until the scene is gone at the
    // end of the frame, when the player has already been revived for the next try.
    engine().scenes().Unload(*load->scene);
    // No frame runs between the unload and this hit, so the target still exists but its scene is
    // already on the way out.
    limit.Hurt(3, RaycastHit{});
    EXPECT_EQ(battle().playerHpChange, -3);
}

}  // namespace
}  // namespace rg::test
