// The music, the placed sounds and the volume channels in scripted runs, as the snapshots'
// "audio" block shows them (headless: the null sound card takes the same calls).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ScenarioFixture.h"

namespace rg::test {
namespace {

using AudioRunTest = ScenarioTest;

// The newest placed sound of this name in a snapshot, or null.
const Json* LastPlaced(const Json& shot, const std::string& name) {
    // The search does not stop at the first match, so a later entry replaces an earlier one; this
    // gives the newest because the list runs from old to new. The result points into the snapshot,
    // so the run that holds it must outlive the pointer.
    const Json* found = nullptr;
    for (const Json& s : shot["audio"]["recent"]) {
        if (s["name"] == name) {
            found = &s;
        }
    }
    return found;
}

// One scripted run passes through the menu, the fight, a pause, the end node and the win window,
// with a snapshot at each. Every snapshot follows a wait, which gives the track or the ducking
// time to change before it is read.
TEST_F(AudioRunTest, TheMusicFollowsTheMenuTheFightTheEndNodeAndTheResult) {
    const GameRun run = RunScript(R"({ "seed": 1, "steps": [
      { "wait_until": "window:MainUI", "timeout": 5 }, { "wait": 2 },
      { "snapshot": "menu" },
      { "click": "MainUI.start" }, { "wait_seconds": 2 },
      { "snapshot": "fight" },
      { "key": "Escape" }, { "wait_seconds": 2 },
      { "snapshot": "paused" },
      { "key": "Escape" }, { "wait_seconds": 2 },
      { "snapshot": "resumed" },
      { "autoplay_until": "node:3", "timeout": 200 }, { "wait": 2 },
      { "snapshot": "end" },
      { "autoplay_until": "window:WinUI", "timeout": 60 }, { "wait": 2 },
      { "snapshot": "won" } ] })");
    // Checked first because a run that broke off would lack snapshots, and looking one up with
    // at() would throw instead of showing the run's output.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.shots.at("menu")["audio"]["music"], "menu");
    EXPECT_EQ(run.shots.at("fight")["audio"]["music"], "fight1");
    const Json& paused = run.shots.at("paused")["audio"];
    EXPECT_EQ(paused["music"], "fight1") << "the music goes on under the pause window";
    // Limits instead of exact values: the ducking factor must be clearly down under the pause
    // window and nearly back to full 2 seconds after it closes.
    EXPECT_LT(paused["musicDuck"].get<double>(), 0.5);
    EXPECT_GT(run.shots.at("resumed")["audio"]["musicDuck"].get<double>(), 0.95);
    // Makes sure that the snapshot was taken at the end node, since a wrong track would say little
    // if the run had not got there.
    ASSERT_EQ(run.shots.at("end")["level"]["isEnd"], true);
    EXPECT_EQ(run.shots.at("end")["audio"]["music"], "endnode");
    EXPECT_EQ(run.shots.at("won")["audio"]["music"], "win");
}

// The levels 100010 and 100011 stand on either side of a change of track. The three expectations
// fit blocks of ten: number 10 falls in the first block, 11 in the second and 37 in the fourth.
TEST_F(AudioRunTest, EachBlockOfArenasHasItsOwnFightTrack) {
    struct Case {
        int level;
        const char* track;
    };
    for (const Case c : {Case{100010, "fight1"}, Case{100011, "fight2"}, Case{100037, "fight4"}}) {
        SCOPED_TRACE(c.level);
        // The level is spliced between two raw strings, which together must form one valid JSON
        // script.
        const GameRun run = RunScript(R"({ "seed": 1, "level": )" + std::to_string(c.level) +
                                      R"(, "steps": [
          { "wait_until": "window:MainUI", "timeout": 5 },
          { "click": "MainUI.start" }, { "wait": 30 },
          { "snapshot": "fight" } ] })");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.shots.at("fight")["audio"]["music"], c.track);
    }
}

TEST_F(AudioRunTest, AnEnemyShotIsHeardFromTheSideTheEnemyStandsOn) {
    // Level 3's first sniper stands left of the view's rest; turned 30 degrees left, the view
    // has it on its right.
    struct Case {
        const char* turn;
        bool heardOnTheLeft;
    };
    // The turn is a piece of script that ends in a comma so that it fits between two other steps;
    // the first case leaves it empty and keeps the view at rest.
    for (const Case c :
         {Case{"", true}, Case{R"({ "press": [540, 900] }, { "move": [-300, 0] }, { "wait": 2 },
                                 { "move": [-300, 0] }, { "wait": 2 },)",
                               false}}) {
        SCOPED_TRACE(c.heardOnTheLeft ? "as it stands" : "turned left");
        // The first piece is made a std::string because two plain character pointers cannot be
        // joined with +.
        const GameRun run = RunScript(std::string(R"({ "seed": 1, "level": 100003, "steps": [
          { "wait_until": "window:MainUI", "timeout": 5 },
          { "click": "MainUI.start" }, { "wait": 10 },)") +
                                      c.turn + R"(
          { "wait_seconds": 8 },
          { "snapshot": "shot" } ] })");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Json& shot = run.shots.at("shot");
        // The script waits 8 seconds with a sniper about, so the test first confirms that the
        // player is still alive when the snapshot is taken.
        ASSERT_EQ(shot["player"]["isDie"], false);
        const Json* heard = LastPlaced(shot, "enemy_shot");
        ASSERT_NE(heard, nullptr) << shot["audio"].dump();
        // Negative pan is left and positive is right. The gap between -0.1 and 0.1 means that a
        // sound played in the middle fails both cases.
        const double pan = (*heard)["pan"].get<double>();
        if (c.heardOnTheLeft) {
            EXPECT_LT(pan, -0.1);
        } else {
            EXPECT_GT(pan, 0.1);
        }
    }
}

// Both rockets are fired in the same run, so the two gains come from the same settings and differ
// by where the blasts happened.
TEST_F(AudioRunTest, AFarBlastIsQuieterThanANearOne) {
    // Two rockets at the nearest enemy: one while the first wave is still far off, one once it
    // has reached the defended target.
    const GameRun run = RunScript(R"({ "seed": 1, "steps": [
      { "wait_until": "window:MainUI", "timeout": 5 },
      { "click": "MainUI.start" }, { "wait_seconds": 1 },
      { "click": "PlayUI.weapon.RPG" },
      { "aim": "nearest" }, { "wait": 40 }, { "release": true }, { "wait": 120 },
      { "snapshot": "far" },
      { "wait_seconds": 14 },
      { "aim": "nearest" }, { "wait": 40 }, { "release": true }, { "wait": 90 },
      { "snapshot": "near" } ] })");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Each snapshot is searched for its newest explosion, so the second lookup finds the later
    // rocket even if the first blast is still listed.
    const Json* far = LastPlaced(run.shots.at("far"), "explosion");
    const Json* near = LastPlaced(run.shots.at("near"), "explosion");
    ASSERT_NE(far, nullptr);
    ASSERT_NE(near, nullptr);
    EXPECT_LT((*far)["gain"].get<double>(), 0.6);
    // A strict comparison, so a near snapshot that still showed just the first blast, at the same
    // gain, would fail and not pass unnoticed.
    EXPECT_LT((*far)["gain"].get<double>(), (*near)["gain"].get<double>());
}

// Two runs share one settings folder: the first loads an old file and changes channels in the
// pause window, the second changes nothing and must start with what the first one saved.
TEST_F(AudioRunTest, APauseWindowChannelChangesOnlyThatChannelAndOutlivesARestart) {
    const std::filesystem::path settings = dir_ / "settings";
    // Opening a file for writing does not create its folder, so the folder has to exist before the
    // settings are written.
    std::filesystem::create_directories(settings);
    // A settings file from before the volume channels existed.
    std::ofstream(settings / "settings.json")
        << R"({"volume": 0.5, "muted": false, "fullscreen": false})";
    const std::string folder = " --settings-dir " + settings.string();
    const GameRun first = RunScript(R"({ "seed": 1, "steps": [
      { "wait_until": "window:MainUI", "timeout": 5 },
      { "snapshot": "old" },
      { "click": "MainUI.start" }, { "wait": 30 },
      { "key": "Escape" }, { "wait": 2 },
      { "click": "PauseUI.effects.down" }, { "click": "PauseUI.effects.down" },
      { "click": "PauseUI.music.up" },
      { "snapshot": "changed" } ] })",
                                    folder);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const Json& old = first.shots.at("old")["audio"]["volumes"];
    EXPECT_DOUBLE_EQ(old["master"].get<double>(), 0.5);
    // The old file has no entry for this channel, so it starts at full volume, while the master
    // takes the file's 0.5.
    EXPECT_DOUBLE_EQ(old["effects"].get<double>(), 1.0);
    const Json& changed = first.shots.at("changed")["audio"]["volumes"];
    // Two clicks down lead from 1.0 to 0.8, so a click is worth 0.1. The tolerance is needed
    // because such tenths have no exact binary form.
    EXPECT_NEAR(changed["effects"].get<double>(), 0.8, 1e-6);
    EXPECT_DOUBLE_EQ(changed["music"].get<double>(), 1.0) << "already at the top";
    EXPECT_DOUBLE_EQ(changed["interface"].get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(changed["master"].get<double>(), 0.5);

    // Read after the first run has ended, so the file shows what that run left behind. The master
    // level is stored under "volume", the key that the old file already used.
    std::ifstream in(settings / "settings.json");
    const Json saved = Json::parse(in);
    EXPECT_NEAR(saved["effects"].get<double>(), 0.8, 1e-6);
    EXPECT_DOUBLE_EQ(saved["volume"].get<double>(), 0.5);

    // This script clicks nothing, so the 0.8 seen below can come from the saved file but not from
    // a new change.
    const GameRun second = RunScript(R"({ "seed": 1, "steps": [
      { "wait_until": "window:MainUI", "timeout": 5 },
      { "snapshot": "restarted" } ] })",
                                     folder);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const Json& restarted = second.shots.at("restarted")["audio"]["volumes"];
    EXPECT_NEAR(restarted["effects"].get<double>(), 0.8, 1e-6);
    EXPECT_DOUBLE_EQ(restarted["music"].get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(restarted["master"].get<double>(), 0.5);
}

}  // namespace
}  // namespace rg::test
