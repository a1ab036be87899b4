/*
 * Drives the start of the game against a prepared store and small test levels, then looks at the
 * level entered, the keys written and the coins held. Most tests fill the store first and call
 * StartGame afterwards, because saved progress decides which level opens. The later tests leave
 * that path and check how the Config instance is replaced and how a layer change spreads through a
 * hierarchy.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "engine/platform/Input.h"
#include "game/contracts/SaveKeys.h"
#include "game/core/Extention.h"
#include "game/standins/FlowFixture.h"

namespace rg::game::test {
namespace {

// Adds a level record and a scene of the same name for three ids: the first level, the second and
// the last. Other ids have no record from this fixture, which the missing-record test depends on.
class StartUpTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        for (int id : {100001, 100002, 100037}) {
            WriteLevel(id, "Level" + std::to_string(id));
            DefineScene("Level" + std::to_string(id), {{0}, {1, false, true, Vec3(0, 0, 10)}});
        }
    }
};

// An empty store is treated unevenly: the coin key is written with 0 at once, while the progress
// key stays absent.
TEST_F(StartUpTest, NoSaveOpensFirstLevelAndWritesZeroCoins) {
    StartGame();
    EXPECT_EQ(battle().currentLevel.id, 100001);
    EXPECT_EQ(store->Load(SaveKeys::kCoinCount), Json(0));
    EXPECT_FALSE(store->HasKey(SaveKeys::kLevelProgress));
    EXPECT_EQ(SceneStyleController::Instance().styleItems.size(), 2u);
    EXPECT_TRUE(rig->limitMove && rig->limitFire) << "nothing moves while the menu is shown";
}

// Only a whole number from 100001 to 100037 is taken as it stands. One step outside on either side
// (100000, 100038), a fraction, a text that looks like a number, a negative number and an object
// all lead to 100001.
TEST_F(StartUpTest, SavedProgressPicksTheLevel) {
    struct Case {
        Json saved;
        int entered;
    };
    const Case cases[] = {
        {Json(100037), 100037},   {Json(100002), 100002}, {Json("100002"), 100001},
        {Json(100038), 100001},   {Json(100000), 100001}, {Json(100002.5), 100001},
        {Json::object(), 100001}, {Json(-1), 100001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.dump());
        // A separate store for each row lets ReadLevelProgress be checked without starting a game,
        // and shows that reading writes nothing back.
        MemorySaveStore s;
        s.Save(SaveKeys::kLevelProgress, c.saved);
        EXPECT_EQ(GamePlay::ReadLevelProgress(s), c.entered);
        EXPECT_EQ(s.Load(SaveKeys::kLevelProgress), c.saved) << "left alone until the next win";
    }
}

// The same fallback through a full start: opening the first level must not replace the unreadable
// value in the store.
TEST_F(StartUpTest, BrokenProgressStartsAtFirstLevelAndIsKept) {
    store->Save(SaveKeys::kLevelProgress, "level 7");
    StartGame();
    EXPECT_EQ(battle().currentLevel.id, 100001);
    EXPECT_EQ(store->Load(SaveKeys::kLevelProgress), Json("level 7"));
}

TEST_F(StartUpTest, LastLevelProgressOpensLastLevel) {
    store->Save(SaveKeys::kLevelProgress, 100037);
    StartGame();
    EXPECT_EQ(battle().currentLevel.id, 100037);
}

TEST_F(StartUpTest, MissingLevelRecordStopsWithErrorNamingIt) {
    store->Save(SaveKeys::kLevelProgress, 100005);  // a valid id whose record is not there
    // Set up outside the try block, so the catch covers only the first frame, where the missing
    // record has to surface.
    MakeStartScene();
    try {
        Frames(1);
        ADD_FAILURE() << "start-up went on without its level record";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "LevelData/100005");
        EXPECT_NE(std::string(e.what()).find("not found"), std::string::npos) << e.what();
    }
}

// The frame event handler records the balance it sees. In the frame of the key press it sees 0
// although the balance is 10000 once the frame has ended, which fixes the order of the two.
TEST_F(StartUpTest, DebugKeyGivesCoinsOncePerPressAfterFrameEvent) {
    Input& input = engine().AddSystem(std::make_unique<Input>());
    StartGame();
    Observable<int>& coins = PlayerDataManager::Instance().playerData->Coin;
    std::vector<int> seenByFrameEvent;
    GamePlay::Instance().OnGameUpdate.Add(this, 1,
                                          [&] { seenByFrameEvent.push_back(coins.value()); });
    input.Queue({InputEvent::Kind::KeyDown, 0, {}, Key::A});
    Frames(1);
    EXPECT_EQ(coins.value(), 10000);
    EXPECT_EQ(seenByFrameEvent, std::vector<int>{0}) << "the gift comes after the frame event";
    input.Queue({InputEvent::Kind::KeyDown, 0, {}, Key::Q});
    input.Queue({InputEvent::Kind::PointerDown, 0, {10, 10}});
    // No key-up for A is queued, so these frames also show that a key held down does not count as
    // a new press.
    Frames(3);
    EXPECT_EQ(coins.value(), 10000) << "one gift per press; other keys and touches give none";
    EXPECT_EQ(store->Load(SaveKeys::kCoinCount), Json(10000));
}

TEST_F(StartUpTest, LazyConfigIsReplacedByTheScenesOwn) {
    // With no Config in the scene, Instance() makes an object named "Config" whose curves are
    // empty, and further calls return the same one.
    Config& lazy = Config::Instance();
    EXPECT_EQ(lazy.gameObject().name(), "Config");
    EXPECT_TRUE(lazy.timeScaleCurve.empty());
    EXPECT_EQ(&Config::Instance(), &lazy);
    GameObject& scene = engine().CreateObject("Settings");
    // A Config added later takes over at once, so code that kept a reference to the earlier one
    // would no longer be looking at the current instance.
    Config& real = scene.AddComponent<Config>();
    EXPECT_EQ(&Config::Instance(), &real);
    engine().Destroy(scene);
    // One frame passes between Destroy and the checks. From here on just the address of `real` is
    // compared; its members are not read.
    Frames(1);
    EXPECT_NE(Config::TryInstance(), &real);
    EXPECT_EQ(Config::Instance().gameObject().name(), "Config") << "a fresh one once it is gone";
}

TEST_F(StartUpTest, ChangeLayerReachesEveryDepth) {
    GameObject& root = engine().CreateObject("Wall");
    GameObject& a = engine().CreateObject("A", &root.transform());
    GameObject& b = engine().CreateObject("B", &a.transform());
    GameObject& c = engine().CreateObject("C", &b.transform());
    GameObject& d = engine().CreateObject("D", &root.transform());
    // C lies three levels below the root and starts on another layer, so the test shows that depth
    // does not stop the change and that a layer set earlier is overwritten.
    c.SetLayer(3);
    Extention::ChangeLayer(root.transform(), Layer::AIGoods);
    for (GameObject* o : {&root, &a, &b, &c, &d}) {
        EXPECT_EQ(o->layer(), Layer::AIGoods) << o->name();
    }
}

}  // namespace
}  // namespace rg::game::test
