/*
 * Loads small scene files through the engine and checks what gets built, cached, unloaded and
 * reported. The fixture writes a level to disk and installs the scene loader; a test then asks for
 * a load by name, and running frames completes it. The load object carries the outcome: a scene on
 * success, an error text on failure. Other tests call the resources directly to look at the parse
 * of a file and at error positions.
 */
#include "engine/content/SceneFile.h"

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "TestComponents.h"
#include "engine/content/SceneLoading.h"
#include "engine/core/Engine.h"

namespace rg::test {
namespace {

// Gunner refers to another root by name and to its own child by a path that starts at the root's
// name. The fog leaves out "start" so that a test can see the default.
constexpr const char* kLevel = R"({
  "kind": "scene",
  "settings": { "ambient": [51, 51, 102, 255], "fog": { "enabled": true, "end": 120 },
                "navMesh": { "agentRadius": 0.4 } },
  "roots": [
    { "name": "Target", "components": [ { "type": "TestHealth", "fields": { "hitPoints": 7 } } ] },
    { "name": "Gunner", "components": [ { "type": "TestAim",
        "fields": { "target": "Target", "anchor": "Gunner/Seat" } } ],
      "children": [ { "name": "Seat" } ] }
  ]
})";

// Waits for a load from inside a routine, as game code does.
class LoadWaiter : public Component {
  public:
    // Must be set before Wait is started, since the routine waits on this member.
    std::shared_ptr<SceneLoad> load;
    bool finished = false;
    Routine Wait() {
        co_await WaitLoad(load);
        finished = true;
    }
};

class SceneTest : public ContentTest {
  protected:
    // The engine and resources come from the base, so its set-up runs first. The loader looks for
    // "Level1" under Scenes/, which is why the file is written there.
    void SetUp() override {
        ContentTest::SetUp();
        InstallSceneLoader(engine(), resources());
        Write("Scenes/Level1.json", kLevel);
    }
    // Load `name` and run frames until it is done.
    Scene* Load(const std::string& name) {
        // Returns null when the load fails or is still not done after five frames, so callers
        // check the result. The bound keeps a load that never ends from hanging the test.
        auto load = engine().scenes().LoadAdditiveAsync(name);
        for (int i = 0; i < 5 && !load->done; ++i) {
            Frames(1);
        }
        return load->scene;
    }
};

TEST_F(SceneTest, AdditiveLoadSpansAFrameAndCanBeAwaited) {
    auto& waiter = engine().CreateObject("Waiter").AddComponent<LoadWaiter>();
    waiter.load = engine().scenes().LoadAdditiveAsync("Level1");
    waiter.StartRoutine(waiter.Wait());
    // The request alone builds nothing; the objects appear only when a frame runs.
    EXPECT_FALSE(waiter.load->done);
    EXPECT_EQ(engine().FindAll<TestHealth>().size(), 0u);
    // This one frame both finishes the load and resumes the routine waiting on it.
    Frames(1);
    ASSERT_TRUE(waiter.load->done);
    EXPECT_EQ(waiter.load->error, "");
    ASSERT_NE(waiter.load->scene, nullptr);
    EXPECT_TRUE(waiter.finished);
    Scene& level = *waiter.load->scene;
    EXPECT_EQ(level.roots().size(), 2u);
    auto* aim = engine().FindFirst<TestAim>();
    ASSERT_NE(aim, nullptr);
    // Loaded objects belong to their own scene, although the start scene is still the active one.
    EXPECT_EQ(&aim->gameObject().scene(), &level);
    EXPECT_EQ(aim->target_->hitPoints_, 7);
    EXPECT_EQ(aim->anchor_->name(), "Seat");
    const SceneSettings* settings = level.FindData<SceneSettings>();
    ASSERT_NE(settings, nullptr);
    // Colour channels are written as 0-255 and stored as fractions: 102 / 255 = 0.4.
    EXPECT_FLOAT_EQ(settings->ambient.b, 0.4f);
    EXPECT_TRUE(settings->fog.enabled);
    EXPECT_FLOAT_EQ(settings->fog.end, 120);
    // Not in the file: a fog block that sets only some keys keeps the defaults for the rest.
    EXPECT_FLOAT_EQ(settings->fog.start, 50);
    EXPECT_FLOAT_EQ(settings->navMesh.agentRadius, 0.4f);
}

TEST_F(SceneTest, ActiveSceneReceivesNewObjects) {
    Scene* level = Load("Level1");
    ASSERT_NE(level, nullptr);
    // An additive load does not change the active scene; that takes the explicit call below.
    EXPECT_NE(&engine().scenes().activeScene(), level);
    engine().scenes().SetActiveScene(*level);
    EXPECT_EQ(&engine().CreateObject("Late").scene(), level);
}

TEST_F(SceneTest, UnloadThenReloadSeesOnlyTheNewCopy) {
    Scene* first = Load("Level1");
    ASSERT_NE(first, nullptr);
    TestHealth* oldTarget = engine().FindFirst<TestHealth>();
    // The Ref can be tested after its object is gone, which the raw pointer cannot.
    Ref<TestHealth> oldRef(oldTarget);
    engine().scenes().Unload(*first);
    // From the moment the unload starts, lookups skip the old copy...
    EXPECT_TRUE(engine().FindAll<TestHealth>().empty());
    EXPECT_EQ(engine().scenes().Find("Level1"), nullptr);
    auto reload = engine().scenes().LoadAdditiveAsync("Level1");
    // ...though its objects live until the end of the frame.
    EXPECT_TRUE(oldRef);
    // The same frame removes the old copy and completes the reload.
    Frames(1);
    EXPECT_FALSE(oldRef);
    ASSERT_TRUE(reload->done);
    ASSERT_NE(reload->scene, nullptr);
    auto all = engine().FindAll<TestHealth>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(&all[0]->gameObject().scene(), reload->scene);
    EXPECT_EQ(engine().scenes().Find("Level1"), reload->scene);
}

TEST_F(SceneTest, OnlyTheLastSceneFilesStayCached) {
    // A file changed on disk shows whether a load read it again or took the cached copy.
    auto hitPoints = [&](const std::string& name) {
        Scene* scene = Load(name);
        // An ASSERT would return without a value, which a lambda returning int cannot do, so a
        // null scene is handled below and gives -1.
        EXPECT_NE(scene, nullptr);
        const int hp = scene ? engine().FindFirst<TestHealth>()->hitPoints_ : -1;
        if (scene) {
            engine().scenes().Unload(*scene);
            Frames(1);
        }
        return hp;
    };
    auto withHitPoints = [](int hp) {
        std::string text = kLevel;
        // The 15 characters replaced are the 14 of the key and value plus the space after them, so
        // the closing braces stay.
        text.replace(text.find("\"hitPoints\": 7"), 15, "\"hitPoints\": " + std::to_string(hp));
        return text;
    };
    ASSERT_EQ(hitPoints("Level1"), 7);
    Write("Scenes/Level1.json", withHitPoints(8));
    EXPECT_EQ(hitPoints("Level1"), 7) << "a retry reads nothing again";
    // As many other scenes as the cache holds are loaded, which leaves no place for Level1.
    for (size_t i = 0; i < kCachedScenes; ++i) {
        Write("Scenes/Other" + std::to_string(i) + ".json", kLevel);
        EXPECT_EQ(hitPoints("Other" + std::to_string(i)), 7);
    }
    EXPECT_EQ(hitPoints("Level1"), 8) << "pushed out of the cache by later scenes";
}

TEST_F(SceneTest, WhatIsParsedFromASceneFileGoesOnceItsObjectsAreBuilt) {
    // The loader takes the parse cached here; nothing may hold it once the level stands.
    std::weak_ptr<const SceneFile> parsed = resources().LoadScene("Scenes/Level1");
    // The weak pointer does not keep the parse alive, so it can only still be there because the
    // cache owns it.
    ASSERT_FALSE(parsed.expired()) << "cached";
    Scene* level = Load("Level1");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(parsed.expired());
    ASSERT_NE(engine().FindFirst<TestAim>(), nullptr);
    EXPECT_TRUE(engine().FindFirst<TestAim>()->boundAtCreate_);
    EXPECT_EQ(engine().FindFirst<TestAim>()->target_->hitPoints_, 7);
}

TEST_F(SceneTest, StartSceneIsNeverUnloaded) {
    Scene& start = engine().scenes().activeScene();
    engine().CreateObject("Rig");
    // Unloading the start scene has no effect, even after the frame in which an unload would
    // finish.
    engine().scenes().Unload(start);
    Frames(1);
    EXPECT_TRUE(start.isLoaded());
    EXPECT_NE(engine().Find("Rig"), nullptr);
}

TEST_F(SceneTest, FailedLoadReportsAndLeavesNothingBehind) {
    // "Half" exists but carries no TestHealth, so the reference finds its object and then fails on
    // the component.
    Write("Scenes/Broken.json", R"({"kind": "scene", "roots": [{"name": "Half"},
        {"components": [{"type": "TestAim", "fields": {"target": "Half"}}]}]})");
    struct Case {
        const char* name;
        const char* mentions;
    };
    const Case cases[] = {
        {"Nowhere", "\"Scenes/Nowhere\" not found"},
        {"../Escape", "contains \"..\""},
        {"Broken", "has no component of type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t before = engine().objectCount();
        // A failed load does not throw: it ends as done, with a null scene and the message in
        // error.
        auto load = engine().scenes().LoadAdditiveAsync(c.name);
        Frames(2);
        ASSERT_TRUE(load->done);
        EXPECT_EQ(load->scene, nullptr);
        EXPECT_NE(load->error.find(c.mentions), std::string::npos) << load->error;
        EXPECT_EQ(engine().objectCount(), before);
        EXPECT_EQ(engine().scenes().Find(c.name), nullptr);
    }
}

TEST_F(SceneTest, SceneFileErrorsNameFileAndPosition) {
    Write("Scenes/Odd.json", "{\"kind\": \"scene\",\n \"setings\": {}}");
    Write("Scenes/Fog.json",
          "{\"kind\": \"scene\", \"settings\":\n {\"fog\": {\"end\": \"far\"}}}");
    Write("Scenes/Dangling.json", R"({"roots": [{"name": "A", "components": [
        {"type": "TestAim", "fields": {"anchor": "B/C"}}]}]})");
    struct Case {
        const char* path;
        const char* mentions;
    };
    // Positions are line:column of the offending key. In Fog.json the second line is a space, then
    // {"fog": { up to column 10, so "end" starts at column 11.
    const Case cases[] = {
        {"Scenes/Odd", "Scenes/Odd.json:2:2: field 'setings': unknown scene key"},
        {"Scenes/Fog", "Scenes/Fog.json:2:11: field 'fog.end': expected a number"},
        {"Scenes/Dangling", "field 'anchor': reference \"B/C\" names no object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            resources().LoadScene(c.path);
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace rg::test
