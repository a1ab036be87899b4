/*
 * Covers the life of objects and components: handles, deferred and immediate destruction, lookups,
 * construction scopes and scene changes. Destroy only marks its target, which stays usable until
 * the end of the frame, so the tests call Frames(1) before they expect it gone; DestroyImmediate
 * needs no frame. Recorder logs hook order where that matters, while Soldier and Barrel share an
 * interface, so lookups can be tried by concrete type, base class and interface.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"
#include "tests/engine/core/HookLog.h"

namespace rg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An interface some components implement, as game contracts do.
class IDamageable {
  public:
    // The interface does not derive from Component, so finding it on an object needs a cast across
    // the class hierarchy.
    virtual ~IDamageable() = default;
    virtual void Hurt(int amount) = 0;
};

class Unit : public Component {};
class Soldier : public Unit, public IDamageable {
  public:
    void Hurt(int amount) override { hp -= amount; }
    int hp = 10;
};
class Barrel : public Component, public IDamageable {
  public:
    void Hurt(int) override {}
};

class ObjectsTest : public EngineTest {
  protected:
    // Without a parent the object becomes a root of the scene that is active at that moment; tests
    // with several scenes rely on this.
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        return engine().CreateObject(name, parent ? &parent->transform() : nullptr);
    }
    HookLog log;
};

TEST_F(ObjectsTest, HandlesReadEmptyOnceTheirTargetIsDestroyed) {
    GameObject& o = Make("o");
    Soldier& s = o.AddComponent<Soldier>();
    const ObjectRef objectRef(&o);
    const Ref<Soldier> soldierRef(s);
    const Ref<Unit> baseRef(s);
    // With two bases, the IDamageable part of a Soldier need not share the Component's address.
    // The handle must track the component and still give back the interface pointer.
    const Ref<IDamageable> interfaceRef(static_cast<IDamageable*>(&s));
    EXPECT_EQ(objectRef.get(), &o);
    EXPECT_EQ(interfaceRef.get(), static_cast<IDamageable*>(&s));

    engine().Destroy(o);
    EXPECT_TRUE(objectRef) << "destruction waits for the end of the frame";
    EXPECT_TRUE(soldierRef);
    Frames(1);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(soldierRef);
    EXPECT_FALSE(baseRef);
    EXPECT_FALSE(interfaceRef);
    EXPECT_EQ(interfaceRef.get(), nullptr);

    // The freed slots are reused; the old handles must not see the newcomers.
    GameObject& next = Make("next");
    // Gives the newcomer the same kind of component, so that a handle which compared slots alone
    // would wrongly resolve to it.
    next.AddComponent<Soldier>();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(soldierRef);
    EXPECT_TRUE(ObjectRef(&next));
}

TEST_F(ObjectsTest, HandlesFromAnEarlierEngineNeverResolve) {
    GameObject& o = Make("o");
    const ObjectRef old(&o);
    const Ref<Soldier> oldSoldier(o.AddComponent<Soldier>());
    Restart();
    // Repeats the same creation steps, so slot numbers alone cannot tell the two engines apart.
    Make("o").AddComponent<Soldier>();  // same slots in the new engine
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldSoldier);
    // With the engine gone, a handle must read empty instead of looking up its target.
    engine_.reset();
    EXPECT_FALSE(old) << "no engine at all";
}

TEST_F(ObjectsTest, ComponentDestroyedAloneLeavesItsObject) {
    GameObject& o = Make("o");
    Soldier& s = o.AddComponent<Soldier>();
    Barrel& b = o.AddComponent<Barrel>();
    const Ref<Soldier> ref(s);
    engine().Destroy(s);
    // The request shows at once, although the component stays until the end of the frame.
    EXPECT_TRUE(s.destroyRequested());
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<Soldier>(), nullptr);
    // The soldier was added first and would have been the match; with it gone, the barrel is the
    // next.
    EXPECT_EQ(o.GetComponent<IDamageable>(), &b);
    EXPECT_TRUE(ObjectRef(&o));
}

TEST_F(ObjectsTest, DeferredDestructionRunsHooksChildrenFirstAtFrameEnd) {
    GameObject& root = Make("root");
    root.AddComponent<Recorder>(log, "root");
    GameObject& child = Make("child", &root);
    child.AddComponent<Recorder>(log, "child");
    Make("grandchild", &child).AddComponent<Recorder>(log, "grandchild");
    Frames(1);
    log.clear();

    engine().Destroy(root);
    engine().Destroy(root);  // twice is harmless
    // The child is requested separately as well as through its parent, yet its Destroy line may
    // appear only once.
    engine().Destroy(child);
    EXPECT_TRUE(child.destroyRequested()) << "a child of a destroyed object reads as destroyed";
    // Nothing has been removed yet; all three objects count until the frame ends.
    EXPECT_EQ(engine().objectCount(), 3u);
    Frames(1);
    // Keeps the Destroy lines alone, since the frame also logs the steps and Disable.
    const auto destroys = [&] {
        HookLog out;
        for (const auto& l : log) {
            if (l.ends_with(":Destroy")) {
                out.push_back(l);
            }
        }
        return out;
    }();
    EXPECT_THAT(destroys, ElementsAre("grandchild:Destroy", "child:Destroy", "root:Destroy"));
    EXPECT_EQ(engine().objectCount(), 0u);
    EXPECT_THAT(engine().scenes().activeScene().roots(), IsEmpty());
}

TEST_F(ObjectsTest, ImmediateDestructionHappensAtOnce) {
    GameObject& parent = Make("parent");
    GameObject& o = Make("o", &parent);
    o.AddComponent<Recorder>(log, "o");
    const ObjectRef ref(&o);
    engine().DestroyImmediate(o);
    EXPECT_FALSE(ref);
    EXPECT_THAT(log, ElementsAre("o:Create", "o:Enable", "o:Disable", "o:Destroy"));
    // The parent's child list must be updated at once too, or it would keep a pointer to a
    // destroyed object.
    EXPECT_EQ(parent.transform().childCount(), 0u);
    Frames(1);  // nothing left to do at the frame's end
    EXPECT_EQ(engine().objectCount(), 1u);
}

TEST_F(ObjectsTest, DestructionHooksMayDestroyMore) {
    // A destruction hook that destroys another object: both are gone by the frame's end.
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    Recorder& ra = a.AddComponent<Recorder>(log, "a");
    const ObjectRef refB(&b);
    // Runs while the end-of-frame destruction is under way, so the request for b arrives during
    // that pass. The pass has to pick up such late requests, because one frame must be enough for
    // both.
    ra.onDestroy = [&] { engine().Destroy(b); };
    engine().Destroy(a);
    Frames(1);
    EXPECT_FALSE(refB);
}

TEST_F(ObjectsTest, DetachChildrenMovesThemToTheSceneRootKeepingTheirPose) {
    GameObject& parent = Make("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    GameObject& a = Make("a", &parent);
    GameObject& b = Make("b", &parent);
    a.transform().SetLocalPosition({0, 0, 1});
    // The parent's yaw of 90 degrees turns the local offset (0, 0, 1) into (1, 0, 0), so a stands
    // at (11, 0, 0) in the world.
    const Vec3 worldA = a.transform().position();

    parent.transform().DetachChildren();
    EXPECT_EQ(parent.transform().childCount(), 0u);
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), nullptr);
    // Detached children are appended to the scene's roots in their child order.
    EXPECT_THAT(engine().scenes().activeScene().roots(), ElementsAre(&parent, &a, &b));
    EXPECT_NEAR(glm::distance(a.transform().position(), worldA), 0.0f, 1e-5f);
    // The rotation that came from the parent has become the child's own.
    EXPECT_NEAR(a.transform().eulerAngles().y, 90.0f, 1e-3f);

    // Detached children outlive their old parent.
    engine().Destroy(parent);
    Frames(1);
    EXPECT_TRUE(ObjectRef(&a));
    EXPECT_TRUE(ObjectRef(&b));
}

TEST_F(ObjectsTest, ComponentLookupsMatchBasesAndInterfaces) {
    GameObject& o = Make("o");
    Barrel& barrel = o.AddComponent<Barrel>();
    Soldier& soldier = o.AddComponent<Soldier>();
    EXPECT_EQ(o.GetComponent<Soldier>(), &soldier);
    EXPECT_EQ(o.GetComponent<Unit>(), &soldier) << "a derived type matches its base";
    EXPECT_EQ(o.GetComponent<IDamageable>(), &barrel) << "first in the order added";
    EXPECT_THAT(o.GetComponents<IDamageable>(), ElementsAre(static_cast<IDamageable*>(&barrel),
                                                            static_cast<IDamageable*>(&soldier)));
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
}

TEST_F(ObjectsTest, LookupsInChildrenAndParents) {
    // root
    //   a (Soldier)
    //     a1 (Soldier, inactive)
    //   b
    //     b1 (Soldier)
    GameObject& root = Make("root");
    GameObject& a = Make("a", &root);
    GameObject& a1 = Make("a1", &a);
    GameObject& b = Make("b", &root);
    GameObject& b1 = Make("b1", &b);
    Soldier& sa = a.AddComponent<Soldier>();
    Soldier& sa1 = a1.AddComponent<Soldier>();
    Soldier& sb1 = b1.AddComponent<Soldier>();
    // Only a1 itself is switched off; its parent a stays active and is still found.
    a1.SetActive(false);

    EXPECT_EQ(root.GetComponentInChildren<Soldier>(), &sa) << "depth-first in child order";
    EXPECT_EQ(b.GetComponentInChildren<Soldier>(), &sb1);
    // The skip applies to the object where the search starts, not just to those below it.
    EXPECT_EQ(a1.GetComponentInChildren<Soldier>(), nullptr) << "inactive skipped";
    EXPECT_EQ(a1.GetComponentInChildren<Soldier>(true), &sa1);
    EXPECT_THAT(root.GetComponentsInChildren<Soldier>(), ElementsAre(&sa, &sb1));
    // Depth-first order: a, then its child a1, then b1 in the other branch.
    EXPECT_THAT(root.GetComponentsInChildren<Soldier>(true), ElementsAre(&sa, &sa1, &sb1));

    Unit& own = b.AddComponent<Unit>();
    EXPECT_EQ(b1.GetComponentInParent<Soldier>(), &sb1) << "self first";
    EXPECT_EQ(b1.GetComponentInParent<Barrel>(), nullptr);
    EXPECT_EQ(b.GetComponentInParent<Unit>(), &own);
    // Two levels above b1; b in between has no Barrel, so the search has to go on past it.
    root.AddComponent<Barrel>();
    EXPECT_EQ(b1.GetComponentInParent<Barrel>(), root.GetComponent<Barrel>()) << "ancestors";

    // Path parts are separated by "/" and start below the transform that is searched, so the
    // root's own name is left out.
    EXPECT_EQ(root.transform().Find("b/b1"), &b1.transform());
    EXPECT_EQ(root.transform().Find("b/missing"), nullptr);
}

TEST_F(ObjectsTest, FindByNameSeesActiveObjectsOfLoadedScenes) {
    GameObject& outer = Make("outer");
    GameObject& inner = Make("Target", &outer);
    EXPECT_EQ(engine().Find("Target"), &inner);
    outer.SetActive(false);
    EXPECT_EQ(engine().Find("Target"), nullptr) << "inactive in the hierarchy";
    // Makes the target findable again for the check after the unload.
    outer.SetActive(true);

    Scene& level = engine().scenes().CreateScene("Level");
    // New root objects go into the active scene, which puts "Other" into the level.
    engine().scenes().SetActiveScene(level);
    GameObject& other = Make("Other");
    EXPECT_EQ(engine().Find("Other"), &other);
    engine().scenes().Unload(level);
    EXPECT_EQ(engine().Find("Other"), nullptr) << "unloading scenes are skipped at once";
    // Unloading the level must not touch objects of the first scene.
    EXPECT_EQ(engine().Find("Target"), &inner);
    Frames(1);
    EXPECT_EQ(engine().Find("Nobody"), nullptr);
}

TEST_F(ObjectsTest, FindAllOfTypeWalksCreationOrderOfFindableObjects) {
    GameObject& a = Make("a");
    GameObject& hidden = Make("hidden");
    GameObject& b = Make("b");
    Soldier& sa = a.AddComponent<Soldier>();
    hidden.AddComponent<Soldier>();
    hidden.SetActive(false);
    Barrel& barrel = b.AddComponent<Barrel>();
    Soldier& sb = b.AddComponent<Soldier>();
    EXPECT_THAT(engine().FindAll<Soldier>(), ElementsAre(&sa, &sb));
    // The order follows the creation of the components: sa, then the barrel, then sb on the same
    // object. The hidden soldier is left out.
    EXPECT_THAT(engine().FindAll<IDamageable>(),
                ElementsAre(static_cast<IDamageable*>(&sa), static_cast<IDamageable*>(&barrel),
                            static_cast<IDamageable*>(&sb)));
    EXPECT_EQ(engine().FindFirst<Barrel>(), &barrel);

    Scene& level = engine().scenes().CreateScene("Level");
    engine().scenes().SetActiveScene(level);
    Make("c").AddComponent<Soldier>();
    // The search spans all loaded scenes: sa, sb and the new one in the level.
    EXPECT_EQ(engine().FindAll<Soldier>().size(), 3u);
    engine().scenes().Unload(level);
    // No frame has run since Unload, so the level's soldier drops out at once.
    EXPECT_THAT(engine().FindAll<Soldier>(), ElementsAre(&sa, &sb));

    engine().Destroy(a);
    Frames(1);
    EXPECT_THAT(engine().FindAll<Soldier>(), ElementsAre(&sb));
}

TEST_F(ObjectsTest, FindAllStaysCurrentThroughAddsAndRemovalsWhicheverTypeWasAskedFirst) {
    // Soldier is asked for before any exists, IDamageable only once some do: both lists must see
    // every change after that.
    EXPECT_THAT(engine().FindAll<Soldier>(), IsEmpty());
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    Soldier& first = a.AddComponent<Soldier>();
    Barrel& barrel = b.AddComponent<Barrel>();
    Soldier& second = b.AddComponent<Soldier>();
    // First query for this type, made after its components exist, so the list must be filled from
    // what is already there.
    EXPECT_THAT(engine().FindAll<IDamageable>(),
                ElementsAre(static_cast<IDamageable*>(&first), static_cast<IDamageable*>(&barrel),
                            static_cast<IDamageable*>(&second)));

    // Disabling the component is not the same as deactivating its object: this one stays in the
    // list, while components on inactive objects are left out.
    second.SetEnabled(false);
    EXPECT_THAT(engine().FindAll<Soldier>(), ElementsAre(&first, &second))
        << "a disabled component on an active object is found";
    engine().Destroy(first);
    EXPECT_THAT(engine().FindAll<Soldier>(), ElementsAre(&first, &second))
        << "found until the end of the frame";
    Frames(1);
    EXPECT_THAT(engine().FindAll<Soldier>(), ElementsAre(&second));
    EXPECT_EQ(engine().FindFirst<IDamageable>(), static_cast<IDamageable*>(&barrel));

    // Many made and removed at once, the list keeps creation order.
    std::vector<Soldier*> made;
    for (int i = 0; i < 40; ++i) {
        made.push_back(&Make("s").AddComponent<Soldier>());
    }
    // Removes indices 0, 2, 4 and so on, which leaves 20 gaps spread through the list. Filling a
    // gap with the last entry would break the order.
    for (int i = 0; i < 40; i += 2) {
        engine().DestroyImmediate(made[static_cast<size_t>(i)]->gameObject());
    }
    // The expected list is second followed by the 20 soldiers at odd indices.
    std::vector<Soldier*> expected{&second};
    for (int i = 1; i < 40; i += 2) {
        expected.push_back(made[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(engine().FindAll<Soldier>(), expected) << "destroyed at once: gone at once";
    Frames(1);
    // The frame's end must neither bring back nor drop anything after the immediate removals.
    EXPECT_EQ(engine().FindAll<Soldier>(), expected);
    GameObject& late = Make("late");
    Soldier& last = late.AddComponent<Soldier>();
    expected.push_back(&last);
    EXPECT_EQ(engine().FindAll<Soldier>(), expected);

    // Moving under an inactive parent hides, moving back shows.
    GameObject& box = Make("box");
    box.SetActive(false);
    // The soldier's own object is still active; only its new parent is not.
    late.transform().SetParent(&box.transform());
    expected.pop_back();
    EXPECT_EQ(engine().FindAll<Soldier>(), expected);
    late.transform().SetParent(nullptr);
    // It returns to the end because it is the newest soldier.
    expected.push_back(&last);
    EXPECT_EQ(engine().FindAll<Soldier>(), expected);
}

TEST_F(ObjectsTest, ConstructionScopeHoldsHooksUntilTheOutermostCloses) {
    {
        // Holds the hooks back for as long as the returned object lives. Scopes nest, and closing
        // the outermost one runs the hooks.
        auto outer = engine().BeginConstruction();
        GameObject& root = Make("root");
        root.AddComponent<Recorder>(log, "root");
        {
            auto inner = engine().BeginConstruction();
            Make("child", &root).AddComponent<Recorder>(log, "child");
        }
        EXPECT_THAT(log, IsEmpty()) << "the inner scope closing runs nothing";
        // Made before its parent, then reparented: still runs after it.
        GameObject& grand = Make("grand");
        grand.AddComponent<Recorder>(log, "grand");
        GameObject& late = Make("late");
        late.AddComponent<Recorder>(log, "late");
        // After this the creation order (grand, late) is the reverse of the tree order, and the
        // hooks must follow the tree.
        grand.transform().SetParent(&late.transform());
        EXPECT_THAT(log, IsEmpty());
    }
    // Each component gets Create and Enable together before the next one starts, with parents
    // ahead of their children.
    EXPECT_THAT(log, ElementsAre("root:Create", "root:Enable", "child:Create", "child:Enable",
                                 "late:Create", "late:Enable", "grand:Create", "grand:Enable"));
}

TEST_F(ObjectsTest, ConstructionScopeCoversComponentsAddedToExistingObjects) {
    GameObject& existing = Make("existing");
    // Takes the object through a frame first, so it is no longer new when the scope opens.
    Frames(1);
    {
        auto scope = engine().BeginConstruction();
        existing.AddComponent<Recorder>(log, "added");
        GameObject& child = Make("child", &existing);
        child.AddComponent<Recorder>(log, "child");
        EXPECT_THAT(log, IsEmpty());
    }
    EXPECT_THAT(log, ElementsAre("added:Create", "added:Enable", "child:Create", "child:Enable"));
}

TEST_F(ObjectsTest, ConstructedObjectsDestroyedInsideTheScopeRunNoHooks) {
    {
        auto scope = engine().BeginConstruction();
        GameObject& o = Make("o");
        o.AddComponent<Recorder>(log, "o");
        engine().DestroyImmediate(o);
    }
    // Not even Destroy is logged: Create never ran, so there is nothing to undo. The pending hooks
    // must be dropped with the object, or closing the scope would call into a destroyed component.
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(engine().objectCount(), 0u);
}

TEST_F(ObjectsTest, LayersTagsAndActiveFlags) {
    GameObject& o = Make("o");
    // Layers are clamped to 0 to 31: 32 becomes 31 and -1 becomes 0.
    const struct { int in, out; } layers[] = {{0, 0}, {17, 17}, {31, 31}, {32, 31}, {-1, 0}};
    for (const auto& c : layers) {
        o.SetLayer(c.in);
        EXPECT_EQ(o.layer(), c.out) << c.in;
    }
    EXPECT_EQ(o.tag(), "Untagged");
    o.SetTag("Player");
    EXPECT_EQ(o.tag(), "Player");

    GameObject& child = Make("child", &o);
    o.SetActive(false);
    // The child's own flag is untouched, so it becomes active again with its parent.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(ObjectsTest, ReparentingAcrossScenesMovesTheSubtree) {
    Scene& start = engine().scenes().activeScene();
    Scene& level = engine().scenes().CreateScene("Level");
    GameObject& holder = Make("holder");
    engine().scenes().SetActiveScene(level);
    GameObject& content = Make("content");
    GameObject& leaf = Make("leaf", &content);
    // The holder was made before the level became active and belongs to the first scene, so
    // content and its child leaf have to change scene with the move.
    content.transform().SetParent(&holder.transform());
    EXPECT_EQ(&content.scene(), &start);
    EXPECT_EQ(&leaf.scene(), &start);
    EXPECT_THAT(level.roots(), IsEmpty());
    // A transform never becomes its own ancestor.
    holder.transform().SetParent(&leaf.transform());
    // The chain is holder, content, leaf. Putting holder under leaf would close a loop, so the
    // call leaves holder a root.
    EXPECT_EQ(holder.transform().parent(), nullptr);
}

}  // namespace
}  // namespace rg::test
