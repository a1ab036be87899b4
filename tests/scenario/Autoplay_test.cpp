// The bot playing the real game through the executable, headless, on a fixed seed.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

#include "ScenarioFixture.h"

namespace rg::test {
namespace {

using AutoplayTest = ScenarioTest;

TEST_F(AutoplayTest, WinsTheFirstThreeLevelsSavesThemAndPlaysTheSameTwice) {
    const std::string args = "--headless --autoplay --levels 3 --seed 1";
    const GameRun first = RunGame(args);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const Json saved = SavedValues();
    std::filesystem::remove_all(first.saveDir);
    const GameRun second = RunGame(args);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(first.output, second.output) << "the same seed played differently";

    const std::regex line(R"(level (\d+) (won|lost) (\d+\.\d\d) s kills (\d+) coins (\d+)\n)");
    std::vector<std::smatch> lines;
    for (auto it = std::sregex_iterator(first.output.begin(), first.output.end(), line);
         it != std::sregex_iterator(); ++it) {
        lines.push_back(*it);
    }
    ASSERT_EQ(lines.size(), 3u) << first.output;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i][1], std::to_string(100001 + i));
        EXPECT_EQ(lines[i][2], "won");
        EXPECT_GT(std::stoi(lines[i][4]), 0);
    }
    EXPECT_EQ(saved["LevelProgress"], 100004);
    EXPECT_EQ(saved["coin_count"], std::stoi(lines.back()[5]))
        << "the coins shown are the coins saved";
}

}  // namespace
}  // namespace rg::test
