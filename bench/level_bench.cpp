// Entering a level: the frame that fills a level scene from its file (objects, colliders, the
// navigation mesh), the first time in a run (on a new cache folder, the mesh read from the cache
// the build ships; with no cache at all, the mesh built, as for a scene changed since the build;
// on a later run that reads the mesh back from the cache folder) and again after the level was
// left (a retry or a return). Run with --benchmark_repetitions=5 for medians.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/ContentFolder.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoading.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/save/DiskCache.h"
#include "game/level/LevelController.h"

namespace rg {
namespace {

using Clock = std::chrono::steady_clock;

/// An engine with the services a level scene needs.
struct LevelEngine {
    Engine engine{EngineSettings{.seed = 1}};
    /// With `disk`, built navigation meshes are kept there and read back from there.
    explicit LevelEngine(DiskCache* disk = nullptr) {
        Resources& resources = engine.AddSystem(std::make_unique<Resources>());
        engine.AddSystem(std::make_unique<NavMeshCache>(NavMeshCache::kDefaultBudget, disk));
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        engine.AddSystem(std::make_unique<NavigationSystem>(engine));
        InstallSceneLoader(engine, resources);
        engine.Frame(1.0 / 60);
    }
    /// Load `scene` and return the seconds of the frame that filled it (null scene: failed).
    double Enter(const std::string& scene, Scene** loaded) {
        auto load = engine.scenes().LoadAdditiveAsync(scene);
        const auto start = Clock::now();
        engine.Frame(1.0 / 60);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        *loaded = load->scene;
        return seconds;
    }
    void Leave(Scene& scene) {
        engine.scenes().Unload(scene);
        engine.Frame(1.0 / 60);
    }
};

std::string SceneOf(int level) {
    return game::LevelController::Instance().GetLevel(level).sceneName;
}

// The first entry of a run on a new cache folder, as on a build's first run: a fresh engine each
// time, its mesh read from the cache the build ships.
void BM_EnterLevelFirstTime(benchmark::State& state) {
    const std::string scene = SceneOf(static_cast<int>(state.range(0)));
    const auto folder = std::filesystem::temp_directory_path() /
                        ("railguard_level_bench_new_" + std::to_string(getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        DiskCache disk(folder, DiskCache::kDefaultBudget, ShippedCacheFolder(RunningExecutable()));
        LevelEngine level(&disk);
        Scene* loaded = nullptr;
        state.SetIterationTime(level.Enter(scene, &loaded));
        if (!loaded) {
            state.SkipWithError("the level did not load");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_EnterLevelFirstTime)
    ->DenseRange(100001, 100003)
    ->Arg(100037)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The first entry of a run with no cache at all: a fresh engine each time, building its mesh (a
// scene changed since the build).
void BM_EnterLevelBuildingItsMesh(benchmark::State& state) {
    const std::string scene = SceneOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LevelEngine level;
        Scene* loaded = nullptr;
        state.SetIterationTime(level.Enter(scene, &loaded));
        if (!loaded) {
            state.SkipWithError("the level did not load");
            break;
        }
    }
}
BENCHMARK(BM_EnterLevelBuildingItsMesh)
    ->DenseRange(100001, 100003)
    ->Arg(100037)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The first entry of a later run: a fresh engine each time, its navigation mesh kept on disk by
// an earlier one.
void BM_EnterLevelFirstTimeInALaterRun(benchmark::State& state) {
    const std::string scene = SceneOf(static_cast<int>(state.range(0)));
    const auto folder = std::filesystem::temp_directory_path() /
                        ("railguard_level_bench_" + std::to_string(getpid()));
    DiskCache disk(folder);
    {
        LevelEngine earlier(&disk);
        Scene* loaded = nullptr;
        earlier.Enter(scene, &loaded);
    }
    for (auto _ : state) {
        LevelEngine level(&disk);
        Scene* loaded = nullptr;
        state.SetIterationTime(level.Enter(scene, &loaded));
        if (!loaded) {
            state.SkipWithError("the level did not load");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_EnterLevelFirstTimeInALaterRun)
    ->DenseRange(100001, 100003)
    ->Arg(100037)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Entering again after leaving, as a retry does.
void BM_EnterLevelAgain(benchmark::State& state) {
    const std::string scene = SceneOf(static_cast<int>(state.range(0)));
    LevelEngine level;
    Scene* loaded = nullptr;
    level.Enter(scene, &loaded);
    for (auto _ : state) {
        if (!loaded) {
            state.SkipWithError("the level did not load");
            break;
        }
        level.Leave(*loaded);
        state.SetIterationTime(level.Enter(scene, &loaded));
    }
}
BENCHMARK(BM_EnterLevelAgain)
    ->DenseRange(100001, 100003)
    ->Arg(100037)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rg
