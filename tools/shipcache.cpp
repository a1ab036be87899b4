// Fills the cache that the build ships beside the content (<build>/share/railguard/cache, and so
// <prefix>/share/railguard/cache once installed): the verdict of the game's start-up content
// check and the navigation mesh of every level scene, under the very keys the game looks them up
// by (the content's fingerprint, the ground's whole input, the game libraries' build ids). The
// game reads what its own cache folder lacks from there, so its first start checks nothing and
// each level's first entry builds no mesh; a changed file or library misses and is done afresh.
// The build runs it whenever the content or the game's libraries change.
//
// Usage: shipcache --out DIR [--content DIR]. Content problems are printed and leave the verdict
// out (the game then reports them at start-up); a level whose scene does not load is skipped.
// Exit codes: 0 done, 2 bad arguments or no content folder.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ContentFolder.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoading.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/save/DiskCache.h"
#include "game/battle/BattleController.h"
#include "game/level/ContentVerdict.h"
#include "game/level/LevelController.h"

namespace {

// Load every level's scene once in an engine whose meshes go to `cache`; returns how many loaded.
int BuildLevelMeshes(const std::filesystem::path& content, rg::DiskCache& cache) {
    using rg::game::Battle::BattleController;
    rg::Engine engine{rg::EngineSettings{.seed = 1}};
    rg::Resources& resources = engine.AddSystem(std::make_unique<rg::Resources>(content));
    engine.AddSystem(std::make_unique<rg::NavMeshCache>(rg::NavMeshCache::kDefaultBudget, &cache));
    engine.AddSystem(std::make_unique<rg::PhysicsWorld>());
    engine.AddSystem(std::make_unique<rg::NavigationSystem>(engine));
    rg::InstallSceneLoader(engine, resources);
    rg::game::LevelController::Instance().SetContentRoot(content);
    engine.Frame(1.0 / 60);
    int loaded = 0;
    for (int id = BattleController::firstLevelId; id <= BattleController::maxLevelId; ++id) {
        std::string scene;
        try {
            scene = rg::game::LevelController::Instance().GetLevel(id).sceneName;
        } catch (const rg::ContentError& e) {
            std::cerr << "shipcache: level " << id << " skipped: " << e.what() << "\n";
            continue;
        }
        auto load = engine.scenes().LoadAdditiveAsync(scene);
        engine.Frame(1.0 / 60);
        if (!load->scene) {
            std::cerr << "shipcache: level " << id << " skipped: its scene did not load\n";
            continue;
        }
        ++loaded;
        engine.scenes().Unload(*load->scene);
        engine.Frame(1.0 / 60);
    }
    return loaded;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string usage = "usage: shipcache --out DIR [--content DIR]\n";
    CLI::App app{"Fill the cache the build ships beside the content", "shipcache"};
    std::string out;
    std::string content;
    app.add_option("--out", out, "Cache folder to fill")->required();
    app.add_option("--content", content, "Content folder (default: the one the game would play)");
    try {
        app.parse(argc, argv);
        content = rg::FindContentFolder(content).string();
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << e.what() << "\n" << usage;
        return 2;
    } catch (const rg::ContentFolderMissing& e) {
        std::cerr << "shipcache: " << e.what() << "\n" << usage;
        return 2;
    }
    // Every entry stays: the budget is for a player's folder, not for what the build ships.
    rg::DiskCache cache(out, std::numeric_limits<size_t>::max());
    try {
        rg::Resources resources(content);
        rg::game::CheckPlayableContentOnce(resources, cache);
    } catch (const rg::ContentError& e) {
        std::cerr << "shipcache: the content has problems, so no verdict is shipped: " << e.what()
                  << "\n";
    }
    // The meshes built meanwhile are distinct from any verdict: a level whose scene loads gets
    // its mesh whatever the check said of other files.
    const int levels = BuildLevelMeshes(content, cache);
    int entries = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(out, ec)) {
        entries += entry.path().extension() == ".entry" ? 1 : 0;
    }
    std::cout << "shipcache: " << levels << " level scenes loaded, " << entries << " entries in "
              << out << "\n";
    return 0;
}
