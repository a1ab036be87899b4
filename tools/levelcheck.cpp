// The level checker: runs the game's start-up check on a content folder (every resource under it
// by its kind, every reference and resource path, every name the game loads, the registered
// content checks) and prints every problem as "file:line:column: message". Then it counts, per
// level scene, the pairs of explosives within the reach of each other's blast (a chain the player
// can set off), and how many levels have one. Exit codes: 0 no problems, 1 problems found, 2 bad
// arguments or no content folder.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/content/ContentChecker.h"
#include "engine/content/ContentFolder.h"
#include "engine/content/Resources.h"
#include "game/level/PlayableContent.h"
#include "game/world/ExplosionBlast.h"
#include "game/world/ExplosiveChains.h"

namespace {

// Print the explosive pairs of every level scene ("Level03: 1 explosive pair within 5 m") and
// the number of levels with at least one; `name` is the name the checker runs by.
void ReportExplosiveChains(const std::filesystem::path& content, const std::string& name) {
    std::vector<std::filesystem::path> scenes;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(content / "Scenes", ec)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() == ".json" && file.rfind("Level", 0) == 0) {
            scenes.push_back(entry.path());
        }
    }
    std::sort(scenes.begin(), scenes.end());
    int chained = 0;
    for (const auto& scene : scenes) {
        std::ifstream in(scene);
        const rg::Json root = rg::Json::parse(in, nullptr, false);
        if (root.is_discarded()) {
            continue;  // reported with the problems above
        }
        const int pairs = rg::game::CountPairsWithin(rg::game::FindExplosives(root),
                                                     rg::game::ExplosionBlast::kGoodsRadius);
        if (pairs > 0) {
            ++chained;
            std::cout << scene.stem().string() << ": " << pairs << " explosive pair"
                      << (pairs == 1 ? "" : "s") << " within "
                      << rg::game::ExplosionBlast::kGoodsRadius << " m\n";
        }
    }
    std::cout << name << ": " << chained << " of " << scenes.size()
              << " levels have explosives within reach of each other\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Installed beside the game as railguard-levelcheck: its messages use the name it runs by.
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    const std::string usage = "usage: " + name + " [--content DIR] [--part]\n";
    CLI::App app{"Check every content resource of railguard", name};
    std::string content;
    app.add_option("--content", content,
                   "Content folder to check (default: the one the game would play)");
    bool part = false;
    app.add_flag("--part", part,
                 "The folder is part of the content: the files the game loads by name need not "
                 "be there");
    try {
        app.parse(argc, argv);
        content = rg::FindContentFolder(content).string();
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << e.what() << "\n" << usage;
        return 2;
    } catch (const rg::ContentFolderMissing& e) {
        std::cerr << name << ": " << e.what() << "\n" << usage;
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(content, ec)) {
        std::cerr << name << ": no content folder at " << content << "\n" << usage;
        return 2;
    }
    rg::ContentReport report = rg::CheckContent(content, rg::CheckScope::Part);
    if (!part) {
        // The game's own start-up check: every file by its kind, every name the game loads, and
        // everything each level reaches, so the two report the same problems.
        rg::Resources resources(content);
        report.problems = rg::game::CheckPlayableContent(resources);
    }
    for (const rg::ContentError& problem : report.problems) {
        std::cout << problem.what() << "\n";
    }
    std::cout << name << ": " << report.resourcesChecked << " resources checked, "
              << report.problems.size() << " problems\n";
    ReportExplosiveChains(content, name);
    return report.problems.empty() ? 0 : 1;
}
