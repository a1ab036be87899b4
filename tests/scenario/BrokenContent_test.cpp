// A broken file anywhere a level can reach stops the game at start-up with its file, line and
// column (exit 2), and the level checker finds the same file; before, some of these were only met
// in the middle of a level, logged at every spawn, or ignored.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "ScenarioFixture.h"

namespace rg::test {
namespace {

namespace fs = std::filesystem;

// Return the problems a run reports: the game's error lines, or the checker's lines other than
// its counts.
std::set<std::string> ProblemLines(const std::string& output) {
    static const std::regex count(R"(^(levelcheck|Level[0-9]+): )");
    const std::string logged = "[error] ";
    const bool game = output.find("[info] ") != std::string::npos;
    std::set<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (game && line.rfind(logged, 0) == 0) {
            lines.insert(line.substr(logged.size()));
        } else if (!game && !std::regex_search(line, count)) {
            lines.insert(line);
        }
    }
    return lines;
}

class BrokenContentTest : public ScenarioTest {
  protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        content_ = dir_ / "content";
        fs::copy(fs::path(RG_SOURCE_DIR) / "content", content_, fs::copy_options::recursive);
    }
    // Replace the first `from` in content/<file> by `to`.
    void Corrupt(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(content_ / file);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const size_t at = s.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        s.replace(at, from.size(), to);
        std::ofstream(content_ / file, std::ios::trunc) << s;
    }
    // Run the level checker on the copy; returns its exit code and fills `output`.
    int LevelCheck(std::string& output) {
        const std::string cmd = std::string(RG_BINARY_DIR) + "/tools/levelcheck --content " +
                                content_.string() + " 2>&1";
        FILE* pipe = popen(cmd.c_str(), "r");
        char buffer[4096];
        while (pipe && fgets(buffer, sizeof buffer, pipe)) {
            output += buffer;
        }
        const int status = pipe ? pclose(pipe) : -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path content_;
};

TEST_F(BrokenContentTest, EveryReachableFileIsCheckedAtStartUp) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* position;  // the file the messages must name, then its line and column
        // (from and to null: the file is removed)
    };
    const Case cases[] = {
        {"AI/Sniper.json", "\"layer\": 17", "\"layer\": 40", "AI/Sniper.json:"},
        {"AI/RushMan.json", "\"components\"", "\"components\": 1, \"x\"", "AI/RushMan.json:"},
        {"AI/AI.json", "\"type\": \"", "\"type\": \"NoSuchComponent", "AI/AI.json:"},
        {"Scenes/Level01.json", "\"aiType\": 0", "\"aiType\": 99", "Scenes/Level01.json:"},
        {"Scenes/Level01.json", "\"aiCount\": 2", "\"aiCount\": 100000", "Scenes/Level01.json:"},
        {"BehaviorTree/Soldier.json", "\"task\"", "\"tusk\"", "BehaviorTree/Soldier.json:"},
        {"AI/Anim/Soldier.json", "\"loop\"", "\"lopp\"", "AI/Anim/Soldier.json:"},
        {"GunData.json", "\"BuQiangAim\"", "\"NoAim\"", "GunData.json:"},
        // A material a renderer names: the game aborted from a creation hook.
        {"Materials/dimian.json", nullptr, "garbage", "Materials/dimian.json:"},
        // A file nothing references, and one without its kind: neither was read.
        {"Materials/Unused.json", nullptr, R"({"kind": "material", "shader": "Nope"})",
         "Materials/Unused.json:"},
        {"AI/Car.json", "\"kind\": \"template\",", "", "AI/Car.json:"},
        // Loaded by name only when F3 is pressed: it exited 2 mid-session; and gone.
        {"UI/FpsShow.json", nullptr, nullptr, "UI/FpsShow:"},
        // Loaded by name in play only: on the first shot at a wall, as the menu opens.
        {"Effect/BulletHole.json", nullptr, nullptr, "Effect/BulletHole:"},
        {"Music/menu.score", nullptr, nullptr, "Music/menu:"},
        {"UI/FpsShow.json", "\"name\"", "\"nmae\"", "UI/FpsShow.json:"},
        // A reference to a file of the wrong kind.
        {"AI/AI.json", "\"BehaviorTree/Soldier\"", "\"AI/Anim/Soldier\"", "AI/AI.json:"},
        // A template of the right kind that cannot play its part: a car fired as a bullet, a
        // crate as a blast.
        {"GunData.json", "\"Bullet/Bullet_JiaTeLin\"", "\"AI/Car\"", "GunData.json:"},
        {"World/ExplosionGoods.json", "\"Effects/Blast\"", "\"World/Crate\"",
         "World/ExplosionGoods.json:"},
        // A renderer's material that names no file: drawn plain white.
        {"World/ZhaYaoTong.json", "\"HazardRed\"", "\"HazardRedd\"", "World/ZhaYaoTong.json:"},
        // A copy in a scene moved off the layer shots find it on.
        {"Scenes/Level01.json", "\"template\": \"World/ZhaYaoTong\",",
         "\"template\": \"World/ZhaYaoTong\", \"layer\": 0,", "Scenes/Level01.json:"},
        // Values out of their ranges: a unit that cannot die, a task that waits for ever.
        {"AI/FuTouAI.json", "\"hp\": 14", "\"hp\": -1e9", "AI/FuTouAI.json:"},
        {"BehaviorTree/AxeMan.json", "\"timer\": 1", "\"timer\": 1e30",
         "BehaviorTree/AxeMan.json:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + (c.to ? c.to : "removed"));
        fs::remove_all(content_);
        fs::copy(fs::path(RG_SOURCE_DIR) / "content", content_, fs::copy_options::recursive);
        if (c.from) {
            Corrupt(c.file, c.from, c.to);
        } else if (!c.to) {
            fs::remove(content_ / c.file);
        } else {
            std::ofstream(content_ / c.file) << c.to;
        }
        const std::regex named(std::string(c.position) + "([0-9]+:[0-9]+:)? ");

        const GameRun run = RunGame("--headless --frames 5 --content " + content_.string());
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_TRUE(std::regex_search(run.output, named)) << run.output;

        std::string checked;
        EXPECT_EQ(LevelCheck(checked), 1) << checked;
        EXPECT_TRUE(std::regex_search(checked, named)) << checked;
        // The checker runs the start-up check itself: it reports the same problems.
        EXPECT_EQ(ProblemLines(run.output), ProblemLines(checked));
    }
}

TEST_F(BrokenContentTest, ContentThatPassedOnceIsCheckedAgainOnceAnyOfItChanges) {
    // A start on content that passed skips the check; the same length of change, anywhere a
    // level reaches, is still found.
    GameRun run = RunGame("--headless --frames 5 --content " + content_.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Corrupt("AI/Sniper.json", "\"layer\": 17", "\"layer\": 40");
    run = RunGame("--headless --frames 5 --content " + content_.string());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("AI/Sniper.json:"), std::string::npos) << run.output;
    Corrupt("AI/Sniper.json", "\"layer\": 40", "\"layer\": 17");
    run = RunGame("--headless --frames 5 --content " + content_.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(BrokenContentTest, ContentFolderFlagPlaysTheCopyItNames) {
    GameRun run = RunGame("--headless --frames 5 --content " + content_.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Only the copy loses a level record; the built-in folder still has it.
    fs::remove(content_ / "LevelData" / "100001.json");
    run = RunGame("--headless --frames 5 --content " + content_.string());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("LevelData/100001"), std::string::npos) << run.output;
    run = RunGame("--headless --frames 5 --content " + (dir_ / "nowhere").string());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("Usage"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace rg::test
