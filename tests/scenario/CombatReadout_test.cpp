// Scripted runs that watch how a fight reads: a landed shot marks the crosshair by what it did,
// the bodies of the dead stay near where they fell, on the ground and in view, and the win
// window's "coins earned" is what the balance then gains.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ScenarioFixture.h"

namespace rg::test {
namespace {

using CombatReadoutTest = ScenarioTest;

// A snapshot every quarter second for `seconds`, labelled "t0", "t1", ...
std::string SnapshotsEveryQuarterSecond(int seconds) {
    std::string steps;
    for (int i = 0; i < seconds * 4; ++i) {
        steps += R"(, { "wait": 15 }, { "snapshot": "t)" + std::to_string(i) + R"(" })";
    }
    return steps;
}

// Check every body that has lain for a second or more (and has not begun to sink): within
// 6 m of where its unit died along the ground, and less than 1.5 m above that point. Return
// how many were checked.
int CheckBodies(const GameRun& run) {
    constexpr double kSettled = 1.0, kSinking = 3.8;  // seconds after death
    int checked = 0;
    for (const std::string& label : run.labels) {
        for (const Json& body : run.shots.at(label)["bodies"]) {
            const double deadFor = body["deadFor"];
            if (deadFor < kSettled || deadFor >= kSinking) {
                continue;
            }
            const Json& died = body["died"];
            const Json& now = body["body"];
            const double dx = now[0].get<double>() - died[0].get<double>();
            const double dz = now[2].get<double>() - died[2].get<double>();
            const double rise = now[1].get<double>() - died[1].get<double>();
            EXPECT_LT(std::hypot(dx, dz), 6.0) << label << ": " << body.dump();
            EXPECT_LT(rise, 1.5) << label << ": " << body.dump();
            EXPECT_GT(rise, -1.0) << label << ": fell through the ground " << body.dump();
            ++checked;
        }
    }
    return checked;
}

TEST_F(CombatReadoutTest, BodiesOfABarrelBlastAndOfRifleShotsLieNearWhereTheyFell) {
    struct Case {
        const char* what;
        const char* killing;  // steps that kill, from the fight's start
        size_t bodies;        // at least, 0.75 s after
    };
    const Case cases[] = {
        {"a barrel blast", R"({ "wait_until": "blast:2", "timeout": 40 }, { "aim": "explosive" },
                              { "wait_until": "enemies:0", "timeout": 10 })",
         2},
        {"rifle shots", R"({ "autoplay_until": "units:AIHuman:2", "timeout": 40 })", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameRun run =
            RunScript(R"({ "level": 100001, "seed": 1, "steps": [
          { "wait_until": "window:MainUI", "timeout": 5 },
          { "click": "MainUI.start" }, )" +
                      std::string(c.killing) + SnapshotsEveryQuarterSecond(4) + "] }");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_GE(CheckBodies(run), 4) << "each body, several times over";
        // A body is listed while it is in the scene, with where it died.
        EXPECT_GE(run.shots.at("t2")["bodies"].size(), c.bodies);
    }
}

TEST_F(CombatReadoutTest, AShotThatKillsMarksTheCrosshairAndAHeadShotMarksItsOwnWay) {
    // Late in the first fight the soldiers stand at the target: one aim settles on a still unit.
    for (const auto& [aim, mark] : {std::pair{"nearest", "Kill"}, std::pair{"head", "HeadKill"}}) {
        SCOPED_TRACE(aim);
        const GameRun run = RunScript(R"({ "level": 100001, "seed": 1, "steps": [
          { "wait_until": "window:MainUI", "timeout": 5 },
          { "click": "MainUI.start" },
          { "wait_seconds": 11 },
          { "snapshot": "before" },
          { "aim": ")" + std::string(aim) +
                                      R"(" },
          { "wait_until": "marker:)" + mark +
                                      R"(", "timeout": 5 },
          { "snapshot": "hit" } ] })");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.shots.at("before")["ui"]["PlayUI"]["hitMarker"], "None");
        const Json& hit = run.shots.at("hit");
        EXPECT_EQ(hit["ui"]["PlayUI"]["hitMarker"], mark);
        EXPECT_EQ(hit["bodies"].size(), 1u) << "the one it killed";
    }
}

TEST_F(CombatReadoutTest, TheWinWindowSaysWhatTheLevelEarnsAndTheBalanceGainsExactlyThat) {
    const GameRun run = RunScript(R"({ "level": 100001, "seed": 1, "steps": [
      { "wait_until": "window:MainUI", "timeout": 5 },
      { "click": "MainUI.start" },
      { "autoplay_until": "window:WinUI", "timeout": 120 },
      { "snapshot": "open" },
      { "wait_seconds": 4 },
      { "snapshot": "counted" } ] })");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Json& open = run.shots.at("open");
    const Json& counted = run.shots.at("counted");
    const std::string earned = counted["ui"]["WinUI"]["earnedText"];
    ASSERT_FALSE(earned.empty());
    EXPECT_EQ(open["ui"]["WinUI"]["earnedText"], earned) << "shown from the window's opening";
    EXPECT_EQ(counted["coins"].get<int>() - open["coins"].get<int>(), std::stoi(earned));
    EXPECT_EQ(counted["ui"]["WinUI"]["coinText"], std::to_string(counted["coins"].get<int>()))
        << "the counter has counted up to the balance";
    EXPECT_EQ(std::stoi(earned), counted["scores"]["total"].get<int>());
}

}  // namespace
}  // namespace rg::test
