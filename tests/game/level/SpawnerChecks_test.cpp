// The level checker's rules for spawner markers: every unit kind has a template, cars come from
// car spawners, and the vehicles whose snipers start with the fight are never late.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentChecker.h"

namespace rg::game {
namespace {

namespace fs = std::filesystem;

TEST(SpawnerChecks, NameEverySpawnerThatCannotWorkWithItsPosition) {
    const fs::path root =
        fs::temp_directory_path() / ("rg-spawnercheck-" + std::to_string(getpid()));
    fs::remove_all(root);
    const auto write = [&](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    for (const char* unit : {"AI", "Car", "Helicopter", "Ballon"}) {
        write(std::string("AI/") + unit + ".json", R"({"kind": "template"})");
    }
    // One line per spawner, so each problem's line names the spawner it is about.
    write("Scenes/Level1.json", R"({"kind": "scene", "roots": [{"name": "Spawners", "children": [
{"components": [{"type": "CarAISpawner", "fields": {"aiType": 1, "delay": 4}}]},
{"components": [{"type": "CarAISpawner", "fields": {"aiType": 5, "delay": 2}}]},
{"components": [{"type": "LevelAISpawner", "fields": {"aiType": 0}}]},
{"components": [{"type": "CarAISpawner", "fields": {"aiType": 0}}]},
{"components": [{"type": "LevelAISpawner", "fields": {"aiType": 1}}]},
{"components": [{"type": "CarAISpawner", "fields": {"aiType": 10, "delay": 3}}]},
{"components": [{"type": "LevelAISpawner", "fields": {"aiType": 4}}]}]}]})");
    const ContentReport report = CheckContent(root, CheckScope::Part);
    fs::remove_all(root);
    std::string all;
    for (const ContentError& e : report.problems) {
        all += std::string(e.what()) + "\n";
    }
    for (const char* line : {
             "Level1.json:5:53: field 'aiType': a car spawner makes a vehicle",
             "Level1.json:6:55: field 'aiType': a vehicle comes from a car spawner",
             "Level1.json:7:67: field 'delay': a Helicopter must be there when the fight begins",
             "Level1.json:8:55: field 'aiType': no unit template \"AI/Sniper\"",
         }) {
        EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
    }
    EXPECT_EQ(report.problems.size(), 4u) << "a late car or balloon is fine\n" << all;
}

}  // namespace
}  // namespace rg::game
