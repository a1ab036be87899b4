// The bot playing the real game through the executable, headless, on a fixed seed.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "ScenarioFixture.h"

namespace rg::test {
namespace {

using AutoplayTest = ScenarioTest;

TEST_F(AutoplayTest, WinsTheFirstLevelAndPlaysTheSameTwice) {
    const std::string args = "--headless --autoplay --levels 1 --seed 1";
    const GameRun first = RunGame(args);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const Json saved = SavedValues();
    std::filesystem::remove_all(first.saveDir);
    const GameRun second = RunGame(args);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(first.output, second.output) << "the same seed played differently";

    const std::regex line(R"(level (\d+) (won|lost) (\d+\.\d\d) s kills (\d+) coins (\d+))");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(first.output, m, line)) << first.output;
    EXPECT_EQ(m[1], "100001");
    EXPECT_EQ(m[2], "won");
    EXPECT_GT(std::stoi(m[4]), 0);
    EXPECT_EQ(saved["LevelProgress"], 100002);
    EXPECT_EQ(saved["coin_count"], std::stoi(m[5])) << "the coins shown are the coins saved";
}

}  // namespace
}  // namespace rg::test
