// Scripted runs of the real game through the executable: every step goes through the same
// touches and clicks a player makes, and the snapshots tell what the game did with them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "ScenarioFixture.h"

namespace rg::test {
namespace {

using ScriptedRunTest = ScenarioTest;

// The steps carry no enclosing brackets and no trailing comma, so a test adds its own steps as
// text that begins with a comma. The last wait makes sure the fight window is open before those
// steps run.
const char* const kStartFight = R"(
  { "wait_until": "window:MainUI", "timeout": 5 },
  { "click": "MainUI.start" },
  { "wait_until": "window:PlayUI", "timeout": 5 })";

// Joins text without checking it: `head` must be bare JSON members with no trailing comma. A head
// passed in replaces the default whole, so a test that sets a level or a save has to repeat the
// seed. Steps("X") gives { "seed": 1, "steps": [ X ] }.
std::string Steps(const std::string& steps, const std::string& head = R"("seed": 1)") {
    return "{ " + head + R"(, "steps": [ )" + steps + " ] }";
}

// The save starts with 600 coins and the first upgrade costs 500, so the first click is covered
// and leaves 100, while the second click meets a button that is already disabled. Comparing the
// two later snapshots shows that the second click changed neither the coins nor the gun level.
TEST_F(ScriptedRunTest, MenuShowsLevelOneAndSpendsCoinsOnlyWhenTheyCover) {
    const GameRun run = RunScript(Steps(R"(
      { "wait_until": "window:MainUI", "timeout": 5 },
      { "snapshot": "menu" },
      { "click": "MainUI.upgrade.BuQiang" },
      { "snapshot": "upgraded" },
      { "click": "MainUI.upgrade.BuQiang" },
      { "snapshot": "refused" },
      { "click": "MainUI.start" },
      { "wait_until": "window:PlayUI", "timeout": 5 },
      { "snapshot": "play" })",
                                        R"("seed": 1, "save": { "coin_count": 600 })"));
    // Checked with ASSERT before any snapshot is read: a run that stopped early lacks the later
    // labels, and shots.at would throw on them and hide the game's own output.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.labels, (std::vector<std::string>{"menu", "upgraded", "refused", "play"}));

    const Json& menu = run.shots.at("menu");
    EXPECT_EQ(menu["window"], "MainUI");
    EXPECT_EQ(menu["level"]["id"], 100001);
    EXPECT_EQ(menu["ui"]["MainUI"]["levelText"], "Level 1");
    EXPECT_EQ(menu["ui"]["MainUI"]["countText"], "600");
    EXPECT_EQ(menu["ui"]["MainUI"]["upgrades"]["BuQiang"]["priceText"], "500");
    EXPECT_EQ(menu["ui"]["MainUI"]["upgrades"]["BuQiang"]["interactable"], true);
    EXPECT_EQ(menu["fire"]["limitFire"], true) << "nothing fires while the menu is up";

    const Json& upgraded = run.shots.at("upgraded");
    EXPECT_EQ(upgraded["coins"], 100);
    EXPECT_EQ(upgraded["guns"]["BuQiang"]["level"], 2);
    // The new level and the remaining coins must already be in the save here, with the menu still
    // open, and not only in the running game's state.
    EXPECT_EQ(upgraded["save"]["Weapon_BuQiang"]["level"], 2);
    EXPECT_EQ(upgraded["save"]["coin_count"], 100);
    EXPECT_EQ(upgraded["sounds"]["LevelUpBtn"], 1);
    EXPECT_EQ(upgraded["ui"]["MainUI"]["upgrades"]["BuQiang"]["interactable"], false);

    const Json& refused = run.shots.at("refused");
    EXPECT_EQ(refused["coins"], 100) << "a disabled button ignores the click";
    EXPECT_EQ(refused["guns"]["BuQiang"]["level"], 2);

    const Json& play = run.shots.at("play");
    EXPECT_EQ(play["window"], "PlayUI");
    EXPECT_EQ(play["fire"]["limitFire"], false);
    EXPECT_EQ(play["fire"]["currentGun"], "BuQiang");
    // Compared with the text the menu showed instead of a literal, so the two windows must agree
    // on the level's title whatever its wording.
    EXPECT_EQ(play["ui"]["PlayUI"]["levelTitleText"], menu["ui"]["MainUI"]["levelText"]);
}

// The finger stays down from the first aim until the release that follows the "shot" snapshot.
// Both the hold and the zoom are therefore read while the rifle is still held; moving the release
// earlier would make the field of view check meaningless.
TEST_F(ScriptedRunTest, AimedRifleKillsAndClearedNodeMovesTheRigOn) {
    std::string aimAndShoot;
    // One aim settles the view once; aiming every frame keeps it on a walking enemy.
    for (int i = 0; i < 200; ++i) {
        // Each round begins with a comma because it is appended to steps that are already there.
        // The 200 rounds aim and then let one frame pass, so the hold lasts 200 frames.
        aimAndShoot += R"(, { "aim": "nearest" }, { "wait": 1 })";
    }
    const GameRun run = RunScript(Steps(std::string(kStartFight) + R"(, { "wait_seconds": 2 },
      { "aim": "nearest" }, { "snapshot": "aimed" })" +
                                        aimAndShoot + R"(,
      { "snapshot": "shot" }, { "release": true },
      { "autoplay_until": "node:2", "timeout": 90 },
      { "snapshot": "node2" })"));
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const Json& aimed = run.shots.at("aimed");
    EXPECT_EQ(aimed["fire"]["isHold"], true) << "the aim drags with the finger down on the HUD";
    EXPECT_NE(aimed["player"]["moveOffset"], Json::array({0.0, 0.0, 0.0}));

    const Json& shot = run.shots.at("shot");
    EXPECT_GT(shot["scores"]["killScore"].get<int>(), 0) << "the rifle killed nobody";
    // The kills are counted while the first node is still current, so they come from the aimed
    // shots and not from the autoplay that runs afterwards.
    EXPECT_EQ(shot["level"]["nodeIndex"], 0);
    EXPECT_LT(shot["player"]["fieldOfView"].get<double>(), 60.0) << "the rifle zooms in a hold";

    // Node 1 is a path node the rig passes through; node 2 is the next fight.
    const Json& node2 = run.shots.at("node2");
    EXPECT_EQ(node2["level"]["nodeIndex"], 2);
    EXPECT_EQ(node2["level"]["isPath"], false);
    // An empty list means no reason to hold fire is left, so the rig has arrived and the fight at
    // node 2 is open.
    EXPECT_EQ(node2["fire"]["limitReason"], Json::array());
    const Json& nodes = node2["ui"]["PlayUI"]["nodes"];
    // Stops the test before nodes[0] and nodes.back() would read from an empty array.
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes[0]["state"], "Complete");
    EXPECT_EQ(nodes.back()["state"], "End");
}

// The condition "node:1" must not hold at the moment the index changes to 1, only after the
// travel. The snapshot follows the condition directly, with no wait between, so a condition that
// held too early would show here as a node not started or a ChangeNode reason.
TEST_F(ScriptedRunTest, ANodeConditionHoldsOnlyOnceTheTravelThereHasEnded) {
    // Level 7's node 1 is a fight: it becomes current as node 0 is won, a few frames before the
    // travel to it starts.
    const GameRun run = RunScript(Steps(std::string(kStartFight) + R"(,
      { "autoplay_until": "node:1", "timeout": 120 },
      { "snapshot": "arrived" })",
                                        R"("seed": 1, "level": 100007)"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Json& arrived = run.shots.at("arrived");
    EXPECT_EQ(arrived["level"]["nodeIndex"], 1);
    EXPECT_EQ(arrived["level"]["nodeStart"], true);
    // Only ChangeNode is ruled out. Other reasons to hold fire may be present, and an empty list
    // passes too.
    for (const Json& reason : arrived["fire"]["limitReason"]) {
        EXPECT_NE(reason, "ChangeNode") << "still travelling";
    }
}

// Follows one win from the fight to the next level's menu. The 8 seconds before the snapshot let
// the window finish its show, since the next button is not active as soon as the window opens.
TEST_F(ScriptedRunTest, WonLevelShowsScoresSavesProgressAndNextOpensLevelTwo) {
    const GameRun run = RunScript(Steps(std::string(kStartFight) + R"(,
      { "autoplay_until": "window:WinUI", "timeout": 120 },
      { "wait_seconds": 8 },
      { "snapshot": "win" },
      { "click": "WinUI.next" },
      { "wait_until": "window:MainUI", "timeout": 10 },
      { "snapshot": "next" })"));
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const Json& win = run.shots.at("win");
    EXPECT_EQ(win["window"], "WinUI");
    // Progress names the level to play next, not the one just won: winning 100001 stores 100002.
    EXPECT_EQ(win["save"]["LevelProgress"], 100002);
    const Json& ui = win["ui"]["WinUI"];
    EXPECT_EQ(ui["nextInteractable"], true);
    EXPECT_EQ(ui["killScoreText"], std::to_string(win["scores"]["killScore"].get<int>()));
    EXPECT_GT(win["scores"]["levelScore"].get<int>(), 0);
    // The reward must be in the save while the win window is still up, so leaving the game before
    // the tap on next loses nothing of it.
    EXPECT_EQ(win["coins"], win["save"]["coin_count"]);
    EXPECT_GT(win["coins"].get<int>(), 0) << "the win paid nothing";

    const Json& next = run.shots.at("next");
    EXPECT_EQ(next["level"]["id"], 100002);
    EXPECT_EQ(next["ui"]["MainUI"]["levelText"], "Level 2");
    // Going on to the next level must neither pay the reward again nor take coins away.
    EXPECT_EQ(next["coins"], win["coins"]);
}

/// Return how many times `line` was logged over the snapshots of `run`.
int LoggedTimes(const GameRun& run, const std::string& line) {
    // Adds up the matches over all labels, so a line that shows up in two snapshots counts twice.
    // An expected count of 1 therefore also demands that later snapshots do not repeat it.
    int times = 0;
    for (const std::string& label : run.labels) {
        for (const Json& logged : run.shots.at(label)["log"]) {
            times += logged == line ? 1 : 0;
        }
    }
    return times;
}

// Three snapshots look for anything that happens twice: "open" at the moment the window appears,
// "settled" after its show, and "next" 20 seconds into the following menu, which leaves time for a
// late second ending to do its damage.
TEST_F(ScriptedRunTest, WinWindowOpensOnceWithTheLevelScoreAndNextEntersTheNextLevelOnce) {
    struct Case {
        int level;
        int levelScore;
    };
    for (const Case c : {Case{100001, 500}, Case{100002, 600}, Case{100003, 700}}) {
        SCOPED_TRACE(c.level);
        // A round that wins leaves progress and coins behind. Without the fresh folder the next
        // level would start from them, and its result would depend on the order of the cases.
        std::filesystem::remove_all(dir_ / "save");
        const GameRun run = RunScript(Steps(std::string(kStartFight) + R"(,
          { "autoplay_until": "window:WinUI", "timeout": 240 },
          { "snapshot": "open" },
          { "wait_seconds": 8 },
          { "snapshot": "settled" },
          { "click": "WinUI.next" },
          { "wait_until": "window:MainUI", "timeout": 10 },
          { "wait_seconds": 20 },
          { "snapshot": "next" })",
                                            R"("seed": 1, "level": )" + std::to_string(c.level)));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Json& open = run.shots.at("open");
        EXPECT_EQ(open["scores"]["levelScore"], c.levelScore) << "added before the window opens";
        EXPECT_EQ(open["ui"]["WinUI"]["levelScoreText"], std::to_string(c.levelScore));
        EXPECT_EQ(open["fire"]["fireLastBullet"], false) << "no final shot at a travelled end";
        // Read as the window opens, so progress is stored before any tap: 100001 gives 100002, and
        // leaving the window later must not raise it again.
        EXPECT_EQ(open["save"]["LevelProgress"], c.level + 1);
        const Json& settled = run.shots.at("settled");
        EXPECT_EQ(settled["window"], "WinUI");
        EXPECT_EQ(settled["sounds"]["Win"], 1);
        EXPECT_EQ(settled["ui"]["WinUI"]["totalScoreText"],
                  std::to_string(settled["scores"]["total"].get<int>()));
        const Json& next = run.shots.at("next");
        EXPECT_EQ(next["window"], "MainUI");
        EXPECT_EQ(next["level"]["id"], c.level + 1);
        EXPECT_EQ(next["save"]["LevelProgress"], c.level + 1) << "saved once, for this level";
        // The count is still 1 after the change of level, so the sound was neither played again
        // nor counted from zero.
        EXPECT_EQ(next["sounds"]["Win"], 1);
        // The log line says that the victory sound is played. It is counted over all three
        // snapshots as a second check beside the sound counter.
        EXPECT_EQ(LoggedTimes(run, "播放胜利音效"), 1);
    }
}

// Taps the button twice in each run: the first tap must do nothing, and the second must work
// however soon after the button's appearance it comes.
TEST_F(ScriptedRunTest, NextTakesNoTapWhileHiddenAndAnyTapOnceShown) {
    // Seconds after the win window opens; its button starts to show at 2.6 s.
    for (const char* wait : {"2.7", "3", "4", "8"}) {
        SCOPED_TRACE(wait);
        std::filesystem::remove_all(dir_ / "save");
        // The first tap falls about 1 second after the window opens, and `wait` counts from there,
        // so "2.7" puts the second tap near 3.7 seconds and "8" near 9. The 23 seconds in the menu
        // give a repeated ending time to show.
        const GameRun run = RunScript(Steps(std::string(kStartFight) + R"(,
          { "autoplay_until": "window:WinUI", "timeout": 240 },
          { "wait_seconds": 1 },
          { "click": "WinUI.next" },
          { "snapshot": "hidden" },
          { "wait_seconds": )" + std::string(wait) +
                                                R"( },
          { "click": "WinUI.next" },
          { "wait_until": "window:MainUI", "timeout": 5 },
          { "wait_seconds": 23 },
          { "snapshot": "next" })",
                                            R"("seed": 1, "level": 100003)"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Json& hidden = run.shots.at("hidden");
        EXPECT_EQ(hidden["window"], "WinUI") << "a tap on the hidden button went through";
        EXPECT_EQ(hidden["ui"]["WinUI"]["nextInteractable"], false);
        const Json& next = run.shots.at("next");
        EXPECT_EQ(next["window"], "MainUI") << "a level that was left was ended again";
        // One step on from 100003. Had the level ended twice, the level or the saved progress
        // would stand further on, or the win sound would count more than 1.
        EXPECT_EQ(next["level"]["id"], 100004);
        EXPECT_EQ(next["save"]["LevelProgress"], 100004);
        EXPECT_EQ(next["sounds"]["Win"], 1);
    }
}

// Loses level 100005, then taps restart at a chosen frame. The menu snapshot shows whether a late
// strike carried over into the new try, and the one 3 seconds into the fight shows whether it
// opened another loss window.
TEST_F(ScriptedRunTest, RestartWhileTheLeftLevelsUnitsStillStrikeStartsAFreshTry) {
    // On this level and seed a unit of the level being left strikes the defended target in
    // the frame of the restart tap when the tap comes this many frames after the first second.
    for (int frames : {1, 44}) {
        // The two offsets are tied to this level and seed. If the level's content or the timing
        // changes, the strike may miss the tap's frame, and the test would still pass without
        // testing the overlap.
        SCOPED_TRACE(frames);
        const GameRun run = RunScript(Steps(std::string(kStartFight) + R"(,
          { "wait_until": "window:LoseUI", "timeout": 300 },
          { "snapshot": "lost" },
          { "wait_seconds": 1 },
          { "wait": )" + std::to_string(frames) +
                                                R"( },
          { "click": "LoseUI.restart" },
          { "wait_until": "window:MainUI", "timeout": 10 },
          { "snapshot": "menu" },
          { "click": "MainUI.start" },
          { "wait_seconds": 3 },
          { "snapshot": "fight" })",
                                            R"("seed": 1, "level": 100005)"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.shots.at("lost")["player"]["isDie"], true);
        const Json& menu = run.shots.at("menu");
        EXPECT_EQ(menu["player"]["isDie"], false) << "the new try began dead";
        // 10 is the full health of a new try, so a strike that landed after the reset would show
        // even if it did not kill.
        EXPECT_EQ(menu["player"]["hp"], 10);
        const Json& fight = run.shots.at("fight");
        EXPECT_EQ(fight["window"], "PlayUI") << "a second loss window opened";
        EXPECT_EQ(fight["player"]["isDie"], false);
    }
}

TEST_F(ScriptedRunTest, LossShowsLoseWindowAndRestartEntersTheSameLevelAgain) {
    const GameRun run = RunScript(Steps(std::string(kStartFight) + R"(,
      { "wait_until": "window:LoseUI", "timeout": 300 },
      { "snapshot": "lost" },
      { "wait_seconds": 2 },
      { "click": "LoseUI.restart" },
      { "wait_until": "window:MainUI", "timeout": 10 },
      { "snapshot": "again" })"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Json& lost = run.shots.at("lost");
    EXPECT_EQ(lost["player"]["isDie"], true);
    // The loss window reports no fields of its own, so its entry is an empty object rather than a
    // missing one.
    EXPECT_EQ(lost["ui"]["LoseUI"], Json::object());
    EXPECT_FALSE(lost["save"].contains("LevelProgress")) << "a loss saves no progress";
    const Json& again = run.shots.at("again");
    // Restart stays on the level that was lost, and the health checked next shows that the try
    // itself was reset.
    EXPECT_EQ(again["level"]["id"], 100001);
    EXPECT_EQ(again["player"]["hp"], 10);
    EXPECT_EQ(again["player"]["isDie"], false);
}

TEST_F(ScriptedRunTest, LevelAndSavedProgressChooseTheStartLevel) {
    struct Case {
        const char* head;
        int level;
    };
    // The cases cover a level alone, saved progress alone, and both together. In the last one the
    // script's level 100001 wins over the saved 100003.
    const Case cases[] = {
        {R"("seed": 1, "level": 100003)", 100003},
        {R"("seed": 1, "save": { "LevelProgress": 100002 })", 100002},
        {R"("seed": 1, "level": 100001, "save": { "LevelProgress": 100003 })", 100001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        // Needed for the run to start at all: a script that brings save content is refused with
        // exit 2 when a save already exists, so the second save case would fail on the first one's
        // file.
        std::filesystem::remove_all(dir_ / "save");
        const GameRun run = RunScript(Steps(R"({ "wait_until": "window:MainUI", "timeout": 5 },
          { "snapshot": "menu" })",
                                            c.head));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.shots.at("menu")["level"]["id"], c.level);
    }
}

// Exit 2 means the script was refused as text, before any step ran; exit 1 means a valid script
// had a step that failed while the game ran.
TEST_F(ScriptedRunTest, BrokenScriptsAndFailedStepsGiveTheirExitCodes) {
    struct Case {
        const char* name;
        std::string script;
        int exitCode;
        std::vector<const char*> says;  // texts the output must hold
    };
    // The number cases sit at or past the edge of what can be held: 2147483648 is one more than
    // the largest 32-bit int, and 18446744073709551615 is the largest unsigned 64-bit value. The
    // pig cases show both codes: 500 is over the limit of 152 and is refused with 2, while 10 is
    // allowed but fails with 1 because no target stands yet.
    const Case cases[] = {
        {"not JSON", "{ \"steps\": [ }", 2, {"script.json:1:"}},
        {"unknown step", Steps(R"({ "jump": 3 })"), 2, {"unknown step"}},
        {"unknown button",
         Steps(R"({ "click": "MainUI.quit" })"),
         2,
         {"field 'click'", "unknown button \"MainUI.quit\""}},
        {"unknown weapon", Steps(R"({ "click": "PlayUI.weapon.Sword" })"), 2, {"unknown button"}},
        {"unknown condition",
         Steps(R"({ "wait_until": "window:Shop", "timeout": 1 })"),
         2,
         {"unknown condition"}},
        {"missing timeout", Steps(R"({ "wait_until": "window:MainUI" })"), 2, {"timeout"}},
        {"saved string",
         Steps(R"({ "wait": 1 })", R"("save": { "coin_count": "lots" })"),
         2,
         {"int or a record"}},
        {"level out of range", Steps(R"({ "wait": 1 })", R"("level": 7)"), 2, {"level id"}},
        // Waits that cannot be counted in frames: before, the step failed at once or never
        // waited.
        {"endless timeout",
         Steps(R"({ "wait_until": "window:MainUI", "timeout": 1e300 })"),
         2,
         {"field 'timeout'", "from 0 to 86400"}},
        {"endless wait", Steps(R"({ "wait_seconds": 1e300 })"), 2, {"field 'wait_seconds'"}},
        {"endless frames", Steps(R"({ "wait": 18446744073709551615 })"), 2, {"field 'wait'"}},
        {"saved past int",
         Steps(R"({ "wait": 1 })", R"("save": { "coin_count": 2147483648 })"),
         2,
         {"int or a record"}},
        {"timed out",
         Steps(R"({ "wait_until": "window:WinUI", "timeout": 0.5 })"),
         1,
         {"step 1 ", "failed: \"window:WinUI\" did not hold in time"}},
        {"button not shown", Steps(R"({ "click": "WinUI.next" })"), 1, {"is not on screen"}},
        {"too many pigs", Steps(R"({ "pigs": 500 })"), 2, {"field 'pigs'", "from 0 to 152"}},
        {"pigs before a target", Steps(R"({ "pigs": 10 })"), 1, {"no target to line pigs up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_ / "save");
        const GameRun run = RunScript(c.script);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        // Each text is searched for on its own, so their order and the wording between them are
        // free to change.
        for (const char* text : c.says) {
            EXPECT_NE(run.output.find(text), std::string::npos) << text << " in\n" << run.output;
        }
    }
}

// Waits for node 0 before it asks for pigs, because the step fails without a target to line them
// up at. The rows of the log are then checked against the snapshot taken as the last step.
TEST_F(ScriptedRunTest, FrameLogCountsEveryFrameWithTheExtraPigs) {
    const auto log = dir_ / "frames.csv";
    const GameRun run = RunScript(Steps(std::string(kStartFight) + R"(,
      { "wait_until": "node:0", "timeout": 5 },
      { "pigs": 30 },
      { "wait": 2 },
      { "snapshot": "pigs" })"),
                                  "--frame-log " + log.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int pigs = 0;
    for (const Json& unit : run.shots.at("pigs")["units"]) {
        pigs += unit["type"] == "AIPig" ? 1 : 0;
    }
    EXPECT_EQ(pigs, 30);

    std::ifstream in(log);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // rfind with position 0 only matches at the start, so this is a prefix test and further
    // columns may follow these four.
    EXPECT_EQ(line.rfind("frame,frame_ms,units,draws", 0), 0u) << line;
    long frames = 0;
    int lastUnits = 0;
    while (std::getline(in, line)) {
        ++frames;
        long frame = 0;
        double ms = 0;
        int units = 0, draws = -1;
        // sscanf returns how many fields it filled, and all four are required. The ASSERT ends the
        // test at the first bad row instead of comparing leftover start values.
        ASSERT_EQ(std::sscanf(line.c_str(), "%ld,%lf,%d,%d", &frame, &ms, &units, &draws), 4)
            << line;
        // Rows are numbered from 1 without gaps: `frames` was raised just above, so the first row
        // must say 1 and the second 2.
        EXPECT_EQ(frame, frames);
        EXPECT_GE(ms, 0.0);
        EXPECT_EQ(draws, 0) << "headless runs issue no draw calls";
        lastUnits = units;
    }
    // The snapshot is the last step, so its frame number must equal the number of rows: no frame
    // was left out and none was logged after it.
    EXPECT_EQ(frames, run.shots.at("pigs")["frame"].get<long>());
    EXPECT_GE(lastUnits, 30);  // the pigs and the node's enemies

    // The folder "missing" is never made, so the log cannot be opened. This must end the run with
    // exit 1 and a message, not play on without a log.
    const GameRun refused =
        RunGame("--headless --frames 1 --frame-log " + (dir_ / "missing" / "frames.csv").string());
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find("cannot write the frame log"), std::string::npos)
        << refused.output;
}

TEST_F(ScriptedRunTest, ScriptSaveContentNeverOverwritesAnExistingSave) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts. The save folder must exist by now, since ofstream creates no folders and would
    // fail silently.
    std::ofstream(dir_ / "save" / "save.json") << R"({ "coin_count": 77 })";
    const GameRun run = RunScript(Steps(R"({ "wait": 1 })", R"("save": { "coin_count": 5 })"));
    EXPECT_EQ(run.exitCode, 2) << run.output;
    // 77 is the value written above and 5 the one the script asked for, so the refused run left
    // the player's file as it was.
    EXPECT_EQ(SavedValues()["coin_count"], 77);
}

}  // namespace
}  // namespace rg::test
