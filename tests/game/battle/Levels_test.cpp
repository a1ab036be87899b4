/*
 * Checks what happens between levels: restarting, advancing, styling on entry and rejecting a
 * scene that has no nodes. The fixture writes four small levels before the game starts, and tests
 * choose the entry level by saving progress before StartGame. Loading takes some frames, so tests
 * wait for the next main menu before they look at the new level.
 */
#include <gtest/gtest.h>

#include "game/contracts/SaveKeys.h"
#include "game/standins/FlowFixture.h"

namespace rg::game::test {
namespace {

class LevelsTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        for (int id : {100001, 100002, 100036, 100037}) {
            WriteLevel(id, "Level" + std::to_string(id));
            DefineScene("Level" + std::to_string(id),
                        {{0}, {1, false, false, Vec3(0, 0, 8)}, {2, false, true, Vec3(0, 0, 16)}});
        }
    }
    // The count is cumulative: StartGame accounts for the first menu, so the first reload waits
    // for 2. Loading gets at most ten frames. A failed assertion here leaves only this helper, and
    // the calling test runs on.
    void WaitForMenu(int count) {
        for (int i = 0; i < 10 && windows->Count(UI::WinName::MainUI) < count; ++i)
            Frames(1);
        ASSERT_EQ(windows->Count(UI::WinName::MainUI), count);
    }
};

TEST_F(LevelsTest, RestartReloadsTheSameLevelFresh) {
    StartGame();
    battle().BattleStartLevel();
    // Marks the old node so that a reused marker would show up as complete after the reload.
    battle().currentLevel.nodeSpawners[0]->Complete = true;
    journal.clear();
    battle().Restart();
    // Both entries are checked before any frame runs, so Restart itself must clear the AI and then
    // reset the rig.
    EXPECT_EQ(journal.front(), "AI cleared");
    EXPECT_EQ(journal[1], "rig reset");
    WaitForMenu(2);
    EXPECT_EQ(battle().currentLevel.id, 100001);
    ASSERT_EQ(battle().currentLevel.nodeSpawners.size(), 3u) << "only the new scene's markers";
    EXPECT_FALSE(battle().currentLevel.nodeSpawners[0]->Complete);
    EXPECT_EQ(engine().FindAll<LevelNodeSpawner>().size(), 3u);
    EXPECT_EQ(rig->created, 1) << "the rig is made once and kept";
    EXPECT_TRUE(rig->limitMove && rig->limitFire) << "the menu comes first again";
}

TEST_F(LevelsTest, NextLevelAdvancesAndTheLastRepeats) {
    store->Save(SaveKeys::kLevelProgress, 100036);
    StartGame();
    int menus = 1;
    // Starting at 100036, the first pass saves and enters 100037. That level has no successor, so
    // the next two passes save and enter 100037 again.
    for (int expected : {100037, 100037, 100037}) {
        SCOPED_TRACE(expected);
        battle().EndLevel();
        EXPECT_EQ(store->Load(SaveKeys::kLevelProgress), Json(expected));
        battle().EnterNextBattle();
        WaitForMenu(++menus);
        EXPECT_EQ(battle().currentLevel.id, expected);
    }
}

TEST_F(LevelsTest, EntryStylesTheSceneByLevel) {
    store->Save(SaveKeys::kLevelProgress, 100036);
    StartGame();
    EXPECT_EQ(style->fog, Rgba255(157, 157, 219));
    EXPECT_EQ(style->camera, Rgba255(157, 157, 219));
    EXPECT_EQ(style->materials.at("zhuZi"), Rgba255(86, 56, 118));
    EXPECT_EQ(style->materials.at("dimian"), Rgba255(189, 177, 255));
}

TEST_F(LevelsTest, SceneWithoutNodesIsAContentError) {
    // Replaces the level file from SetUp, so 100002 now points to a scene without markers.
    WriteLevel(100002, "Empty");
    DefineScene("Empty", {});
    store->Save(SaveKeys::kLevelProgress, 100002);
    // The frames are run by hand here so that the exception from loading surfaces inside
    // EXPECT_THROW.
    MakeStartScene();
    EXPECT_THROW(Frames(10), ContentError);
}

}  // namespace
}  // namespace rg::game::test
