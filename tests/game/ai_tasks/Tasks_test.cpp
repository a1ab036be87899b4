/*
 * Runs the units' behaviour tree tasks one at a time on small hand-built scenes and checks what
 * each does to its unit, its targets and the recorded battle. A test makes its units, wraps one
 * task as the root of a tree that does not repeat, and steps whole frames at 60 a second. The tree
 * switches itself off when its root finishes, so treeEnabled() tells a running task from a
 * finished one. Frame counts are chosen to fall just before and just after a task's time limit.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationControllerAsset.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"
#include "game/ai/AIAttackController.h"
#include "game/ai/AIBase.h"
#include "game/ai/AIPig.h"
#include "game/ai/AISniper.h"
#include "game/ai/tasks/BehaviorCtrl.h"
#include "game/ai/tasks/TargetTasks.h"
#include "game/ai_support/AIFixture.h"
#include "game/world/ExplosionGoods.h"

namespace rg::test {
namespace {

using game::AIBase;
using game::AICamp;

class TasksTest : public AITest {
  protected:
    void SetUp() override {
        AITest::SetUp();
        PhysicsWorld::Of(engine());
    }
    /// Run `treeJson`'s root once (the tree stops when it finishes) on `unit`.
    BehaviorTree& Run(AIBase& unit, const std::string& rootJson) {
        // Gives every call a tree file of its own, as a test may call Run several times and one
        // shared name would make the trees overwrite each other's content.
        static int n = 0;
        BehaviorTree& tree = GiveTree(unit, "Trees/T" + std::to_string(++n),
                                      R"({"kind": "tree", "root": )" + rootJson + "}");
        // GiveTree leaves the tree off, so repeating can be turned off before the first tick. With
        // repeating on, a finished task would start again and treeEnabled() would not show the
        // end.
        tree.SetRepeat(false);
        tree.EnableTree();
        return tree;
    }
    /// Give `unit` an animator with the states the tasks play.
    void Animate(AIBase& unit) {
        // Builds the controller in memory with one layer and five states that have nothing but a
        // name, which is enough for currentState() to tell what a task played.
        auto& anim = unit.gameObject().AddComponent<AnimationController>();
        nlohmann::json states = nlohmann::json::array();
        for (const char* s : {"Idle", "Run", "Attack", "Aim", "Cheer"}) {
            states.push_back({{"name", s}});
        }
        anim.SetController(
            AnimationControllerAsset::Parse({{"layers", {{{"states", states}}}}}, "Anim/Unit"));
    }
    /// A collider for `object` on `layer`.
    void Body(GameObject& object, int layer) {
        object.SetLayer(layer);
        // A cube of 0.5 reaches 0.25 from the object's centre, which matters for the attack radius
        // of the tests below.
        object.AddComponent<BoxCollider>().SetSize(Vec3(0.5f));
    }
};

TEST_F(TasksTest, NearestOpponentSearchBreaksTiesByRegistrationAndFallsBack) {
    // At 20 units it is farther off than anything else, so it can only be chosen as the fallback.
    game::Limit& defended = Defended({0, 0, -20});
    AIBase& enemy = Unit<AIBase>(AICamp::Enemy, {0, 0, 0});
    AIBase& pal = Unit<AIBase>(AICamp::Enemy, {0, 0, 1});
    // A unit without a camp and a dead one of the other camp stand 1 unit away, nearer than all
    // later candidates. Were either accepted, the fallback would not be reached.
    AIBase& ghost = Unit<AIBase>(AICamp::None, {0, 0, 1});
    AIBase& fallen = Unit<AIBase>(AICamp::Friend, {0, 0, 1});
    fallen.SetIsDie(true);
    EXPECT_EQ(game::SearchNearestTarget(enemy), &defended) << "an enemy falls back on the target";
    EXPECT_EQ(game::SearchNearestTarget(pal), &defended);
    // Both stand exactly 3 units from the enemy, so only the order of registration can decide
    // between them.
    AIBase& first = Unit<AIBase>(AICamp::Friend, {3, 0, 0});
    AIBase& second = Unit<AIBase>(AICamp::Friend, {-3, 0, 0});
    EXPECT_EQ(game::SearchNearestTarget(enemy), &first) << "a tie goes to the earlier unit";
    AIBase& nearer = Unit<AIBase>(AICamp::Friend, {0, 0, 2.9f});
    EXPECT_EQ(game::SearchNearestTarget(enemy), &nearer);
    // Seen from the second friend, the enemy is 3 units away and its pal about 3.16, the root of
    // 10.
    EXPECT_EQ(game::SearchNearestTarget(second), &enemy);
    // Leaves the friend alone in the registry. The defended target still exists, so a null result
    // shows that friends do not fall back on it.
    registry().ClearAI();
    registry().AddAI(second);
    EXPECT_EQ(game::SearchNearestTarget(second), nullptr) << "a friend has no fallback";
    (void)ghost;
}

TEST_F(TasksTest, SearchTasksWriteTheirTargetAndReSearchEveryHalfSecond) {
    AIBase& hunter = Unit<AIBase>(AICamp::Friend, {0, 0, 0});
    AIBase& far = Unit<AIBase>(AICamp::Enemy, {0, 0, 10});
    BehaviorTree& tree = Run(hunter, R"({"task": "SearchMoveTarget"})");
    Frames(1);
    EXPECT_EQ(hunter.aiAttackController().moveTarget.get(), &far);
    AIBase& close = Unit<AIBase>(AICamp::Enemy, {0, 0, 2});
    // Makes 28 frames with the first one. The closer enemy has been there since frame 1, yet the
    // old target must stay until half a second has passed.
    Frames(27);
    EXPECT_EQ(hunter.aiAttackController().moveTarget.get(), &far) << "0.47 s: no search yet";
    // Now at 33 frames or 0.55 s, past the next search.
    Frames(5);
    EXPECT_EQ(hunter.aiAttackController().moveTarget.get(), &close);
    EXPECT_TRUE(tree.treeEnabled()) << "running while there is a move target";

    // With the registry cleared and this unit never added, there is nobody to find.
    AIBase& lonely = Unit<AIBase>(AICamp::Friend, {0, 0, 0}, /*registered=*/false);
    registry().ClearAI();
    BehaviorTree& done = Run(lonely, R"({"task": "SearchAttackTarget"})");
    Frames(1);
    EXPECT_EQ(lonely.aiAttackController().attackTarget.get(), nullptr);
    EXPECT_FALSE(done.treeEnabled()) << "no move target: success at the first tick";
}

TEST_F(TasksTest, CloseTargetAttacksTheDefendedTargetWhenItsColliderComesFirst) {
    // The defended target and the mate stand on either side at 0.6, and their boxes both begin
    // 0.35 from the enemy. Both are inside the radius of 1, and distance gives neither an
    // advantage.
    game::Limit& defended = Defended({0.6f, 0, 0});
    Body(defended.gameObject(), 19);
    AIBase& enemy = Unit<AIBase>(AICamp::Enemy, {0, 0, 0});
    Animate(enemy);
    AIBase& mate = Unit<AIBase>(AICamp::Friend, {-0.6f, 0, 0});
    Body(mate.gameObject(), 17);
    enemy.attackRadius = 1;
    BehaviorTree& tree = Run(enemy, R"({"task": "GetCloseTarget"})");
    Frames(4);
    EXPECT_EQ(enemy.aiAttackController().attackTarget.get(), &defended);
    EXPECT_EQ(enemy.animator->currentState(), "Attack");
    EXPECT_NEAR(enemy.transform().forward().x, 1.0f, 1e-4f) << "faces the target";
    EXPECT_FALSE(tree.treeEnabled());
}

TEST_F(TasksTest, CloseTargetIgnoresItsOwnCampAndTheDeadAndTakesAnOpponent) {
    // Everything around this unit is 0.5 away and so within reach: the defended target, a unit of
    // its own camp and a dead opponent. Each is ruled out for a different reason, and the task
    // must go on running instead of failing.
    AIBase& friendUnit = Unit<AIBase>(AICamp::Friend, {0, 0, 0});
    Animate(friendUnit);
    game::Limit& defended = Defended({0.5f, 0, 0});
    Body(defended.gameObject(), 19);  // only enemies attack the defended target
    AIBase& mate = Unit<AIBase>(AICamp::Friend, {0, 0, 0.5f});
    Body(mate.gameObject(), 17);
    AIBase& corpse = Unit<AIBase>(AICamp::Enemy, {0, 0, -0.5f});
    Body(corpse.gameObject(), 17);
    corpse.SetIsDie(true);
    friendUnit.attackRadius = 1;
    BehaviorTree& tree = Run(friendUnit, R"({"task": "GetCloseTarget"})");
    Frames(6);
    EXPECT_EQ(friendUnit.aiAttackController().attackTarget.get(), nullptr);
    EXPECT_TRUE(tree.treeEnabled()) << "running while nothing suitable is close";
    // The task is still running at this point, so it must notice an opponent that turns up later.
    AIBase& foe = Unit<AIBase>(AICamp::Enemy, {-0.5f, 0, 0});
    Body(foe.gameObject(), 17);
    Frames(4);
    EXPECT_EQ(friendUnit.aiAttackController().attackTarget.get(), &foe);
    EXPECT_FALSE(tree.treeEnabled());
}

TEST_F(TasksTest, MovePathOnAOnePointPathStartsNothingAndSucceeds) {
    AIBase& unit = Unit<AIBase>(AICamp::Enemy);
    // A path with a single point has no stretch to walk. The task must end without an order to the
    // mover, even though the point is 5 units away.
    unit.aIMovePathData.pathPoints = {{0, Vec3(0, 0, 5), 0}};
    Frames(1);
    BehaviorTree& tree = Run(unit, R"({"task": "MovePath"})");
    Frames(1);
    EXPECT_FALSE(unit.aiMove->isMove);
    EXPECT_FALSE(unit.aiMove->hasPath);
    EXPECT_FALSE(tree.treeEnabled());
}

TEST_F(TasksTest, SniperAimsThreeSecondsDrawingItsLineAndHidesTheMuzzleWhenDone) {
    // The same scene is played twice, once to the natural end of the aim and once cut off, because
    // the muzzle must be hidden either way.
    for (const bool interrupted : {false, true}) {
        auto& sniper = Unit<game::AISniper>(AICamp::Enemy, {0, 0, 0});
        Animate(sniper);
        GameObject& spine = engine().CreateObject("Spine", &sniper.transform());
        spine.transform().SetLocalPosition({0, 1.2f, 0});
        GameObject& gun = engine().CreateObject("Gun", &spine.transform());
        gun.transform().SetLocalPosition({0.2f, 0, 0.3f});
        GameObject& muzzle = engine().CreateObject("QiangKou", &gun.transform());
        muzzle.transform().SetLocalPosition({0, 0, 0.5f});
        auto& line = muzzle.AddComponent<LineRenderer>();
        // Starts hidden, so that seeing it active later can only be the task's doing.
        muzzle.SetActive(false);
        sniper.QiangKou = ObjectRef(&muzzle);
        sniper.spine = ObjectRef(&spine);
        sniper.weapon = ObjectRef(&gun);
        sniper.lineRenderer = Ref<LineRenderer>(&line);
        game::Limit& target = Defended({10, 0, 0});
        sniper.aiAttackController().attackTarget = Ref<game::IHurtObject>(&target);
        Frames(1);
        BehaviorTree& tree = Run(sniper, R"({"task": "SniperAim"})");
        Frames(1);
        EXPECT_TRUE(muzzle.activeSelf());
        EXPECT_EQ(sniper.animator->currentState(), "Aim");
        EXPECT_NEAR(sniper.transform().forward().x, 1.0f, 1e-4f);
        // The line ends 1 unit above the target's position of (10, 0, 0), not at its foot.
        EXPECT_EQ(line.positions[1], Vec3(10, 1, 0));
        // The muzzle, by contrast, is compared with the direction from the gun to the target's
        // position itself. A dot product within 0.001 of 1 allows about 2.6 degrees.
        const Vec3 aim = glm::normalize(target.transform().position() - gun.transform().position());
        EXPECT_NEAR(glm::dot(muzzle.transform().forward(), aim), 1.0f, 1e-3f)
            << "the muzzle points at the target";
        if (interrupted) {
            // Checked without a frame in between: stopping the tree must end the task and hide the
            // muzzle at once.
            tree.DisableTree();
            EXPECT_FALSE(muzzle.activeSelf());
        } else {
            Frames(175);  // 2.95 s of aim
            EXPECT_TRUE(tree.treeEnabled());
            // Brings the total to 181 frames, just over 3 s.
            Frames(5);
            EXPECT_FALSE(tree.treeEnabled());
            EXPECT_FALSE(muzzle.activeSelf());
        }
        // Clears the scene for the second round; the frame after it lets the destruction take
        // effect.
        engine().Destroy(sniper.gameObject());
        engine().Destroy(target.gameObject());
        Frames(1);
    }
}

TEST_F(TasksTest, SniperShotHurtsPerTickWhileTheTargetLivesTheDefendedTargetByASmallerStep) {
    AIBase& sniper = Unit<AIBase>(AICamp::Enemy);
    game::Limit& target = Defended();
    sniper.aiAttackController().attackTarget = Ref<game::IHurtObject>(&target);
    Run(sniper, R"({"task": "SniperAttack"})");
    // One shot a frame, three frames, 3 points each: 9.
    Frames(3);
    EXPECT_EQ(battle().playerHpChange, -9) << "3 a shot at the defended target";
    AIBase& victim = Unit<AIBase>(AICamp::Friend);
    // From 25 down to -5 is 30 points of damage in all. Hit points are not held at zero, so the
    // exact value shows that the shots ended with the death.
    victim.hp = 25;
    AIBase& other = Unit<AIBase>(AICamp::Enemy);
    other.aiAttackController().attackTarget = Ref<game::IHurtObject>(&victim);
    BehaviorTree& tree = Run(other, R"({"task": "SniperAttack"})");
    Frames(4);
    EXPECT_TRUE(victim.isDie());
    EXPECT_EQ(victim.hp, -5.0f);
    EXPECT_FALSE(tree.treeEnabled());
}

TEST_F(TasksTest, PlayAnimRunsItsTimeOrForeverWhenLooping) {
    struct Case {
        bool loop;
        bool doneAfter2s;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        AIBase& unit = Unit<AIBase>(AICamp::Friend);
        Animate(unit);
        Frames(1);
        BehaviorTree& tree = Run(unit, std::string(R"({"task": "PlayAnim", "fields":
            {"animName": "Cheer", "timer": 2, "loop": )") +
                                           (c.loop ? "true" : "false") + "}}");
        Frames(1);
        EXPECT_EQ(unit.animator->currentState(), "Cheer");
        Frames(118);  // 1.983 s counted
        EXPECT_TRUE(tree.treeEnabled());
        // At 121 frames the 2 s are over: the single run has ended and the looping one has not.
        Frames(2);
        EXPECT_EQ(!tree.treeEnabled(), c.doneAfter2s) << (c.loop ? "loop" : "once");
        // Five seconds more change nothing, so a finished tree stays off and a loop has no hidden
        // limit.
        Frames(300);
        EXPECT_EQ(!tree.treeEnabled(), c.doneAfter2s);
    }
}

TEST_F(TasksTest, ChaseSucceedsWithinOneMeterAndEndsWhenTheTargetDies) {
    AIBase& chaser = Unit<AIBase>(AICamp::Enemy, {0, 0, 0});
    AIBase& prey = Unit<AIBase>(AICamp::Friend, {0, 0, 5});
    Frames(1);
    chaser.aiAttackController().moveTarget = Ref<game::IHurtObject>(&prey);
    BehaviorTree& tree = Run(chaser, R"({"task": "MoveToTarget"})");
    // 40 frames are 0.67 s, enough to pass the half second before the first order, while the prey
    // is still well over 1 unit away.
    Frames(40);
    EXPECT_TRUE(chaser.aiMove->isMoveToTransform) << "ordered once 0.5 s have passed";
    EXPECT_TRUE(tree.treeEnabled());
    // Moves the prey next to the chaser so that the very next tick finds it in range.
    prey.transform().SetPosition({0, 0, 0.9f});
    Frames(1);
    EXPECT_FALSE(tree.treeEnabled());
    EXPECT_FALSE(chaser.aiMove->isMove) << "the chase ends with the task";

    // Run adds a second tree to the same unit; the first has already stopped and does not
    // interfere.
    prey.transform().SetPosition({0, 0, 9});
    BehaviorTree& again = Run(chaser, R"({"task": "MoveToTarget"})");
    Frames(2);
    // Far more damage than the prey has hit points. It is out of range at 9, so only its death can
    // end this chase.
    prey.Hurt(1000, RaycastHit{});
    Frames(1);
    EXPECT_FALSE(again.treeEnabled());
}

TEST_F(TasksTest, UnitActionTasksCallTheirUnit) {
    AIBase& bomber = Unit<AIBase>(AICamp::Enemy);
    GameObject& vest = engine().CreateObject("Vest", &bomber.transform());
    auto& explosive = vest.AddComponent<game::ExplosionGoods>();
    explosive.damage = 0;  // the blast leaves the bomber standing for the checks below
    Run(bomber, R"({"task": "BoomSelf"})");
    Frames(1);
    EXPECT_TRUE(explosive.isDie());
    EXPECT_FALSE(vest.activeSelf()) << "the carried explosive went off";

    AIBase& walker = Unit<AIBase>(AICamp::Enemy);
    Frames(1);
    // Pretends the unit is partway along its path, so that the reset to 0 can be seen.
    walker.aiMove->index = 3;
    Run(walker, R"({"task": "ResetMove"})");
    Frames(1);
    EXPECT_EQ(walker.aiMove->index, 0);

    // The temporary content root starts empty, so the coin's template has to be written before the
    // task asks for it.
    Write("GetCoin.json", R"({"kind": "template", "name": "GetCoin"})");
    auto& pig = Unit<game::AIPig>(AICamp::Friend);
    // The reference turns null once the pig's object is destroyed; the plain C++ reference may no
    // longer be used after that.
    const Ref<game::AIPig> pigRef(&pig);
    Run(pig, R"({"task": "ChangeToCoin"})");
    Frames(1);
    EXPECT_FALSE(pigRef.get()) << "the pig turned into a coin and vanished";
    EXPECT_EQ(battle().goldSounds, 1);
    EXPECT_EQ(registry().list.size(), 2u) << "only the bomber and the walker are left";
}

TEST_F(TasksTest, BomberBlownUpByHisOwnTaskDiesInsideItsTreeAndTheTreeStops) {
    Defended(Vec3(0, 0, 2));
    AIBase& bomber = Unit<AIBase>(AICamp::Enemy, Vec3(0, 0, 0));
    AIBase& beside = Unit<AIBase>(AICamp::Enemy, Vec3(3, 0, 0));
    GameObject& vest = engine().CreateObject("Boom", &bomber.transform());
    // Reads the bomb's own default step instead of a fixed number, so the check below follows a
    // change of that value.
    const int step = vest.AddComponent<game::ExplosionGoods>().targetDamage;
    const Ref<AIBase> bomberRef(&bomber);
    // After the blast comes an attack that repeats forever. If death did not stop the tree, it
    // would still be running at the check below.
    BehaviorTree& tree = Run(bomber, R"({"type": "Sequence", "children": [
        {"task": "BoomSelf"}, {"type": "Repeater", "forever": true,
                               "child": {"task": "AttackTarget"}}]})");
    Frames(2);
    EXPECT_TRUE(bomber.isDie()) << "his own blast (11) is more than his 11 hit points";
    EXPECT_TRUE(beside.isDie());
    EXPECT_FALSE(tree.treeEnabled()) << "death stops the tree that set the blast off";
    // The bomber and the unit 3 away each count as a kill, though the bomber set off the blast
    // himself.
    EXPECT_EQ(battle().kills.size(), 2u);
    EXPECT_EQ(battle().playerHpChange, -step)
        << "2 from the defended target: the bomb's step of the health bar";
    // The whole removal delay in frames, plus two for rounding and for the destruction itself.
    Frames(static_cast<int>(AIBase::kRemoveDelay * 60) + 2);
    EXPECT_FALSE(bomberRef.get()) << "the body is removed as any other";
}

TEST_F(TasksTest, SwitchBTReplacesTheTreeByTheNamedExternalOne) {
    // The file carries the name of the behaviour and lies in the BehaviorTree folder, which is
    // where SwitchBT looks it up.
    Write("BehaviorTree/FriendWin.json",
          R"({"kind": "tree", "root": {"task": "PlayAnim", "fields": {"animName": "Cheer"}}})");
    AIBase& pig = Unit<AIBase>(AICamp::Friend);
    Animate(pig);
    // The old tree only waits 9 s and plays nothing, so "Cheer" after one frame must come from the
    // new one.
    BehaviorTree& tree =
        GiveTree(pig, "Trees/Idle", R"({"kind": "tree", "root": {"type": "Wait", "seconds": 9}})");
    tree.EnableTree();
    EXPECT_TRUE(pig.behaviorCtrl().SwitchBT(game::BehaviorName::FriendWin));
    Frames(1);
    EXPECT_EQ(pig.animator->currentState(), "Cheer");
    // A unit that has no tree component gets a plain false from the switch.
    AIBase& bare = Unit<AIBase>(AICamp::Friend);
    EXPECT_FALSE(bare.behaviorCtrl().SwitchBT(game::BehaviorName::CloseEnemy)) << "no tree";
}

}  // namespace
}  // namespace rg::test
