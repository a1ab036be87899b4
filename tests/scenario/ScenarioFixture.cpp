/*
 * Gives each test its own folder, runs the executable there through a shell and collects what it
 * leaves behind. RunScript writes the script to a file, hands over to RunGame and then parses the
 * snapshots, while SavedValues reads the save file from the same folder. Runs within one test
 * share that save folder, so state passes from one to the next unless the test deletes it.
 */
#include "ScenarioFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace rg::test {

void ScenarioTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes running at the same time apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("railguard_scenario_" + std::to_string(getpid()) + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "save");
}

void ScenarioTest::TearDown() {
    std::filesystem::remove_all(dir_);
}

std::filesystem::path ScenarioTest::ContentWithTestLevels() {
    namespace fs = std::filesystem;
    const fs::path content = dir_ / "content";
    fs::copy(fs::path(RG_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    const std::string levelgen = std::string(RG_BINARY_DIR) + "/tools/levelgen --blueprints " +
                                 RG_SOURCE_DIR + "/tests/scenario/levels --content " +
                                 content.string() + " > /dev/null";
    EXPECT_EQ(std::system(levelgen.c_str()), 0);
    return content;
}

GameRun ScenarioTest::RunGame(const std::string& arguments) {
    GameRun run;
    run.saveDir = dir_ / "save";
    const std::string cmd = std::string(RG_BINARY_DIR) + "/app/railguard " + arguments +
                            " --save-dir " + run.saveDir.string() + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    // Reading to the end before pclose keeps the child from blocking on a full pipe.
    while (fgets(buffer, sizeof buffer, pipe)) {
        run.output += buffer;
    }
    const int status = pclose(pipe);
    // A run ended by a signal has no exit code and reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

GameRun ScenarioTest::RunScript(const std::string& script, const std::string& extra) {
    const auto scriptFile = dir_ / "script.json";
    const auto shotsFile = dir_ / "shots.jsonl";
    std::ofstream(scriptFile) << script;
    // Snapshots of an earlier run must not be read as this run's.
    std::filesystem::remove(shotsFile);
    GameRun run = RunGame("--headless --script " + scriptFile.string() + " --snapshots " +
                          shotsFile.string() + " " + extra);
    std::ifstream in(shotsFile);
    for (std::string line; std::getline(in, line);) {
        Json shot = Json::parse(line);
        const std::string label = shot.at("label").get<std::string>();
        run.labels.push_back(label);
        // A repeated label keeps only its last snapshot here, but appears twice in labels.
        run.shots[label] = std::move(shot);
    }
    return run;
}

Json ScenarioTest::SavedValues() const {
    std::ifstream in(dir_ / "save" / "save.json");
    if (!in) {
        return Json::object();
    }
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

}  // namespace rg::test
