// The fight and the windows driven by the game pad (SDL's virtual one, through the same
// game-controller layer a real pad goes through), by the keys, and by the mouse in the desktop aim
// mode; and bindings read from settings.json.
#include <gtest/gtest.h>

#include <fstream>

#include "ScenarioFixture.h"

namespace rg::test {
namespace {

using ControlsTest = ScenarioTest;

// A script that starts level 1 and waits until its first fight is on, then runs `steps`.
std::string InFight(const std::string& steps) {
    // The opening ends in a comma, so `steps` must hold at least one step and must not end in a
    // comma itself. The "start" snapshot is taken 60 frames after node 0 is reached, before any of
    // the caller's input, and the tests use it as their baseline.
    return R"({ "seed": 1, "steps": [
      { "wait_until": "window:MainUI", "timeout": 5 },
      { "click": "MainUI.start" },
      { "wait_until": "node:0", "timeout": 10 }, { "wait": 60 },
      { "snapshot": "start" }, )" +
           steps + "] }";
}

// A tap of the pad's button: down for a frame, then up for a frame.
std::string Tap(const std::string& button) {
    // Press and release each get a frame of their own, so the game can see the button down before
    // it comes up again. The text ends in a comma, so a tap can never be the last step of a
    // script: another step, such as a snapshot, has to follow it.
    return R"({ "pad_button": [")" + button + R"(", true] }, { "wait": 1 }, { "pad_button": [")" +
           button + R"(", false] }, { "wait": 1 }, )";
}

// The view's offset is stored as pitch first, then yaw. Yaw grows to the right and pitch grows
// downwards, so a turn to the left or a look up makes the number smaller.
double Yaw(const Json& shot) {
    return shot["player"]["moveOffset"][1].get<double>();
}
double Pitch(const Json& shot) {
    return shot["player"]["moveOffset"][0].get<double>();
}

// One run goes through the whole sequence, and each snapshot is compared with one taken earlier.
// The order matters: the shoulder button has to pick the second weapon before the trigger is
// pulled, because the ammunition check looks at that weapon.
TEST_F(ControlsTest, ThePadTurnsPicksFiresAndPauses) {
    const GameRun run = RunScript(InFight(R"(
      { "pad_axis": ["rightx", 0.1] }, { "wait": 20 },
      { "snapshot": "deadZone" },
      { "pad_axis": ["rightx", 1] }, { "wait": 20 }, { "pad_axis": ["rightx", 0] },
      { "snapshot": "turned" },
      )" + Tap("rightshoulder") + R"(
      { "snapshot": "next" },
      { "pad_axis": ["righttrigger", 1] }, { "wait": 150 },
      { "snapshot": "firing" },
      { "pad_axis": ["righttrigger", 0] }, { "wait": 2 },
      { "snapshot": "released" },
      )" + Tap("start") + R"(
      { "snapshot": "paused" },
      )" + Tap("b") + R"(
      { "snapshot": "resumed" })"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Json& start = run.shots.at("start");
    EXPECT_EQ(start["controls"]["padConnected"], false) << "no pad before the first pad step";
    // Exact equality is meant: a stick held at 0.1 for 20 frames must add nothing at all, as even
    // a tiny drift per frame would add up.
    EXPECT_EQ(Yaw(run.shots.at("deadZone")), Yaw(start)) << "inside the dead zone";
    // The yaw was still at its starting value after the dead zone step, so all of this turn comes
    // from the 20 frames at full deflection.
    EXPECT_GT(Yaw(run.shots.at("turned")), Yaw(start) + 10) << "the stick turns the view right";
    EXPECT_EQ(run.shots.at("turned")["controls"]["padConnected"], true);
    EXPECT_EQ(start["fire"]["currentGun"], "BuQiang");
    EXPECT_EQ(run.shots.at("next")["fire"]["currentGun"], "JiaTeLin");
    const Json& firing = run.shots.at("firing");
    EXPECT_EQ(firing["fire"]["isHold"], true);
    // Only a drop is asked for, not a number of shots, so the weapon's rate of fire can change
    // without breaking the test.
    EXPECT_LT(firing["guns"]["JiaTeLin"]["currentBulletCount"].get<int>(),
              start["guns"]["JiaTeLin"]["currentBulletCount"].get<int>())
        << "the trigger fires the weapon in hand";
    EXPECT_GT(firing["haptics"]["rumbled"].get<int>(), 0) << "the shots rumble the pad";
    EXPECT_EQ(run.shots.at("released")["fire"]["isHold"], false);
    EXPECT_EQ(run.shots.at("paused")["paused"], true);
    EXPECT_EQ(run.shots.at("resumed")["paused"], false) << "B closes the pause window";
}

// This script does not go through InFight because it has to stay on the main menu. The first press
// down only brings up the focus, on the start button; the second is the first one that moves it.
TEST_F(ControlsTest, TheDpadAndAStartALevelFromTheMainMenu) {
    // Coins, so the upgrade buttons take clicks and the focus can reach them.
    const GameRun run = RunScript(R"({ "seed": 1, "save": { "coin_count": 5000 }, "steps": [
      { "wait_until": "window:MainUI", "timeout": 5 },
      { "snapshot": "menu" },
      )" + Tap("dpdown") + R"( { "snapshot": "shown" },
      )" + Tap("dpdown") + R"( { "snapshot": "down" },
      )" + Tap("dpright") + R"( { "snapshot": "right" },
      )" + Tap("dpup") + R"( { "snapshot": "up" },
      )" + Tap("a") + R"(
      { "wait_until": "window:PlayUI", "timeout": 2 },
      { "snapshot": "fight" } ] })");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.shots.at("menu")["controls"]["focus"], nullptr) << "hidden until the pad is used";
    EXPECT_EQ(run.shots.at("shown")["controls"]["focus"], "StartButton");
    const Json down = run.shots.at("down")["controls"]["focus"];
    const Json right = run.shots.at("right")["controls"]["focus"];
    // The type is checked first because the focus is null while hidden, and reading null as a
    // string would throw. Which upgrade button gets the focus is left open; the next check asks
    // only that a press right reaches a different one.
    EXPECT_TRUE(down.is_string() && down.get<std::string>().rfind("Upgrades/", 0) == 0) << down;
    EXPECT_TRUE(right.is_string() && right != down) << right;
    EXPECT_EQ(run.shots.at("up")["controls"]["focus"], "StartButton");
    EXPECT_EQ(run.shots.at("fight")["fire"]["currentGun"], "BuQiang");
    EXPECT_EQ(run.shots.at("fight")["coins"], 5000) << "A clicked start, not an upgrade";
}

// The keys are pressed in the order 2, 3, 1 because the fight starts with BuQiang in hand:
// pressing 1 first would pass even if the key did nothing.
TEST_F(ControlsTest, KeysPickTheWeaponsInButtonOrderHoldFireAndTurn) {
    const GameRun run = RunScript(InFight(R"(
      { "key": "2" }, { "wait": 2 }, { "snapshot": "2" },
      { "key": "3" }, { "wait": 2 }, { "snapshot": "3" },
      { "key": "1" }, { "wait": 2 }, { "snapshot": "1" },
      { "key_down": "Space" }, { "wait": 10 }, { "snapshot": "holding" },
      { "key_up": "Space" }, { "wait": 2 }, { "snapshot": "let go" },
      { "key_down": "Left" }, { "key_down": "Up" }, { "wait": 30 },
      { "key_up": "Left" }, { "key_up": "Up" }, { "snapshot": "turned" })"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.shots.at("2")["fire"]["currentGun"], "JiaTeLin");
    EXPECT_EQ(run.shots.at("3")["fire"]["currentGun"], "RPG");
    EXPECT_EQ(run.shots.at("1")["fire"]["currentGun"], "BuQiang");
    EXPECT_EQ(run.shots.at("holding")["fire"]["isHold"], true);
    EXPECT_EQ(run.shots.at("let go")["fire"]["isHold"], false);
    const Json& turned = run.shots.at("turned");
    // Both turns are measured from "let go", the last snapshot before the arrow keys go down, so
    // whatever the firing did to the view is not counted. Left and Up are held together, so both
    // axes have to move at once.
    EXPECT_LT(Yaw(turned), Yaw(run.shots.at("let go")) - 1) << "Left turns left";
    EXPECT_LT(Pitch(turned), Pitch(run.shots.at("let go")) - 1) << "Up looks up";
}

TEST_F(ControlsTest, TheDesktopAimModeTurnsWithoutAButtonAndTheButtonFires) {
    const std::filesystem::path settings = dir_ / "settings";
    // The folder must exist first, since opening a file for writing does not create its parent.
    std::filesystem::create_directories(settings);
    const std::string steps = R"(
      { "mouse_look": [200, 0] }, { "wait": 1 }, { "snapshot": "looked" },
      { "key": "3" }, { "wait": 5 },
      { "press": [540, 960] }, { "wait": 45 }, { "snapshot": "holding" },
      { "release": true }, { "wait": 5 }, { "snapshot": "fired" })";
    // Both modes run the same steps, so the settings file is the only thing that differs between
    // the two passes.
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "desktop" : "touch");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the game starts. Opening it again on the second pass replaces the first
        // mode's text.
        std::ofstream(settings / "settings.json")
            << (desktop ? R"({"aim_mode": "desktop"})" : R"({"aim_mode": "touch"})");
        const GameRun run = RunScript(InFight(steps), "--settings-dir " + settings.string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Json& start = run.shots.at("start");
        const Json& looked = run.shots.at("looked");
        EXPECT_EQ(start["controls"]["pointerCaptured"], desktop);
        if (desktop) {
            EXPECT_GT(Yaw(looked), Yaw(start) + 10) << "the mouse turns the view, no button held";
        } else {
            EXPECT_EQ(Yaw(looked), Yaw(start)) << "a finger's mode turns only by a drag";
        }
        EXPECT_EQ(run.shots.at("holding")["fire"]["isHold"], true);
        // Key 3 has put the RPG in hand, and one press of 45 frames must cost exactly one rocket,
        // in either mode.
        EXPECT_EQ(run.shots.at("fired")["guns"]["RPG"]["currentBulletCount"].get<int>(),
                  start["guns"]["RPG"]["currentBulletCount"].get<int>() - 1)
            << "the held button fires the rocket on release";
    }
}

TEST_F(ControlsTest, BindingsChangedOnTheControlsPageTakeEffectAtTheNextStart) {
    const std::filesystem::path settings = dir_ / "settings";
    // Both runs get the same folder: the second can know the new bindings only from the
    // settings.json that the first one wrote.
    const std::string inSettings = "--settings-dir " + settings.string();
    // A click on a binding starts a capture, and the next key or pad button becomes its new value.
    // Escape is the exception: it ends the capture of the pause key without closing the window.
    const GameRun changed = RunScript(InFight(R"(
      { "key": "Escape" }, { "wait": 2 },
      { "click": "PauseUI.controls" },
      { "click": "ControlsUI.key.rocket" }, { "snapshot": "waiting" },
      { "key": "R" }, { "wait": 2 },
      { "click": "ControlsUI.key.fire" }, { "key": "F" }, { "wait": 2 },
      { "click": "ControlsUI.pad.gatling" }, )" +
                                              Tap("a") + R"(
      { "click": "ControlsUI.key.pause" }, { "key": "Escape" }, { "wait": 2 },
      { "snapshot": "changed" })"),
                                      inSettings);
    ASSERT_EQ(changed.exitCode, 0) << changed.output;
    EXPECT_EQ(changed.shots.at("waiting")["paused"], true);
    EXPECT_EQ(changed.shots.at("changed")["paused"], true)
        << "the Escape that cancels a capture closes nothing";
    std::ifstream file(settings / "settings.json");
    const Json written = Json::parse(file);
    EXPECT_EQ(written["keys"]["rocket"], "R");
    EXPECT_EQ(written["keys"]["fire"], "F");
    // Still the key that opened the pause window at the top of the script.
    EXPECT_EQ(written["keys"]["pause"], "Escape");
    EXPECT_EQ(written["pad"]["gatling"], "a");
    EXPECT_EQ(written["aim_mode"], "touch") << "A took the binding, not a click";

    // Each step expects a different weapon from the one before it: 3 leaves BuQiang in hand, R
    // picks the RPG and the pad's A picks JiaTeLin. A binding that did nothing would therefore
    // show up as the previous weapon.
    const GameRun run = RunScript(InFight(R"(
      { "key": "3" }, { "wait": 2 }, { "snapshot": "old key" },
      { "key": "R" }, { "wait": 2 }, { "snapshot": "new key" },
      )" + Tap("a") + R"( { "wait": 2 }, { "snapshot": "pad" },
      { "key_down": "F" }, { "wait": 5 }, { "snapshot": "fire" })"),
                                  inSettings);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.shots.at("old key")["fire"]["currentGun"], "BuQiang") << "3 is free now";
    EXPECT_EQ(run.shots.at("new key")["fire"]["currentGun"], "RPG");
    EXPECT_EQ(run.shots.at("pad")["fire"]["currentGun"], "JiaTeLin");
    // F is never released in this script, so the hold is still on when the snapshot is taken.
    EXPECT_EQ(run.shots.at("fire")["fire"]["isHold"], true);
}

}  // namespace
}  // namespace rg::test
