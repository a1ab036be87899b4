// Scripted runs that set off the level's hazards through the rifle, as a player would: the
// scripts wait until a hazard in the open would take out enemies, aim at it and hold. They need
// a level with an explosive beside node 0's lanes (level 1) and one with a fist trap beside a
// lane: the small test level TrapLine (tests/scenario/levels), whose three soldiers walk across
// the trap's line, so the campaign's levels can change freely.
#include <gtest/gtest.h>

#include <cmath>

#include "ScenarioFixture.h"

namespace rg::test {
namespace {

using HazardRunTest = ScenarioTest;

int LiveEnemies(const Json& shot) {
    int n = 0;
    for (const Json& unit : shot["units"]) {
        n += unit["camp"] == "Enemy" && !unit["isDie"].get<bool>() ? 1 : 0;
    }
    return n;
}

int Count(const Json& shot, const char* kind) {
    int n = 0;
    for (const Json& hazard : shot["hazards"]) {
        n += hazard["kind"] == kind ? 1 : 0;
    }
    return n;
}

// What the kill streak scores for kills number `from` + 1 to `to` of a streak on level `level`.
int StreakScore(int level, int from, int to) {
    int score = 0;
    for (int current = from + 1; current <= to; ++current) {
        const float factor = static_cast<float>(level - 100001) * 0.2f + 1.0f;
        score += static_cast<int>(factor * static_cast<float>(current - 1) * 5.0f);
    }
    return score;
}

TEST_F(HazardRunTest, ShootingAnExplosiveBesideTheLanesKillsTwoAndScoresTheStreak) {
    const GameRun run = RunScript(R"({ "level": 100001, "seed": 1, "steps": [
      { "wait_until": "window:MainUI", "timeout": 5 },
      { "click": "MainUI.start" },
      { "wait_until": "blast:2", "timeout": 40 },
      { "snapshot": "before" },
      { "aim": "explosive" },
      { "wait_seconds": 1 },
      { "snapshot": "after" } ] })");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Json& before = run.shots.at("before");
    const Json& after = run.shots.at("after");
    EXPECT_LE(LiveEnemies(after), LiveEnemies(before) - 2) << "the blast took out two or more";
    EXPECT_EQ(Count(after, "explosive") + Count(after, "barrel"),
              Count(before, "explosive") + Count(before, "barrel") - 1)
        << "one prop blew up";
    const Json& tipBefore = before["ui"]["PlayUI"]["killTip"];
    const Json& tip = after["ui"]["PlayUI"]["killTip"];
    const int streak = tip["currentCount"];
    EXPECT_GE(streak - tipBefore["currentCount"].get<int>(), 2);
    EXPECT_TRUE(tip["show1"].get<bool>()) << "a streak of two shows its tip";
    const std::string shown = tip["countText"];
    EXPECT_NE(shown.find(std::to_string(streak)), std::string::npos) << shown;
    EXPECT_EQ(after["scores"]["killScore"].get<int>() - before["scores"]["killScore"].get<int>(),
              StreakScore(100001, tipBefore["currentCount"], streak));
    EXPECT_GE(after["haptics"]["medium"].get<int>(), before["haptics"]["medium"].get<int>() + 1)
        << "the hit shook the camera";
    EXPECT_GE(after["sounds"].value("explosion", 0), before["sounds"].value("explosion", 0) + 1)
        << "and sounded";
}

TEST_F(HazardRunTest, ShootingAFistTrapsTriggerKnocksOutTheEnemiesInItsLine) {
    const auto content = ContentWithTestLevels();
    const GameRun run = RunScript(R"({ "level": 100002, "seed": 1, "steps": [
      { "wait_until": "window:MainUI", "timeout": 5 },
      { "click": "MainUI.start" },
      { "wait_until": "trap:2", "timeout": 40 },
      { "snapshot": "before" },
      { "aim": "trap" },
      { "wait_seconds": 1 },
      { "snapshot": "after" } ] })",
                                  "--content " + content.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Json& before = run.shots.at("before");
    const Json& after = run.shots.at("after");
    int sprungBefore = 0;
    int sprungAfter = 0;
    for (const Json& h : before["hazards"]) {
        sprungBefore += h["kind"] == "fistTrap" && h["sprung"].get<bool>() ? 1 : 0;
    }
    for (const Json& h : after["hazards"]) {
        sprungAfter += h["kind"] == "fistTrap" && h["sprung"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(sprungAfter, sprungBefore + 1);
    EXPECT_LT(LiveEnemies(after), LiveEnemies(before)) << "the fist knocked someone out";
    EXPECT_GT(after["scores"]["killScore"].get<int>(), before["scores"]["killScore"].get<int>());
}

}  // namespace
}  // namespace rg::test
