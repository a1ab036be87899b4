/*
 * Checks when scene loads and unloads take effect relative to the frame, what they leave behind,
 * and which lines reach the log's journal. The scene tests make a request, look at the state at
 * once, then run frames and look again, since a load finishes only inside a frame and an unload
 * destroys its objects only at the end of one. Hook lines and scene data callbacks go into one
 * shared list, so a single ordered match proves the sequence across objects, data and loader.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"
#include "tests/engine/core/HookLog.h"

namespace rg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Scene data that notes, when it goes, whether the scene's objects were already gone.
struct NavWorld : SceneData {
    // The check matters because some tests make this data without a callback: calling an empty
    // std::function throws, and a throw leaving a destructor ends the program.
    ~NavWorld() override {
        if (onDestroy) {
            onDestroy();
        }
    }
    std::function<void()> onDestroy;
};

class SceneTest : public EngineTest {
  protected:
    // Shares its name with the log namespace. Code such as log::TakeJournal() still compiles
    // because a name before :: is looked up only among namespaces and types.
    HookLog log;
};

TEST_F(SceneTest, AdditiveLoadIsFilledAtTheStartOfTheNextFrame) {
    engine().scenes().SetLoader([this](Scene& scene) {
        GameObject& root = engine().CreateObject(scene.name() + "Root");
        root.AddComponent<Recorder>(log, "levelObject");
    });
    Scene& start = engine().scenes().activeScene();
    auto load = engine().scenes().LoadAdditiveAsync("Level1");
    EXPECT_FALSE(load->done);
    EXPECT_EQ(engine().scenes().Find("Level1"), nullptr);
    Frames(1);
    ASSERT_TRUE(load->done);
    ASSERT_NE(load->scene, nullptr);
    EXPECT_TRUE(load->error.empty());
    EXPECT_EQ(engine().scenes().Find("Level1"), load->scene);
    // The loader never names a scene when it creates the root, yet the object belongs to the
    // loaded scene while the start scene stays active.
    EXPECT_EQ(&engine().Find("Level1Root")->scene(), load->scene);
    EXPECT_EQ(&engine().scenes().activeScene(), &start)
        << "loading does not change the active scene";
    // Objects made by the loader took their first frame in the frame that loaded them.
    EXPECT_THAT(log,
                ElementsAre("levelObject:Create", "levelObject:Enable", "levelObject:FirstFrame",
                            "levelObject:Frame", "levelObject:AfterFrame"));
}

TEST_F(SceneTest, FailedLoadReportsItsErrorAndLeavesNoScene) {
    engine().scenes().SetLoader([](Scene& scene) {
        // Made before the throw, so the test also covers removal of objects from a partly filled
        // scene.
        Engine::Current().CreateObject("half-built");
        throw std::runtime_error("no such scene: " + scene.name());
    });
    auto load = engine().scenes().LoadAdditiveAsync("Missing");
    // Empties the journal so that the match below sees only lines written from here on, and
    // requires exactly one.
    log::TakeJournal();
    Frames(1);
    EXPECT_TRUE(load->done);
    EXPECT_EQ(load->scene, nullptr);
    EXPECT_THAT(load->error, HasSubstr("no such scene: Missing"));
    EXPECT_THAT(log::TakeJournal(), ElementsAre(HasSubstr("Missing")));
    EXPECT_EQ(engine().Find("half-built"), nullptr);
    EXPECT_EQ(engine().scenes().scenes().size(), 1u) << "the broken scene went at frame end";
    EXPECT_EQ(engine().objectCount(), 0u);
}

TEST_F(SceneTest, LoadWithoutALoaderFailsCleanly) {
    auto load = engine().scenes().LoadAdditiveAsync("Level1");
    Frames(1);
    EXPECT_TRUE(load->done);
    EXPECT_EQ(load->scene, nullptr);
    EXPECT_FALSE(load->error.empty());
}

TEST_F(SceneTest, UnloadDestroysObjectsAtFrameEndThenTheSceneData) {
    Scene& start = engine().scenes().activeScene();
    Scene& level = engine().scenes().CreateScene("Level");
    engine().scenes().SetActiveScene(level);
    GameObject& unit = engine().CreateObject("unit");
    unit.AddComponent<Recorder>(log, "unit");
    // Runs from the data's destructor. The unit is the only object in the engine, so a count of 0
    // means the scene's objects went first.
    level.Data<NavWorld>().onDestroy = [this] {
        log.push_back(engine().objectCount() == 0 ? "data after objects" : "data too early");
    };
    const ObjectRef ref(&unit);
    Frames(1);
    // Drops the creation and first-frame hooks, leaving only what the unloading frame writes.
    log.clear();

    engine().scenes().Unload(level);
    EXPECT_EQ(&engine().scenes().activeScene(), &start) << "the active scene falls back";
    EXPECT_EQ(engine().scenes().Find("Level"), nullptr);
    EXPECT_TRUE(ref) << "objects live to the end of the frame";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_THAT(log, ElementsAre("unit:PhysicsStep", "unit:Frame", "unit:AfterFrame",
                                 "unit:Disable", "unit:Destroy", "data after objects"));
    EXPECT_EQ(engine().scenes().scenes().size(), 1u);
}

TEST_F(SceneTest, ASceneLeftAsTheNextIsAskedForGoesBeforeTheNextIsBuilt) {
    // A retry or the next level: the old level is unloaded and the new one asked for at once.
    Scene& old = engine().scenes().CreateScene("Level1");
    // Made active first so that the unit created next belongs to the scene being unloaded.
    engine().scenes().SetActiveScene(old);
    const ObjectRef oldUnit(&engine().CreateObject("unit"));
    old.Data<NavWorld>().onDestroy = [this] { log.push_back("old level gone"); };
    engine().scenes().SetLoader([this](Scene& scene) {
        log.push_back("building " + scene.name());
        engine().CreateObject(scene.name() + "Root");
    });
    Frames(1);

    engine().scenes().Unload(old);
    auto load = engine().scenes().LoadAdditiveAsync("Level2");
    Frames(1);
    ASSERT_NE(load->scene, nullptr);
    EXPECT_FALSE(oldUnit);
    EXPECT_THAT(log, ElementsAre("old level gone", "building Level2"));
    // The start scene and Level2.
    EXPECT_EQ(engine().scenes().scenes().size(), 2u);
}

TEST_F(SceneTest, TheStartSceneIsNeverUnloaded) {
    Scene& start = engine().scenes().activeScene();
    GameObject& rig = engine().CreateObject("rig");
    log::TakeJournal();
    engine().scenes().Unload(start);
    Frames(1);
    EXPECT_TRUE(start.isLoaded());
    EXPECT_EQ(engine().Find("rig"), &rig);
    EXPECT_THAT(log::TakeJournal(), ElementsAre(HasSubstr("never unloaded")));
}

TEST_F(SceneTest, SceneDataIsMadeOnceAndReplaceable) {
    Scene& scene = engine().scenes().activeScene();
    // FindData only looks, so it gives null until Data has made the object.
    EXPECT_EQ(scene.FindData<NavWorld>(), nullptr);
    NavWorld& first = scene.Data<NavWorld>();
    EXPECT_EQ(&scene.Data<NavWorld>(), &first);
    NavWorld& second = scene.SetData(std::make_unique<NavWorld>());
    EXPECT_EQ(scene.FindData<NavWorld>(), &second);
}

TEST(Log, LinesArePlainTextAndKeptInTheJournal) {
    log::Init();
    // Discards lines left by earlier tests in the same process; the warning count is compared as a
    // difference for the same reason.
    log::TakeJournal();
    const int warnings = log::WarningCount();
    log::Info("GameWin");
    log::Warn("save file {} is broken", "save.json");
    EXPECT_THAT(log::TakeJournal(), ElementsAre("GameWin", "save file save.json is broken"));
    EXPECT_TRUE(log::TakeJournal().empty());
    EXPECT_EQ(log::WarningCount(), warnings + 1);
}

}  // namespace
}  // namespace rg::test
