// Escape in a scripted fight: the game stands still under the pause window and goes on after.
#include <gtest/gtest.h>

#include "ScenarioFixture.h"

namespace rg::test {
namespace {

using PauseRunTest = ScenarioTest;

// Pauses a fight with Escape and compares snapshots taken 120 frames apart, then resumes it with a
// second Escape. Clocks, units and player must match exactly while paused, and must move again
// afterwards.
TEST_F(PauseRunTest, EscapeFreezesTheFightAndASecondEscapeResumesIt) {
    const GameRun run = RunScript(R"({ "seed": 1, "steps": [
      { "wait_until": "window:MainUI", "timeout": 5 },
      { "click": "MainUI.start" },
      { "wait_seconds": 3 },
      { "key": "Escape" }, { "wait": 1 },
      { "snapshot": "paused" },
      { "wait": 120 },
      { "snapshot": "later" },
      { "key": "Escape" }, { "wait": 60 },
      { "snapshot": "resumed" } ] })");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Json& paused = run.shots.at("paused");
    const Json& later = run.shots.at("later");
    const Json& resumed = run.shots.at("resumed");
    EXPECT_EQ(paused["paused"], true);
    EXPECT_EQ(later["paused"], true);
    EXPECT_EQ(resumed["paused"], false);
    // Exact equality is meant here: even one frame's step of either clock during the 120 frames
    // would fail.
    EXPECT_EQ(later["time"], paused["time"]);
    EXPECT_EQ(later["unscaledTime"], paused["unscaledTime"]);
    EXPECT_EQ(later["units"], paused["units"]) << "nothing moved while paused";
    EXPECT_EQ(later["player"], paused["player"]);
    // Sixty frames at 60 per second make one second; the 0.05 tolerance allows up to three frames
    // of difference.
    EXPECT_NEAR(resumed["time"].get<double>() - later["time"].get<double>(), 60.0 / 60.0, 0.05);
    EXPECT_NE(resumed["units"], later["units"]) << "the fight went on";
}

}  // namespace
}  // namespace rg::test
