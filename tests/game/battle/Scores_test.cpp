/*
 * Pins the arithmetic behind enemy health, points, scene styles and level order. The formulas read
 * the current level from BattleController, so a test sets its id first and then calls the method.
 * Many expected values depend on single precision and on cutting off the fraction, and would
 * change if the sums were done in double or rounded.
 */
#include <gtest/gtest.h>

#include "game/battle/BattleController.h"
#include "game/battle/BattleValueController.h"

namespace rg::game::Battle {
namespace {

class ScoresTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BattleController::ResetInstance();
        BattleValueController::ResetInstance();
    }
    // Resets the singletons once more, so that no level id or score reaches the tests that run
    // afterwards.
    void TearDown() override { SetUp(); }
    void AtLevel(int id) { BattleController::Instance().currentLevel.id = id; }
};

TEST_F(ScoresTest, EnemyHealthScalesWithLevelInSinglePrecision) {
    struct Case {
        int level, pre, hp;
    };
    // The rows fit a factor of 1 plus a tenth per level number, cut to a whole number. Level 3
    // gives 90 * 1.3, just under 117 in float, hence 116; level 10 gives 10 * 2.0 = 20.
    const Case cases[] = {
        {100003, 90, 116},  // 116.99999 in single precision
        {100011, 30, 62},   // not 63
        {100001, 10, 11},  {100010, 10, 20}, {100037, 10, 47}, {100005, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        AtLevel(c.level);
        EXPECT_EQ(BattleController::Instance().GetCurrentLevelHp(c.pre), c.hp);
    }
}

TEST_F(ScoresTest, KillPointsScaleWithLevelInSinglePrecision) {
    struct Case {
        int level, current, added;
    };
    // A kill is worth 5 points at level 1, 7 at level 3 and 9 at level 5. Three kills at level 5
    // come to just under 27 and are cut to 26.
    const Case cases[] = {
        {100001, 1, 5},  {100001, 3, 15}, {100003, 9, 62},  // 62.999996
        {100005, 3, 26},                                    // not 27
        {100001, 0, 0},  {100037, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " x" << c.current);
        AtLevel(c.level);
        BattleValueController& v = BattleValueController::Instance();
        // Starting from 7 instead of 0 shows that the points are added to the score and do not
        // replace it.
        v.killScore = 7;
        v.AddKillCount(c.current);
        EXPECT_EQ(v.killScore, 7 + c.added);
    }
}

TEST_F(ScoresTest, LevelScoreAndTotal) {
    const std::pair<int, int> cases[] = {{100001, 500}, {100002, 600}, {100037, 4100}};
    for (const auto& [level, score] : cases) {
        AtLevel(level);
        BattleValueController::Instance().AddLevelScore();
        EXPECT_EQ(BattleValueController::Instance().levelScore, score);
    }
    AtLevel(100010);
    BattleValueController& v = BattleValueController::Instance();
    // Clears the level score left by the loop above, so the total starts at 0 and ends at 120 +
    // 1400 = 1520.
    v.InitBattle();
    EXPECT_EQ(v.TotalScore(), 0);
    v.killScore = 120;
    v.AddLevelScore();
    EXPECT_EQ(v.levelScore, 1400);
    EXPECT_EQ(v.TotalScore(), 1520);
}

TEST_F(ScoresTest, SceneStyleAlternatesEveryTenLevels) {
    // The pairs sit on the borders of the groups of ten: 10 still has style 0, 11 has style 1, and
    // 21 is back at 0.
    const std::pair<int, int> cases[] = {{100001, 0}, {100010, 0}, {100011, 1}, {100020, 1},
                                         {100021, 0}, {100031, 1}, {100037, 1}};
    for (const auto& [level, style] : cases) {
        EXPECT_EQ(BattleController::SceneStyleOf(level), style) << level;
    }
}

TEST_F(ScoresTest, NextLevelStopsAtTheLast) {
    EXPECT_EQ(BattleController::NextLevelOf(100001), 100002);
    EXPECT_EQ(BattleController::NextLevelOf(100036), 100037);
    EXPECT_EQ(BattleController::NextLevelOf(100037), 100037);
}

}  // namespace
}  // namespace rg::game::Battle
