/*
 * Checks that changed controls survive in settings.json and that bad entries fall back to the
 * defaults with a warning that names the key. Files are written into a temporary folder and read
 * through a new GameSettings, of which only the input part is compared. Bindings are kept free of
 * clashes in two ways: binding a key that is in use swaps the two actions, while a file that gives
 * one key to two actions is refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/InputNames.h"
#include "game/data/GameSettings.h"

namespace rg::game::test {
namespace {

namespace fs = std::filesystem;

class InputSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("railguard-input-settings-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Each call replaces the file and reads it with a new GameSettings, so one test can try many
    // texts in turn.
    InputSettings Read(const std::string& text) {
        std::ofstream(dir_ / "settings.json") << text;
        return GameSettings(dir_).values().input;
    }
    fs::path dir_;
};

TEST_F(InputSettingsTest, ChangedControlsComeBackInTheNextRun) {
    {
        GameSettings settings(dir_);
        Settings s = settings.values();
        s.input.aimMode = AimMode::Desktop;
        s.input.mouseSensitivity = 2.5f;
        s.input.invertY = true;
        // Bound by name and compared below with the SDL key code, so the name table and the key
        // values have to agree.
        s.input.BindKey(ControlAction::Rocket, KeyNamed("R").value());
        s.input.BindPad(ControlAction::Rifle, "a");
        ASSERT_TRUE(settings.Set(s));
    }
    const InputSettings again = GameSettings(dir_).values().input;
    EXPECT_EQ(again.aimMode, AimMode::Desktop);
    EXPECT_FLOAT_EQ(again.mouseSensitivity, 2.5f);
    EXPECT_FLOAT_EQ(again.stickSensitivity, 1.0f);
    EXPECT_TRUE(again.invertY);
    EXPECT_EQ(again.binding(ControlAction::Rocket).key, static_cast<Key>(SDLK_r));
    EXPECT_EQ(again.binding(ControlAction::Rifle).pad, "a");
    EXPECT_EQ(again.binding(ControlAction::Gatling).key, Key::Digit2);
}

// The other action receives what this one gave up, so neither is left without a key. Rifle takes
// Space from Fire, and Fire gets Rifle's former Digit1; the pad buttons follow the same rule.
TEST_F(InputSettingsTest, ABindingTakenFromAnotherActionSwapsWithIt) {
    InputSettings s;
    s.BindKey(ControlAction::Rifle, Key::Space);
    EXPECT_EQ(s.binding(ControlAction::Rifle).key, Key::Space);
    EXPECT_EQ(s.binding(ControlAction::Fire).key, Key::Digit1);
    s.BindPad(ControlAction::Pause, "rightshoulder");
    EXPECT_EQ(s.binding(ControlAction::NextWeapon).pad, "start");
}

TEST_F(InputSettingsTest, BrokenValuesFallBackToTheDefaultsWithAWarning) {
    struct Case {
        const char* file;
        const char* warned;  // the key the warning names
    };
    // The warning names the narrowest key that is wrong. A bad name is reported as keys.rifle, but
    // when rifle takes the key of Fire the clash belongs to the whole table, so the warning says
    // keys.
    const Case cases[] = {
        {R"({"aim_mode": "joystick"})", "aim_mode"},
        {R"({"mouse_sensitivity": 0})", "mouse_sensitivity"},
        {R"({"stick_sensitivity": "fast"})", "stick_sensitivity"},
        {R"({"invert_y": 1})", "invert_y"},
        {R"({"keys": {"rifle": "NoSuchKey"}})", "keys.rifle"},
        {R"({"keys": {"jump": "J"}})", "keys.jump"},
        {R"({"keys": {"rifle": "Space"}})", "keys"},             // Space fires too
        {R"({"pad": {"rifle": "righttrigger"}})", "pad.rifle"},  // only firing takes a trigger
        {R"({"pad": 7})", "pad"},
    };
    const InputSettings defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Empties the journal so that it later holds only the lines of this read. The warning
        // count keeps running, so it is compared by difference.
        log::TakeJournal();
        const int warnings = log::WarningCount();
        EXPECT_EQ(Read(c.file), defaults);
        const std::vector<std::string> lines = log::TakeJournal();
        ASSERT_EQ(log::WarningCount() - warnings, 1);
        // Ends the test unless there is exactly one line, because the next check reads lines[0].
        ASSERT_EQ(lines.size(), 1u);
        // The quotes are part of the search, so "keys" is not satisfied by a warning about
        // "keys.rifle".
        EXPECT_NE(lines[0].find(std::string("\"") + c.warned + "\""), std::string::npos)
            << lines[0];
    }
    // A good entry next to a broken one still counts; an empty name unbinds.
    const InputSettings mixed =
        Read(R"({"keys": {"rifle": "Q", "rocket": 3, "turn_left": ""}, "pad": {"fire": "a"}})");
    // Rocket was given a number instead of a key name, so it keeps Digit3, while the entries
    // around it apply as written.
    EXPECT_EQ(mixed.binding(ControlAction::Rifle).key, Key::Q);
    EXPECT_EQ(mixed.binding(ControlAction::Rocket).key, Key::Digit3);
    EXPECT_EQ(mixed.binding(ControlAction::TurnLeft).key, Key{});
    EXPECT_EQ(mixed.binding(ControlAction::Fire).pad, "a");
}

}  // namespace
}  // namespace rg::game::test
