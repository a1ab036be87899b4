/*
 * Writes template files as JSON, loads them through the resources and instantiates them, then
 * checks the resulting object trees or the error text. Problems surface at two stages: loading
 * finds bad keys, unknown types, missing paths, cycles and oversized trees, while instantiating
 * finds a reference whose object lacks the wanted component, or a creation hook that throws. The
 * test components record what happened during creation, which lets the tests check hook order and
 * that references were bound first. Failed builds are checked by comparing the engine's object
 * count before and after.
 */
#include "engine/content/Template.h"

#include <gtest/gtest.h>

#include <sstream>

#include "ContentFixture.h"
#include "TestComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/content/TemplateWriter.h"

namespace rg::test {
namespace {

// A soldier: body with a head deep below it, and an aim that points at the head's health.
constexpr const char* kSoldier = R"({
  "kind": "template",
  "name": "Soldier",
  "tag": "Enemy",
  "layer": 9,
  "position": [1, 2, 3],
  "components": [
    { "type": "TestAim", "fields": { "target": "Body/Neck/Head", "anchor": ".",
                                     "waypoints": ["Body", "Body/Neck"] } }
  ],
  "children": [
    { "name": "Body", "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "children": [
        { "name": "Neck", "active": false,
          "children": [
            { "name": "Head", "components": [
                { "type": "TestHealth", "fields": { "hitPoints": 40, "tint": [255, 0, 0] } } ] }
          ] }
      ] }
  ]
})";

class TemplateTest : public ContentTest {
  protected:
    void SetUp() override {
        ContentTest::SetUp();
        // The list of names is static and outlives a test, so names left by an earlier one would
        // spoil the order checks.
        TestHealth::created().clear();
    }
    // Return the ContentError message of loading template `path`, or "" when it loads.
    std::string LoadError(const std::string& path) {
        // Only loads and builds no objects, so errors that appear during instantiation do not show
        // up here. Exceptions other than ContentError pass through to the test.
        try {
            resources().LoadTemplate(path);
        } catch (const ContentError& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(TemplateTest, BuildsNestedChildrenWithPropertiesAndFields) {
    Write("Units/Soldier.json", kSoldier);
    GameObject& soldier = Instantiate(*resources().LoadTemplate("Units/Soldier"));
    EXPECT_EQ(soldier.name(), "Soldier");
    EXPECT_EQ(soldier.tag(), "Enemy");
    EXPECT_EQ(soldier.layer(), 9);
    EXPECT_EQ(soldier.transform().localPosition(), Vec3(1, 2, 3));
    Transform* body = soldier.transform().Find("Body");
    ASSERT_NE(body, nullptr);
    // A turn of 90 degrees about y takes forward from +z to +x. The tolerance allows for rounding
    // in the rotation.
    EXPECT_NEAR(body->forward().x, 1.0f, 1e-5f);
    EXPECT_EQ(body->localScale(), Vec3(2, 2, 2));
    Transform* head = soldier.transform().Find("Body/Neck/Head");
    ASSERT_NE(head, nullptr);
    // The head itself is not marked inactive; it is so because its parent Neck is. Find still
    // reaches it.
    EXPECT_FALSE(head->gameObject().activeInHierarchy());
    auto* health = head->gameObject().GetComponent<TestHealth>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->hitPoints_, 40);
    // Three numbers are enough for a colour: 255 becomes 1 and the missing alpha becomes 1.
    EXPECT_EQ(health->tint_, (Color{1, 0, 0, 1}));
    // Soldier, Body, Neck and Head; components do not count.
    EXPECT_EQ(resources().LoadTemplate("Units/Soldier")->objectCount(), 4u);
}

TEST_F(TemplateTest, ReferencesReachDeepComponentsAndAreBoundBeforeHooks) {
    Write("Units/Soldier.json", kSoldier);
    // Make the head active so its creation hook runs too.
    Write("Units/Open.json", R"({"template": "Units/Soldier",
        "overrides": [{"path": "Body/Neck", "active": true}]})");
    GameObject& soldier = Instantiate(*resources().LoadTemplate("Units/Open"));
    auto* aim = soldier.GetComponent<TestAim>();
    ASSERT_NE(aim, nullptr);
    Transform* head = soldier.transform().Find("Body/Neck/Head");
    EXPECT_EQ(aim->target_.get(), head->gameObject().GetComponent<TestHealth>());
    // The anchor is written as ".", which means the root of the template.
    EXPECT_EQ(aim->anchor_.get(), &soldier);
    ASSERT_EQ(aim->waypoints_.size(), 2u);
    EXPECT_EQ(aim->waypoints_[1].get(), &soldier.transform().Find("Body/Neck")->gameObject());
    // Set in the aim's creation hook, so it is true only if the target was bound before hooks ran.
    EXPECT_TRUE(aim->boundAtCreate_);
    EXPECT_EQ(TestHealth::created(), (std::vector<std::string>{"Head"}));
}

TEST_F(TemplateTest, CreationHooksRunParentsBeforeChildren) {
    Write("Tree.json", R"({"name": "A", "components": [{"type": "TestHealth"}],
        "children": [{"name": "B", "components": [{"type": "TestHealth"}],
                      "children": [{"name": "C", "components": [{"type": "TestHealth"}]}]},
                     {"name": "D", "components": [{"type": "TestHealth"}]}]})");
    Instantiate(*resources().LoadTemplate("Tree"));
    // The order is depth first: C, below B, comes before B's sibling D.
    EXPECT_EQ(TestHealth::created(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(TemplateTest, ComponentWrittenDisabledIsCreatedButNotEnabled) {
    Write("Box.json", R"({"name": "Box", "components": [{"type": "TestHealth", "enabled": false}],
        "children": [{"name": "Lid", "components": [{"type": "TestHealth"}]}]})");
    GameObject& box = Instantiate(*resources().LoadTemplate("Box"));
    auto* shut = box.GetComponent<TestHealth>();
    ASSERT_NE(shut, nullptr);
    EXPECT_FALSE(shut->enabled());
    EXPECT_FALSE(shut->isActiveAndEnabled());
    // The enabled flag belongs to one component; the lid's own is not affected by its parent's.
    EXPECT_TRUE(box.transform().Find("Lid")->gameObject().GetComponent<TestHealth>()->enabled());
    // Its creation hook still runs, in tree order.
    EXPECT_EQ(TestHealth::created(), (std::vector<std::string>{"Box", "Lid"}));

    Write("Bad.json", R"({"components": [{"type": "TestHealth", "enabled": "no"}]})");
    EXPECT_NE(LoadError("Bad").find("Bad.json:1:40: field 'enabled'"), std::string::npos)
        << LoadError("Bad");
}

TEST_F(TemplateTest, NestedTemplateOverridesChangeOnlyThatInstance) {
    Write("Units/Soldier.json", kSoldier);
    // Keys written beside "template", such as name and position, replace those of the nested root,
    // while "overrides" reaches objects inside it by path. The second soldier sets nothing and so
    // keeps the name Soldier.
    Write("Squads/Pair.json", R"({"name": "Pair", "children": [
        {"template": "Units/Soldier", "name": "Tough", "position": [5, 0, 0],
         "overrides": [{"path": "Body/Neck/Head", "component": "TestHealth",
                        "fields": {"hitPoints": 500}},
                       {"path": ".", "tag": "Boss"}]},
        {"template": "Units/Soldier"}]})");
    GameObject& pair = Instantiate(*resources().LoadTemplate("Squads/Pair"));
    Transform* tough = pair.transform().Find("Tough");
    Transform* plain = pair.transform().Find("Soldier");
    ASSERT_NE(tough, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(tough->localPosition(), Vec3(5, 0, 0));
    EXPECT_EQ(plain->localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(tough->gameObject().tag(), "Boss");
    EXPECT_EQ(plain->gameObject().tag(), "Enemy");
    auto hp = [](Transform* t) {
        return t->Find("Body/Neck/Head")->gameObject().GetComponent<TestHealth>()->hitPoints_;
    };
    // Both soldiers come from the same file, so 40 on the plain one shows that the override did
    // not leak into the shared template.
    EXPECT_EQ(hp(tough), 500);
    EXPECT_EQ(hp(plain), 40);
    // Each copy's references stay inside that copy.
    EXPECT_EQ(tough->gameObject().GetComponent<TestAim>()->anchor_.get(), &tough->gameObject());
    EXPECT_EQ(plain->gameObject().GetComponent<TestAim>()->anchor_.get(), &plain->gameObject());
}

TEST_F(TemplateTest, WrittenTreeReadsBackTheSame) {
    Write("Units/Soldier.json", kSoldier);
    GameObject& first = Instantiate(*resources().LoadTemplate("Units/Soldier"));
    Json written = WriteObjectTree(first);
    Write("Units/Copy.json", written.dump(2));
    GameObject& copy = Instantiate(*resources().LoadTemplate("Units/Copy"));
    // Compares two written forms, so a field the writer dropped from both would still be equal.
    // The target is therefore checked on the objects too.
    EXPECT_EQ(WriteObjectTree(copy), written);
    auto* aim = copy.GetComponent<TestAim>();
    EXPECT_EQ(aim->target_.get(),
              copy.transform().Find("Body/Neck/Head")->gameObject().GetComponent<TestHealth>());
}

TEST_F(TemplateTest, InstantiatesUnderAParentAtAPose) {
    Write("Units/Soldier.json", kSoldier);
    GameObject& post = engine().CreateObject("Post");
    post.transform().SetPosition(Vec3(10, 0, 0));
    // The pose is relative to the parent and replaces the position in the file: x is 10 + 0, not
    // 10 + 1, and z is 0 + 2.
    GameObject& s = Instantiate(*resources().LoadTemplate("Units/Soldier"), &post.transform(),
                                Vec3(0, 0, 2), QuatFromEuler(Vec3(0, 180, 0)));
    EXPECT_EQ(s.transform().parent(), &post.transform());
    Vec3 p = s.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-5f);
    EXPECT_NEAR(p.z, 2, 1e-5f);
    // Half a turn about y points forward at -z.
    EXPECT_NEAR(s.transform().forward().z, -1, 1e-5f);
}

TEST_F(TemplateTest, BadTemplatesNameFileLineAndProblem) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Positions name the offending key, or for malformed JSON the place where parsing stopped: in
    // the last case the brace at column 26, where a value should be.
    const Case cases[] = {
        {"{\"name\": \"A\",\n \"colour\": 1}", "T.json:2:2: field 'colour': unknown object key"},
        {"{\"components\": [\n {\"type\": \"NoSuchThing\"}]}", "T.json:2:3: field 'type'"},
        {"{\"components\": [{\"type\": \"TestHealth\",\n \"fields\": {\"hp\": 1}}]}",
         "T.json:2:13: field 'hp': component TestHealth has no field"},
        {"{\"components\": [{\"type\": \"TestAim\",\n \"fields\": {\"target\": \"Body/Nope\"}}],"
         " \"children\": [{\"name\": \"Body\"}]}",
         "T.json:2:13: field 'target': reference \"Body/Nope\" names no object"},
        {"{\"layer\": 40}", "outside 0-31"},
        {"{\"kind\": \"scene\", \"roots\": []}",
         "T.json:1:2: field 'kind': expected a template file"},
        {"{\"template\": \"Missing\"}", "\"Missing\" not found"},
        {"{\"name\": \"A\", \"overrides\": []}", "overrides need a nested"},
        {"{\n  \"name\": \"A\",\n  \"children\": [ {\"name\": } ]\n}",
         "T.json:3:26: malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The cases share one path, so the cache is cleared to make each load read the text just
        // written.
        resources().ClearCache();
        Write("T.json", c.text);
        std::string error = LoadError("T");
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST_F(TemplateTest, OverrideTargetsMustExist) {
    Write("Units/Soldier.json", kSoldier);
    Write("A.json", R"({"template": "Units/Soldier",
        "overrides": [{"path": "Body/Arm", "active": false}]})");
    // Body exists but has no TestHealth. An override changes a component that is there and does
    // not add one.
    Write("B.json", R"({"template": "Units/Soldier",
        "overrides": [{"path": "Body", "component": "TestHealth", "fields": {"hitPoints": 1}}]})");
    EXPECT_NE(LoadError("A").find("\"Body/Arm\" names no object"), std::string::npos);
    EXPECT_NE(LoadError("B").find("has no TestHealth to override"), std::string::npos);
}

TEST_F(TemplateTest, TemplateCycleIsReportedWithItsPath) {
    // A places B and B places A; the message lists the chain from the file asked for to the one
    // that repeats.
    Write("Loop/A.json", R"({"children": [{"template": "Loop/B"}]})");
    Write("Loop/B.json", R"({"children": [{"template": "Loop/A"}]})");
    std::string error = LoadError("Loop/A");
    EXPECT_NE(error.find("template cycle: Loop/A -> Loop/B -> Loop/A"), std::string::npos) << error;
    // A broken load leaves nothing half-cached: once fixed, it loads.
    Write("Loop/B.json", R"({"name": "Leaf"})");
    resources().ClearCache();
    EXPECT_EQ(LoadError("Loop/A"), "");
}

TEST_F(TemplateTest, FailedInstantiationLeavesNoObjects) {
    // The path exists but the object there has no TestHealth: found only when binding.
    Write("Bad.json", R"({"components": [{"type": "TestAim", "fields": {"target": "Body"}}],
        "children": [{"name": "Body"}]})");
    // Loading succeeds because the path "Body" names an object; the component type is not checked
    // until the reference is bound.
    auto tpl = resources().LoadTemplate("Bad");
    size_t before = engine().objectCount();
    try {
        Instantiate(*tpl);
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Bad.json:1:48: field 'target'"), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("has no component of type rg::test::TestHealth"),
                  std::string::npos)
            << e.what();
    }
    // No frame has run since the failure, so the objects are gone by the time the error arrives.
    EXPECT_EQ(engine().objectCount(), before);
    EXPECT_TRUE(TestHealth::created().empty());
}

TEST_F(TemplateTest, FilesThatWouldBuildTooManyObjectsAreRefusedWhereTheyGoOver) {
    // Each level holds two copies of the one below: level k builds 2^(k+1) - 1 objects, and
    // entering a level that placed level 22 tried to build millions.
    Write("D0.json", R"({"name": "Leaf"})");
    for (int k = 1; k <= 22; ++k) {
        std::ostringstream text;
        // Each raw string stops right after the D so that the number can follow. For k = 1 the
        // text is {"children": [{"template": "D0"}, {"template": "D0"}]}.
        text << R"({"children": [{"template": "D)" << k - 1 << R"("}, {"template": "D)" << k - 1
             << R"("}]})";
        std::ostringstream name;
        name << 'D' << k << ".json";
        Write(name.str(), text.str());
    }
    // 2^17 - 1 = 131071, the largest level within the limit of 200000.
    EXPECT_EQ(resources().LoadTemplate("D16")->objectCount(), 131071u);
    const std::string error = LoadError("D22");
    // D17 would build 2^18 - 1 = 262143 objects. The error names it rather than D22, as it is the
    // lowest level that goes over.
    EXPECT_NE(error.find("D17.json:1:1: this object would build more than 200000 objects"),
              std::string::npos)
        << error;
    // Two copies of a level that fits are over the budget in a scene too, at the second.
    Write("Scene.json", R"({"kind": "scene", "roots": [{"template": "D16"},
        {"template": "D16"}]})");
    try {
        resources().LoadScene("Scene");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        // The first root fits with 131071 objects; the second brings the sum to 262142. It starts
        // at column 9, after eight spaces.
        EXPECT_NE(std::string(e.what()).find("Scene.json:2:9: the scene would build more than"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(TemplateTest, AHookThatThrowsUndoesTheBuildAndReachesTheCaller) {
    // A file a creation hook loads is broken: the error must come out of Instantiate, not end
    // the program from the scope's destructor.
    Write("Broken.json", "garbage");
    Write("Loads.json", R"({"children": [{"name": "Part", "components": [
        {"type": "TestLoader", "fields": {"resource": "Broken"}}]}]})");
    Write("Scene.json", R"({"kind": "scene", "roots": [{"template": "Loads"}]})");
    const size_t before = engine().objectCount();
    const auto tpl = resources().LoadTemplate("Loads");
    // Loads.json is valid and loads without error; Broken.json is read only when the part's
    // creation hook runs.
    EXPECT_THROW(Instantiate(*tpl), ContentError);
    EXPECT_EQ(engine().objectCount(), before);
    const auto scene = resources().LoadScene("Scene");
    try {
        InstantiateScene(*scene);
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        // The message names the file the hook tried to read, not the scene or template being
        // built.
        EXPECT_NE(std::string(e.what()).find("Broken.json:1:"), std::string::npos) << e.what();
    }
    EXPECT_EQ(engine().objectCount(), before);
}

}  // namespace
}  // namespace rg::test
