// Recorded tries played back through the executable: the same game to the last snapshot, from
// headless and windowed recordings, and every kind of bad file refused with exit 2.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ScenarioFixture.h"
#include "app/FrameBlocks.h"
#include "app/Replay.h"

namespace rg::test {
namespace {

namespace fs = std::filesystem;

class ReplayTest : public ScenarioTest {
  protected:
    /// Return the replay files the runs of this test left, oldest first.
    std::vector<fs::path> Replays() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir_ / "save" / "replays")) {
            files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        return files;
    }
    /// Return the last snapshot of a --try-snapshots file, without the log lines (a replay
    /// logs that it replays).
    static Json LastTrySnapshot(const fs::path& file) {
        std::ifstream in(file);
        std::string line, last;
        while (std::getline(in, line)) {
            last = line;
        }
        if (last.empty()) {
            return Json();
        }
        Json shot = Json::parse(last);
        shot.erase("log");
        return shot;
    }
    /// Play `replay` back (headless unless `windowed`) and return the run and its try snapshot.
    std::pair<GameRun, Json> Replay(const fs::path& replay, bool windowed = false) {
        const fs::path shots = dir_ / "replayed.jsonl";
        fs::remove(shots);
        GameRun run = RunGame(std::string(windowed ? "" : "--headless ") + "--replay " +
                              replay.string() + " --try-snapshots " + shots.string());
        return {run, LastTrySnapshot(shots)};
    }
    std::string Read(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

TEST_F(ReplayTest, ABotTryReplaysToTheSameSnapshotAndLineWithoutTouchingTheSave) {
    struct Case {
        int level;
        int seed;
    };
    // The training hall, the first cars, the motorbike, a helicopter and a balloon (a fresh save
    // has no upgrades: later levels take more than one try, and the last try is the one kept).
    for (const Case c :
         {Case{100001, 2}, Case{100004, 1}, Case{100005, 3}, Case{100007, 1}, Case{100009, 2}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(c.seed));
        fs::remove_all(dir_ / "save");
        const fs::path recorded = dir_ / "recorded.jsonl";
        const GameRun played =
            RunGame("--headless --autoplay --levels 1 --level " + std::to_string(c.level) +
                    " --seed " + std::to_string(c.seed) + " --try-snapshots " + recorded.string());
        ASSERT_EQ(played.exitCode, 0) << played.output;
        const std::vector<fs::path> files = Replays();
        ASSERT_FALSE(files.empty()) << played.output;
        const std::string saveBefore = Read(dir_ / "save" / "save.json");

        const auto [replayed, shot] = Replay(files.back());
        EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
        EXPECT_NE(replayed.output.find("level " + std::to_string(c.level) + " won "),
                  std::string::npos)
            << replayed.output;
        EXPECT_EQ(shot, LastTrySnapshot(recorded)) << "the replay went another way";
        EXPECT_EQ(Read(dir_ / "save" / "save.json"), saveBefore) << "a replay wrote the save";
        EXPECT_EQ(Replays().size(), files.size()) << "a replay recorded itself";
    }
}

TEST_F(ReplayTest, ALaterTryOfARunReplaysWithTheRunBeforeIt) {
    const fs::path recorded = dir_ / "recorded.jsonl";
    const GameRun played =
        RunGame("--headless --autoplay --levels 2 --seed 3 --try-snapshots " + recorded.string());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::vector<fs::path> files = Replays();
    ASSERT_EQ(files.size(), 2u);
    const auto [replayed, shot] = Replay(files.back());
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("level 100002 won "), std::string::npos) << replayed.output;
    EXPECT_EQ(shot, LastTrySnapshot(recorded));
}

TEST_F(ReplayTest, AWindowedScriptedTryReplaysTheSameWindowedAndHeadless) {
    // Presses and drags land on whatever wall-clock moment the window's frames fall on.
    const std::string script = R"({"seed": 5, "steps": [
        {"wait_until": "window:MainUI", "timeout": 10}, {"click": "MainUI.start"},
        {"wait": 23}, {"press": [540, 900]}, {"move": [37, -11]}, {"wait": 7},
        {"move": [-81, 5]}, {"wait": 31}, {"release": true}, {"wait": 13},
        {"aim": "nearest"}, {"press": [540, 900]}, {"wait": 47}, {"release": true},
        {"wait": 29}]})";
    std::ofstream(dir_ / "script.json") << script;
    const fs::path recorded = dir_ / "recorded.jsonl";
    const GameRun played = RunGame("--script " + (dir_ / "script.json").string() +
                                   " --try-snapshots " + recorded.string());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::vector<fs::path> files = Replays();
    ASSERT_EQ(files.size(), 1u) << "the unfinished try is recorded when the script ends";
    const Json expected = LastTrySnapshot(recorded);
    ASSERT_FALSE(expected.is_null());
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "headless");
        const auto [replayed, shot] = Replay(files.back(), windowed);
        EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
        EXPECT_NE(replayed.output.find("level 100001 unfinished "), std::string::npos)
            << replayed.output;
        EXPECT_EQ(shot, expected);
    }
}

TEST_F(ReplayTest, APadKeysAndMouseTryReplaysTheSameWithTheControlsItWasPlayedWith) {
    // The desktop aim mode and a rebound key: played back on the default controls, the mouse
    // would turn nothing and R would pick nothing.
    const fs::path settings = dir_ / "settings";
    fs::create_directories(settings);
    std::ofstream(settings / "settings.json")
        << R"({"aim_mode": "desktop", "keys": {"rocket": "R"}})";
    const std::string script = R"({"seed": 2, "steps": [
        {"wait_until": "window:MainUI", "timeout": 10}, {"click": "MainUI.start"},
        {"wait": 90}, {"pad_axis": ["rightx", -0.8]}, {"wait": 11}, {"pad_axis": ["rightx", 0]},
        {"mouse_look": [120, -40]}, {"key": "R"}, {"wait": 9},
        {"pad_axis": ["righttrigger", 1]}, {"wait": 40}, {"pad_axis": ["righttrigger", 0]},
        {"pad_button": ["rightshoulder", true]}, {"wait": 2},
        {"pad_button": ["rightshoulder", false]}, {"key_down": "Space"}, {"wait": 30},
        {"key_up": "Space"}, {"wait": 20}]})";
    std::ofstream(dir_ / "script.json") << script;
    const fs::path recorded = dir_ / "recorded.jsonl";
    const GameRun played =
        RunGame("--headless --script " + (dir_ / "script.json").string() + " --settings-dir " +
                settings.string() + " --try-snapshots " + recorded.string());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const Json expected = LastTrySnapshot(recorded);
    ASSERT_FALSE(expected.is_null());
    EXPECT_NE(expected["player"]["moveOffset"], Json::array({0, 0, 0}));
    EXPECT_EQ(expected["fire"]["currentGun"], "BuQiang") << "R took the rocket, then on round";
    auto [replayed, shot] = Replay(Replays().back());
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    // A replay reads no pad: its pad's input comes from the file.
    EXPECT_EQ(shot["controls"]["padConnected"], false);
    shot["controls"].erase("padConnected");
    Json same = expected;
    same["controls"].erase("padConnected");
    EXPECT_EQ(shot, same);
}

TEST_F(ReplayTest, BadFilesAreRefusedWithExitTwoAndWhatIsWrong) {
    const GameRun played = RunGame("--headless --autoplay --levels 1 --seed 1");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::string good = Read(Replays().back());
    const app::Replay replay = app::DecodeReplay(good, "good");

    auto withBody = [&](auto change) {
        app::Replay copy = replay;
        change(copy);
        return app::EncodeReplay(copy);
    };
    std::string wrongVersion = good;
    wrongVersion[8] = 9;
    std::string damaged = good;
    damaged[damaged.size() / 2] ^= 0x5a;
    // A body that claims more frames than it holds, and one frame with far too many events.
    std::string frames;
    for (const app::ReplayFrame& f : replay.frames) {
        app::AppendFrame(frames, f);
    }
    const std::string tooManyFrames = app::EncodeReplay(replay, frames, 3'999'999);
    app::Replay oneFrame = replay;
    oneFrame.tryStartFrame = 1;
    app::ReplayFrame crowded;
    crowded.events.resize(app::Replay::kMaxEventsPerFrame + 7);
    std::string crowdedFrames;
    app::AppendFrame(crowdedFrames, crowded);

    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"empty", "", "not a railguard replay"},
        {"not a replay", "{\"steps\": []}", "not a railguard replay"},
        {"cut short", good.substr(0, good.size() - 9), "packed bytes"},
        {"wrong version", wrongVersion, "version 9"},
        {"damaged body", damaged, "damaged"},
        {"more frames than it holds", tooManyFrames, "ends too soon"},
        {"a crowded frame", app::EncodeReplay(oneFrame, crowdedFrames, 1), "event count"},
        {"other content",
         withBody([](app::Replay& r) { r.contentFingerprint = "0123456789abcdef"; }),
         "fingerprint 0123456789abcdef"},
        {"another build", withBody([](app::Replay& r) { r.buildId = "feed"; }), "another build"},
        {"a level that is none", withBody([](app::Replay& r) { r.tryLevel = 7; }), "level 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / "bad.rgreplay";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        const auto [run, shot] = Replay(file);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(file.string()), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    const auto [folder, shot] = Replay(dir_);
    EXPECT_EQ(folder.exitCode, 2) << folder.output;
    EXPECT_NE(folder.output.find("not a regular file"), std::string::npos) << folder.output;
}

TEST_F(ReplayTest, FramesPackedFromPartsOrKeptInBlocksReadBackAsFromOnePiece) {
    const GameRun played = RunGame("--headless --autoplay --levels 1 --seed 1");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const app::Replay replay = app::DecodeReplay(Read(Replays().back()), "played");
    std::string frames;
    for (const app::ReplayFrame& f : replay.frames) {
        app::AppendFrame(frames, f);
    }
    ASSERT_GT(frames.size(), 100u);
    const auto count = static_cast<uint32_t>(replay.frames.size());
    // Cut anywhere, even inside a frame, and with an empty part: the parts are the body in order.
    const std::string_view all(frames);
    const std::vector<std::string_view> parts{all.substr(0, 7), all.substr(7, 0),
                                              all.substr(7, frames.size() / 2),
                                              all.substr(7 + frames.size() / 2)};
    const app::Replay fromParts =
        app::DecodeReplay(app::EncodeReplay(replay, parts, count), "from parts");
    const app::Replay fromOne = app::DecodeReplay(app::EncodeReplay(replay, all, count), "whole");
    ASSERT_EQ(fromParts.frames.size(), replay.frames.size());
    std::string again;
    for (const app::ReplayFrame& f : fromParts.frames) {
        app::AppendFrame(again, f);
    }
    EXPECT_EQ(again, frames);
    EXPECT_EQ(fromParts.result, fromOne.result);
    EXPECT_EQ(fromParts.tryStartFrame, fromOne.tryStartFrame);

    // A recording keeps its frames in blocks packed one by one; a copy taken for a worker keeps
    // the frames as they were while recording goes on. Written straight to the disk, the file
    // holds the very bytes EncodeReplay makes.
    app::FrameBlocks blocks;
    std::string appended;
    while (appended.size() < 3 * app::FrameBlocks::kBlockBytes) {
        for (const app::ReplayFrame& f : replay.frames) {
            blocks.Append(f);
            app::AppendFrame(appended, f);
        }
    }
    const app::FrameBlocks copy = blocks;
    const std::string copied = appended;
    for (const app::ReplayFrame& f : replay.frames) {
        blocks.Append(f);
        app::AppendFrame(appended, f);
    }
    const auto joined = [](const app::FrameBlocks& b) {
        std::string out;
        b.ForEachPart([&](std::string_view part) { out += part; });
        EXPECT_EQ(out.size(), b.bytes());
        return out;
    };
    EXPECT_EQ(joined(copy), copied);
    EXPECT_EQ(joined(blocks), appended);
    const app::FrameParts blockParts = [&](const auto& part) { blocks.ForEachPart(part); };
    const fs::path written = dir_ / "written.rgreplay";
    app::SaveReplayFile(replay, blockParts, count, blocks.bytes(), written);
    EXPECT_EQ(Read(written), app::EncodeReplay(replay, appended, count));
    EXPECT_FALSE(fs::exists(written.string() + ".tmp"));
}

// Lines in a file that another process is writing.
std::vector<std::string> LinesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A person at the window: the mouse pressed and released on a point of it, through the X server.
void ClickWindowAt(int x, int y) {
    const std::string cmd =
        "xdotool search --sync --onlyvisible --name '^railguard$' mousemove --window %1 " +
        std::to_string(x) + " " + std::to_string(y) +
        " mousedown 1 sleep 0.2 mouseup 1 > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// An X server of the test's own: the player's window pauses when it loses the focus, and other
// tests' windows on a shared display would take it.
class PrivateDisplay {
  public:
    PrivateDisplay() {
        for (int n = 150 + getpid() % 50; n < 250 && display_.empty(); ++n) {
            const std::string number = std::to_string(n);
            if (fs::exists(fs::path("/tmp") / (".X" + number + "-lock"))) {
                continue;
            }
            const std::string name = std::string(":").append(number);
            pid_ = fork();
            if (pid_ == 0) {
                execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                       "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            for (int i = 0; i < 100; ++i) {
                if (fs::exists(fs::path("/tmp/.X11-unix") / ("X" + number))) {
                    display_ = name;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        if (const char* old = std::getenv("DISPLAY")) {
            old_ = old;
        }
        if (!display_.empty()) {
            setenv("DISPLAY", display_.c_str(), 1);
        }
    }
    ~PrivateDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        old_.empty() ? unsetenv("DISPLAY") : setenv("DISPLAY", old_.c_str(), 1);
    }
    bool ok() const { return !display_.empty(); }

  private:
    pid_t pid_ = -1;
    std::string display_, old_;
};

TEST_F(ReplayTest, WatchAgainPlaysTheLostTryAndComesBackToTheSameLossWindow) {
    if (std::system("command -v xdotool > /dev/null && command -v Xvfb > /dev/null") != 0) {
        GTEST_SKIP() << "needs Xvfb and xdotool";
    }
    const PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "no X display could be started";
    // The player's own window, with a settings folder of this test's.
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    const fs::path shots = dir_ / "tries.jsonl";
    std::thread person([&] {
        using namespace std::chrono_literals;
        // The default window is 540 x 960 pixels, half the 1080 x 1920 canvas: the start button
        // stands 620-810 canvas pixels above the bottom, the loss window's "watch again" button
        // 520 below its middle (content/UI/MainUI.json, LoseUI.json).
        // The window opens before the menu is up on a slow start: press start a few times (a
        // tap after the fight began lands on the battle display, below the enemies).
        for (int i = 0; i < 6; ++i) {
            std::this_thread::sleep_for(2s);
            ClickWindowAt(270, 960 - 357);
        }
        // Nobody defends the target: the try is lost, and its line comes once the window settles
        // (some 30 s of play; a busy machine draws fewer frames a second, each a longer step).
        for (int i = 0; i < 2500 && LinesOf(shots).empty(); ++i) {
            std::this_thread::sleep_for(100ms);
        }
        std::this_thread::sleep_for(500ms);
        ClickWindowAt(270, 480 + 260);
        // The try plays again, then the player's own run comes back.
        for (int i = 0; i < 2500 && LinesOf(shots).size() < 3; ++i) {
            std::this_thread::sleep_for(100ms);
        }
        std::system("xdotool search --name '^railguard$' key --window %1 ctrl+q > /dev/null 2>&1");
    });
    // A quarter of the pixels to draw: the test waits on real time.
    const GameRun run =
        RunGame("--level 100001 --seed 4 --render-scale 0.5 --try-snapshots " + shots.string());
    person.join();
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> lines = LinesOf(shots);
    ASSERT_EQ(lines.size(), 3u) << run.output;
    Json lost = Json::parse(lines[0]);
    Json watched = Json::parse(lines[1]);
    const Json back = Json::parse(lines[2]);
    EXPECT_EQ(lost["window"], "LoseUI");
    lost.erase("log");
    watched.erase("log");
    EXPECT_EQ(watched, lost) << "the try watched again went another way";
    EXPECT_NE(run.output.find("level 100001 lost "), std::string::npos) << run.output;
    // Back in the player's run, on the same loss window, at the frame they left it.
    EXPECT_EQ(back["window"], "LoseUI");
    EXPECT_EQ(back["level"], lost["level"]);
    EXPECT_GT(back["frame"].get<long>(), lost["frame"].get<long>());
    EXPECT_EQ(back["coins"], lost["coins"]);
}

TEST_F(ReplayTest, OnlyTheNewestTwentyTriesAreKept) {
    const fs::path folder = dir_ / "save" / "replays";
    fs::create_directories(folder);
    for (int i = 0; i < 25; ++i) {
        std::ofstream(folder /
                      ("20200101-000000-000-" + std::to_string(10 + i) + "-level-100001.rgreplay"))
            << "old";
    }
    const GameRun played = RunGame("--headless --autoplay --levels 1 --seed 1");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::vector<fs::path> files = Replays();
    ASSERT_EQ(files.size(), 20u);
    EXPECT_NE(files.back().filename().string().find("-level-100001"), std::string::npos);
    EXPECT_EQ(files.front().filename().string(), "20200101-000000-000-16-level-100001.rgreplay");
}

}  // namespace
}  // namespace rg::test
