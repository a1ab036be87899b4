// The bot playing the real game through the executable, headless, on a fixed seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <vector>

#include "ScenarioFixture.h"

namespace rg::test {
namespace {

using AutoplayTest = ScenarioTest;

// Plays three levels twice with identical arguments and demands the same output text, byte for
// byte. The first run's result lines are then parsed, and the last of them is compared with the
// save file.
TEST_F(AutoplayTest, WinsTheFirstThreeLevelsSavesThemAndPlaysTheSameTwice) {
    const std::string args = "--headless --autoplay --levels 3 --seed 1";
    const GameRun first = RunGame(args);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const Json saved = SavedValues();
    // Both runs share one save folder, so the first save is read and then deleted; its progress
    // and coins would otherwise carry into the second run.
    std::filesystem::remove_all(first.saveDir);
    const GameRun second = RunGame(args);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(first.output, second.output) << "the same seed played differently";

    struct Line {
        int level = 0;
        char result[8] = {};
        double seconds = 0;
        int kills = 0, coins = 0;
    };
    std::vector<Line> lines;
    std::istringstream output(first.output);
    for (std::string text; std::getline(output, text);) {
        Line l;
        // Text that does not yield all five fields is skipped; %7s leaves room in result for the
        // terminator.
        if (std::sscanf(text.c_str(), "level %d %7s %lf s kills %d coins %d", &l.level, l.result,
                        &l.seconds, &l.kills, &l.coins) == 5) {
            lines.push_back(l);
        }
    }
    ASSERT_EQ(lines.size(), 3u) << first.output;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].level, static_cast<int>(100001 + i));
        EXPECT_STREQ(lines[i].result, "won");
        EXPECT_GT(lines[i].kills, 0);
    }
    // Progress names the level after the last win: 100003 + 1.
    EXPECT_EQ(saved["LevelProgress"], 100004);
    EXPECT_EQ(saved["coin_count"], lines.back().coins) << "the coins shown are the coins saved";
}

}  // namespace
}  // namespace rg::test
