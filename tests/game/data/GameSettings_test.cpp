/*
 * Checks that settings survive from one GameSettings object to the next through settings.json, and
 * what happens when that file is old, damaged or out of range. Each test works in its own
 * temporary folder: it writes a file or calls Set, then builds a new GameSettings on the folder to
 * see what a later run would load. A file that cannot be used as a whole is moved aside, while a
 * single bad value in a readable file only loses itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/data/GameSettings.h"

namespace rg::game::test {
namespace {

namespace fs = std::filesystem;

class GameSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test name is part of the folder name, so tests do not see each other's files. The
        // folder is removed before it is created in case an earlier run left something in it.
        dir_ = fs::temp_directory_path() /
               ("railguard-settings-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before a GameSettings opens it.
    void Write(const std::string& text) { std::ofstream(dir_ / "settings.json") << text; }
    int CorruptFiles() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir_)) {
            // rfind with position 0 can match only at the start, so this counts the names that
            // begin with the prefix, whatever follows it.
            n += e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0 ? 1 : 0;
        }
        return n;
    }
    fs::path dir_;
};

// The defaults with the loudness, mute and full screen changed.
Settings Loudness(float volume, bool muted, bool fullscreen) {
    Settings s;
    s.volume = volume;
    s.muted = muted;
    s.fullscreen = fullscreen;
    return s;
}

// The inner block ends the first object before the second is built, as between two runs of the
// game.
TEST_F(GameSettingsTest, ChangedSettingsComeBackInTheNextRun) {
    {
        GameSettings settings(dir_);
        EXPECT_EQ(settings.values(), Settings{});
        EXPECT_TRUE(settings.Set(Loudness(0.4f, true, true)));
    }
    GameSettings again(dir_);
    EXPECT_FLOAT_EQ(again.values().volume, 0.4f);
    EXPECT_TRUE(again.values().muted);
    EXPECT_TRUE(again.values().fullscreen);
    EXPECT_EQ(again.file(), dir_ / "settings.json");
    EXPECT_FALSE(fs::exists(dir_ / "save.json"));  // never mixed into the save
}

// The file has no keys for music, effects and interface, and a missing key means full loudness,
// not silence. After Set the file holds them too, with 1.5 stored as 1.0.
TEST_F(GameSettingsTest, VolumeChannelsComeBackAndAnOlderFileKeepsThemAtFullLoudness) {
    Write("{\"volume\": 0.6, \"muted\": true, \"fullscreen\": false}");
    {
        GameSettings old(dir_);
        EXPECT_FLOAT_EQ(old.values().volume, 0.6f);
        EXPECT_TRUE(old.values().muted);
        EXPECT_FLOAT_EQ(old.values().music, 1.0f);
        EXPECT_FLOAT_EQ(old.values().effects, 1.0f);
        EXPECT_FLOAT_EQ(old.values().interface, 1.0f);
        Settings s = old.values();
        s.music = 0.3f;
        s.interface = 1.5f;  // held at full
        EXPECT_TRUE(old.Set(s));
    }
    GameSettings again(dir_);
    EXPECT_FLOAT_EQ(again.values().volume, 0.6f);
    EXPECT_FLOAT_EQ(again.values().music, 0.3f);
    EXPECT_FLOAT_EQ(again.values().effects, 1.0f);
    EXPECT_FLOAT_EQ(again.values().interface, 1.0f);
}

TEST_F(GameSettingsTest, BrokenFilesFallBackToTheDefaults) {
    struct Case {
        const char* text;
        bool setAside;  // unreadable as a whole: moved aside, never overwritten
    };
    const Case cases[] = {
        {"{\"volume\": 0.3, \"muted\": tru", true},
        {"[1, 2, 3]", true},
        {"{\"volume\": \"loud\", \"muted\": 1, \"fullscreen\": true}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clearing the folder by hand gives each row a fresh start. Otherwise the file set aside
        // by the first row would still be counted in the second.
        TearDown();
        SetUp();
        Write(c.text);
        GameSettings settings(dir_);
        EXPECT_FLOAT_EQ(settings.values().volume, 1.0f);
        EXPECT_FALSE(settings.values().muted);
        // False is the default, which the first two rows fall back to. In the third row the file
        // is readable, so its true counts although volume and muted beside it are bad.
        EXPECT_EQ(settings.values().fullscreen,
                  !c.setAside);  // a good key of a readable file counts
        EXPECT_EQ(CorruptFiles(), c.setAside ? 1 : 0);
        // Saving has to work again straight after a bad file, and a new object must then read the
        // 0.7 back.
        EXPECT_TRUE(settings.Set(Loudness(0.7f, false, false)));
        EXPECT_FLOAT_EQ(GameSettings(dir_).values().volume, 0.7f);
    }
}

TEST_F(GameSettingsTest, OutOfRangeLoudnessIsClampedAndMemoryOnlySettingsWriteNothing) {
    Write("{\"volume\": 7}");
    EXPECT_FLOAT_EQ(GameSettings(dir_).values().volume, 1.0f);
    // Built without a folder, so it has no file. Set still succeeds and still applies the limits:
    // -2 becomes 0.
    GameSettings memory;
    EXPECT_TRUE(memory.Set(Loudness(-2.0f, true, false)));
    EXPECT_FLOAT_EQ(memory.values().volume, 0.0f);
    EXPECT_TRUE(memory.file().empty());
}

TEST_F(GameSettingsTest, TheConfigurationFolderFollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied into a string because the pointer from getenv may no longer be valid after setenv
    // changes the variable.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    EXPECT_EQ(SaveStore::DefaultConfigFolder(), dir_ / "railguard");
    setenv("XDG_CONFIG_HOME", "relative/path", 1);  // invalid: the home folder's .config
    EXPECT_EQ(SaveStore::DefaultConfigFolder().parent_path().filename(), ".config");
    // The environment belongs to the whole process, so it is put back for later tests. A variable
    // that was not set before is removed again, since an empty one is not the same as none.
    old ? setenv("XDG_CONFIG_HOME", saved.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace rg::game::test

namespace rg::game::test {
namespace {

TEST_F(GameSettingsTest, DisplaySettingsComeBackAndBrokenOnesKeepTheirDefaults) {
    {
        GameSettings settings(dir_);
        Settings s = settings.values();
        // Language, window, vsync, frame rate cap and scale all differ from their defaults, so a
        // value that was not saved or not read would show up.
        s.display = {.language = "es",
                     .window = WindowPlacement{40, 60, 800, 900},
                     .vsync = false,
                     .frameRateCap = 144,
                     .reduceFlashing = true,
                     .interfaceScale = 0.9f};
        EXPECT_TRUE(settings.Set(s));
    }
    EXPECT_EQ(GameSettings(dir_).values().display,
              (DisplaySettings{.language = "es",
                               .window = WindowPlacement{40, 60, 800, 900},
                               .vsync = false,
                               .frameRateCap = 144,
                               .reduceFlashing = true,
                               .interfaceScale = 0.9f}));

    // Each broken value keeps its default; the good ones beside it still count, and the file
    // is not set aside.
    Write(R"({"language": 3, "window": {"x": 0, "y": 0, "width": 50, "height": 900},
              "vsync": "yes", "frame_rate_cap": 10, "reduce_flashing": true,
              "interface_scale": 9})");
    // Loading treats these values differently from Set: a cap of 10 and a scale of 9 go back to
    // the defaults 0 and 1.0 instead of the nearest limit. The window stands or falls as one, so a
    // width of 50 drops the position and height as well.
    const DisplaySettings broken = GameSettings(dir_).values().display;
    EXPECT_EQ(broken.language, "en");
    EXPECT_FALSE(broken.window.has_value());
    EXPECT_TRUE(broken.vsync);
    EXPECT_EQ(broken.frameRateCap, 0);
    EXPECT_TRUE(broken.reduceFlashing);
    EXPECT_FLOAT_EQ(broken.interfaceScale, 1.0f);
    EXPECT_EQ(CorruptFiles(), 0);

    // Values set out of range are held within it.
    GameSettings memory;
    Settings s;
    s.display.frameRateCap = 5000;
    s.display.interfaceScale = 0.1f;
    memory.Set(s);
    // Here the nearest limit is used: 5000 comes down to the largest cap and 0.1 goes up to the
    // smallest scale.
    EXPECT_EQ(memory.values().display.frameRateCap, DisplaySettings::kMaxFrameRateCap);
    EXPECT_FLOAT_EQ(memory.values().display.interfaceScale, DisplaySettings::kMinInterfaceScale);
}

}  // namespace
}  // namespace rg::game::test
