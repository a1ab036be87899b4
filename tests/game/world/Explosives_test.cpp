/*
 * Builds small scenes of explosive props and units, sets a prop off through Hurt or Explore, and
 * compares hit points, kills, player loss, camera haptics and blast effects with their values
 * before. The fixture puts a gun in hand whose crosshair view records hit feedback, and its
 * helpers place the props and the defended target. Blasts are checked without advancing a frame,
 * so the expectations hold for work done inside the call itself. Units need one frame after they
 * are made before their full hit points are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RaycastHit.h"
#include "game/ai/Limit.h"
#include "game/effects/BlastEffect.h"
#include "game/effects/CameraShake.h"
#include "game/weapons/HeavyGunFixture.h"
#include "game/weapons/JiaTeLin.h"
#include "game/weapons/JiaTeLinAimView.h"
#include "game/world/ExplosionGoods.h"
#include "game/world/ZhaYaoTong.h"

namespace rg::test {
namespace {

using game::ExplosionGoods;
using game::ZhaYaoTong;

// The Gatling in hand, so a blast's hit feedback shows as the crosshair's hit marks.
class ExplosivesTest : public HeavyGunTest {
  protected:
    // The order matters: crosshair() relies on the Gatling being the current gun, so the weapon
    // change and one frame come before it. Clearing killedTween last drops marks left by the
    // setup, so a mark seen later belongs to the test.
    void SetUp() override {
        HeavyGunTest::SetUp();
        weapon().ChangeWeapon(game::WeaponType::JiaTeLin);
        Frames(1);
        crosshair().killedTween.clear();
    }
    // Valid while a JiaTeLin is the current gun and its aim shows a JiaTeLinAimView; both casts
    // are dereferenced at once.
    game::JiaTeLinAimView& crosshair() {
        auto* gun = dynamic_cast<game::JiaTeLin*>(fire().currentGun);
        return *dynamic_cast<game::JiaTeLinAimView*>(gun->aim->gunAimView.get());
    }
    // The cast removes const because crosshair() is a non-const member; the list is just read
    // here.
    bool HitFeedback() const {
        return !const_cast<ExplosivesTest*>(this)->crosshair().killedTween.empty();
    }

    /// An explosive prop of type T as the templates make it: a collider on layer 18 and the
    /// shared blast.
    template <typename T>
    T& Prop(Vec3 at) {
        GameObject& o = engine().CreateObject("Prop");
        o.SetLayer(18);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>().SetSize(Vec3(0.8f, 1, 0.8f));
        T& prop = o.AddComponent<T>();
        // Set after AddComponent, so a prop has its effect before a test sets it off; the tests
        // that count BlastEffect objects depend on it.
        prop.ExploreObj = ResourcePath{"Effects/Blast"};
        return prop;
    }
    // Registers the new object as the battle's defended target, the point from which the
    // player-loss tests measure their distances. A later call replaces the earlier target.
    game::Limit& Defended(Vec3 at) {
        GameObject& o = engine().CreateObject("Limit");
        o.SetLayer(19);
        o.transform().SetPosition(at);
        auto& limit = o.AddComponent<game::Limit>();
        battle_->defended = Ref<game::Limit>(&limit);
        return limit;
    }
};

// Each blast gets one unit 0.01 inside its reach, one exactly on it and one dead unit well inside.
// For the small explosive that is 4.99, 5 and 1 away, and the first alone may lose hit points.
TEST_F(ExplosivesTest, BlastReachesUnitsStrictlyCloserThanItsReach) {
    struct Case {
        const char* name;
        bool big;
        float reach;
    };
    const Case cases[] = {{"small explosive", false, 5}, {"big barrel", true, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The AI list outlives a pass of the loop, so it is emptied to start the second case
        // without the first case's units.
        game::BattleAIController::Instance().list.clear();
        // The bool counts as 0 or 1, giving z 40 for the small explosive and z 70 for the barrel;
        // 30 apart is beyond either reach.
        const Vec3 at(0, 0, 40 + 30 * c.big);
        game::AIBase& nearer = MakeUnit(at + Vec3(c.reach - 0.01f, 0, 0));
        // Offset along one axis with whole numbers, so the distance is exactly the reach (45 - 40
        // = 5, 78 - 70 = 8) with no rounding to blur the strict comparison.
        game::AIBase& edge = MakeUnit(at + Vec3(0, 0, c.reach));
        game::AIBase& dead = MakeUnit(at + Vec3(1, 0, 0));
        Frames(1);  // the units' first frame scales their hit points
        const float full = nearer.hp;
        // Marked dead directly instead of by damage, so its hit points stay at the full value and
        // any later loss would show.
        dead.SetIsDie(true);
        if (c.big) {
            Prop<ZhaYaoTong>(at).Hurt(1, RaycastHit{});
        } else {
            Prop<ExplosionGoods>(at).Hurt(1, RaycastHit{});
        }
        EXPECT_FLOAT_EQ(full - nearer.hp, 11) << "10 at level 1 grows to 11";
        EXPECT_EQ(edge.hp, full);
        EXPECT_EQ(dead.hp, full) << "a dead unit is skipped";
    }
}

// The expected damage is 10 plus the level's number within its series: 100001 gives 11, 100005
// gives 15 and 100010 gives 20.
TEST_F(ExplosivesTest, DamageGrowsWithTheLevelNumber) {
    struct Case {
        int level;
        float damage;
    };
    const Case cases[] = {{100001, 11}, {100005, 15}, {100010, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Set before the unit is made and has its first frame, so the full value read below
        // already includes whatever that frame does to hit points at this level.
        battle_->levelId = c.level;
        game::AIBase& unit = MakeUnit(Vec3(2, 0, 40), 1000);
        Frames(1);
        const float full = unit.hp;
        Prop<ExplosionGoods>(Vec3(0, 0, 40)).Explore();
        EXPECT_FLOAT_EQ(full - unit.hp, c.damage);
        // The next case puts its unit on the same spot, so this one is removed at once and not
        // left standing in the next blast.
        engine().DestroyImmediate(unit.gameObject());
    }
}

TEST_F(ExplosivesTest, ChainOfThreeGoesOffInOneCallAndEachBlastsOnce) {
    // A -3- B -3- C: C is out of A's reach and goes off only through B.
    ExplosionGoods& a = Prop<ExplosionGoods>(Vec3(0, 0, 40));
    // The middle prop is a big barrel with reach 8, so it catches both neighbours at 3. A's own
    // reach is 5, which covers B at 3 but not C at 6.
    ZhaYaoTong& b = Prop<ZhaYaoTong>(Vec3(3, 0, 40));
    ExplosionGoods& c = Prop<ExplosionGoods>(Vec3(6, 0, 40));
    // It stands about 3.16 from A and C and 1 from B, so three blasts of 11 take 33; 1000 hit
    // points leave room to count them.
    game::AIBase& between = MakeUnit(Vec3(3, 0, 41), 1000);  // within reach of all three
    Frames(1);
    const float full = between.hp;
    a.Hurt(1, RaycastHit{});
    // The props have two different types, so each is cast to the shared IHurtObject base to fit
    // one list.
    for (const game::IHurtObject* prop :
         {static_cast<game::IHurtObject*>(&a), static_cast<game::IHurtObject*>(&b),
          static_cast<game::IHurtObject*>(&c)}) {
        EXPECT_TRUE(prop->isDie());
    }
    EXPECT_FALSE(c.gameObject().activeSelf()) << "the chain ran inside the first blast";
    EXPECT_FLOAT_EQ(full - between.hp, 3 * 11) << "each blast hurt the unit once";
    EXPECT_EQ(engine().FindAll<game::BlastEffect>().size(), 3u) << "one blast effect each";
    // The props are spent by now, yet Hurt can still be called on them; the unit's loss must stay
    // at 33.
    a.Hurt(1, RaycastHit{});
    b.Hurt(1, RaycastHit{});
    EXPECT_FLOAT_EQ(full - between.hp, 3 * 11) << "a spent prop never blasts again";
}

TEST_F(ExplosivesTest, LongChainAndAClusterAllGoOffOnceInTheFirstBlast) {
    // A row of 60 props 3 apart (each reaches only its neighbours) and a tight cluster of 30,
    // where every blast finds all the others: each still blasts exactly once.
    std::vector<ExplosionGoods*> row;
    // With a reach of 5, a prop sets off the one 3 away but not the one 6 away, so the blast has
    // to pass through 59 hand-overs from the first prop to the last.
    for (int i = 0; i < 60; ++i) {
        row.push_back(&Prop<ExplosionGoods>(Vec3(3.0f * static_cast<float>(i), 0, 200)));
    }
    std::vector<ZhaYaoTong*> cluster;
    for (int i = 0; i < 30; ++i) {
        // The remainder picks the column and the integer division the row, a grid with x 0 to 4
        // and z 300 to 305. Its far corners are about 6.4 apart, inside the barrel's reach of 8.
        cluster.push_back(&Prop<ZhaYaoTong>(Vec3(static_cast<float>(i % 5), 0, 300 + i / 5)));
    }
    // The last prop, at x 177, is 1 away and the one at 174 about 3.16, but the one at 171 is
    // about 6.08 away and misses: 2 x 11 = 22.
    game::AIBase& far = MakeUnit(Vec3(177, 0, 201), 1000);  // within reach of the last two
    game::AIBase& amid = MakeUnit(Vec3(2, 0, 302), 1000);
    Frames(1);
    // Read from one unit but used for both, which works because they start with the same 1000 hit
    // points and share the same first frame.
    const float full = far.hp;
    row.front()->Hurt(1, RaycastHit{});
    cluster.front()->Hurt(1, RaycastHit{});
    for (const auto* p : row) {
        EXPECT_TRUE(p->isDie());
    }
    for (const auto* p : cluster) {
        EXPECT_TRUE(p->isDie());
    }
    EXPECT_FLOAT_EQ(full - far.hp, 2 * 11) << "the last two of the row";
    EXPECT_FLOAT_EQ(full - amid.hp, 30 * 11) << "every barrel of the cluster, once";
    EXPECT_EQ(engine().FindAll<game::BlastEffect>().size(), 90u);
}

TEST_F(ExplosivesTest, OnlyTheSmallExplosiveNearTheTargetHurtsThePlayer) {
    struct Case {
        const char* name;
        bool big;
        float fromTarget;
        int playerLoss;
    };
    const Case cases[] = {
        {"small at 4.9", false, 4.9f, 11},
        {"small at 5", false, 5, 0},
        {"big at 1", true, 1, 0},
    };
    Defended(Vec3(0, 0, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loss adds up on the battle object, so it is reset for each case.
        battle_->playerHpChange = 0;
        const Vec3 at(c.fromTarget, 0, 10);
        if (c.big) {
            // Seven from the barrel, inside its reach of 8. Its loss proves the barrel did go off,
            // so the zero player loss is not just a blast that failed to happen.
            game::AIBase& unit = MakeUnit(at + Vec3(0, 0, 7));
            Frames(1);
            const float full = unit.hp;
            Prop<ZhaYaoTong>(at).Hurt(1, RaycastHit{});
            EXPECT_LT(unit.hp, full) << "the big barrel reaches a unit 7 away";
        } else {
            Prop<ExplosionGoods>(at).Hurt(1, RaycastHit{});
        }
        EXPECT_EQ(battle_->playerHpChange, -c.playerLoss);
    }
}

// Feedback depends on a prop being in reach, dead or alive, while damage also needs it to be
// alive. The exploding prop has a collider on layer 18 itself, and the first case shows that it
// does not count as its own hit.
TEST_F(ExplosivesTest, AnyPropInReachGivesHitFeedbackButOnlyLiveOnesAreHurt) {
    struct Case {
        const char* name;
        bool propDead;
        float propAt;  // distance of the other prop
        bool feedback;
    };
    const Case cases[] = {
        {"nothing in reach", false, 9, false},
        {"a dead prop in reach", true, 3, true},
        {"a live prop in reach", false, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        crosshair().killedTween.clear();
        const Vec3 at(0, 0, 60);
        TestTarget* other = MakeTarget(at + Vec3(c.propAt, 0.5f, 0), 18);
        other->dead = c.propDead;
        // Explore is called straight, without a hit, so the marks and the damage can come from the
        // blast alone.
        Prop<ExplosionGoods>(at).Explore();
        EXPECT_EQ(HitFeedback(), c.feedback);
        EXPECT_EQ(other->hits, c.feedback && !c.propDead ? 1 : 0);
        EXPECT_EQ(other->taken, other->hits * 11.0f) << "the level-scaled damage, not the gun's";
        engine().DestroyImmediate(other->gameObject());
    }
}

// The props stand 30 apart, beyond both reaches, so neither sets the other off and each shake
// belongs to a direct hit. The count goes up by two for the small one and by one for the big one.
TEST_F(ExplosivesTest, HitsShakeTheCameraTheBigBarrelOnlyOnItsFirst) {
    ExplosionGoods& small = Prop<ExplosionGoods>(Vec3(0, 0, 40));
    ZhaYaoTong& big = Prop<ZhaYaoTong>(Vec3(30, 0, 40));
    const int before = haptics().medium;
    small.Hurt(1, RaycastHit{});
    small.Hurt(1, RaycastHit{});
    EXPECT_EQ(haptics().medium, before + 2) << "every hit on the small one shakes";
    big.Hurt(1, RaycastHit{});
    big.Hurt(1, RaycastHit{});
    EXPECT_EQ(haptics().medium, before + 3) << "only the big one's first hit shakes";
    EXPECT_TRUE(game::Player::Instance()->cameraShake->tweener.valid());
}

TEST_F(ExplosivesTest, BigBarrelShowsItsBlastLargerAndTheBlastClearsItselfAway) {
    Prop<ExplosionGoods>(Vec3(0, 0, 40)).Explore();
    Prop<ZhaYaoTong>(Vec3(30, 0, 40)).Hurt(1, RaycastHit{});
    const auto blasts = engine().FindAll<game::BlastEffect>();
    ASSERT_EQ(blasts.size(), 2u);
    // Comparing by index relies on FindAll listing the effects in the order they were made: small
    // first, big second.
    EXPECT_FLOAT_EQ(blasts[1]->transform().localScale().x,
                    1.6f * blasts[0]->transform().localScale().x);
    Seconds(0.2);
    EXPECT_EQ(engine().FindAll<game::BlastEffect>().size(), 2u);
    // The duration is read before time moves on. Together with the 0.2 seconds already passed this
    // goes beyond the effect's life, after which the pointers in blasts must not be used.
    Seconds(blasts[0]->duration);
    EXPECT_TRUE(engine().FindAll<game::BlastEffect>().empty());
}

TEST_F(ExplosivesTest, SelfExplosionKillsTheBomberAndHisNeighboursAndCostsThePlayer) {
    Defended(Vec3(0, 0, 10));
    game::AIBase& bomber = MakeUnit(Vec3(0, 0, 13), 8);
    // The bomb hangs on the bomber as a child and is built by hand without a collider or layer 18;
    // it needs neither, because the test calls Explore directly.
    GameObject& bomb = engine().CreateObject("Boom", &bomber.transform());
    auto& explosive = bomb.AddComponent<ExplosionGoods>();
    explosive.ExploreObj = ResourcePath{"Effects/Blast"};
    game::AIBase& beside = MakeUnit(Vec3(2, 0, 13), 10);
    // Measured from the bomber at z 13, this unit is 4.9 away and inside the reach of 5, while the
    // next one is 5.5 away and outside.
    game::AIBase& behind = MakeUnit(Vec3(0, 0, 17.9f), 10);
    game::AIBase& far = MakeUnit(Vec3(0, 0, 18.5f), 10);
    Frames(1);
    battle_->kills.clear();
    explosive.Explore();
    EXPECT_TRUE(bomber.isDie() && beside.isDie() && behind.isDie());
    EXPECT_FALSE(far.isDie());
    EXPECT_EQ(battle_->kills, std::vector<game::HurtType>(3, game::HurtType::Bullet))
        << "each counts as a kill by an ordinary hit";
    EXPECT_EQ(battle_->playerHpChange, -11) << "3 from the target: the player loses D";
}

}  // namespace
}  // namespace rg::test
