// Whole-game runs of the game executable, headless: the bot playing levels from the main menu to
// their result windows (the first three in a row, each of them alone, and the whole campaign;
// game seconds played per wall-clock second and peak resident memory), the heaviest end node,
// and start-up to the main menu (after an untimed first start, on a new cache folder as on a
// build's first start, and on content changed since the build). With RG_BASELINE_EXE set to
// another build's railguard, every run is measured for both executables side by side. Run with
// --benchmark_repetitions=5 for medians.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "bench/GameProcess.h"

namespace {

struct Run {
    bool ok = false;
    double gameSeconds = 0;
    double wallSeconds = 0;
    double peakMegabytes = 0;
    // Of each snapshot line a script printed: its game time, and the wall clock when it came.
    std::vector<std::pair<double, double>> snapshots;
};

std::optional<double> SnapshotTime(const std::string& line) {
    const auto at = line.find("\"time\":");
    if (line.empty() || line[0] != '{' || at == std::string::npos) {
        return std::nullopt;
    }
    return std::strtod(line.c_str() + at + 7, nullptr);
}

/// The executables measured: this build's, and the baseline's when RG_BASELINE_EXE names one.
std::vector<std::pair<std::string, std::string>> Executables() {
    std::vector<std::pair<std::string, std::string>> exes{
        {"this", std::string(RG_BINARY_DIR) + "/app/railguard"}};
    if (const char* base = std::getenv("RG_BASELINE_EXE"); base && *base) {
        exes.emplace_back("baseline", base);
    }
    return exes;
}

// Run the executable headless with `args` in a child process; read its level lines, its
// snapshots and its peak memory.
Run RunGame(const std::string& exe, std::vector<std::string> args,
            const std::vector<std::pair<std::string, std::string>>& env = {}) {
    Run run;
    const auto save =
        std::filesystem::temp_directory_path() / ("railguard_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(save);
    args.insert(args.begin(), {exe, "--headless", "--seed", "1", "--save-dir", save.string()});
    std::string text;
    const rg::bench::ProcessRun process =
        rg::bench::RunProcess(args, env, [&](const std::string& line, double seconds) {
            text += line + "\n";
            if (const auto time = SnapshotTime(line)) {
                run.snapshots.emplace_back(*time, seconds);
            }
        });
    run.wallSeconds = process.wallSeconds;
    run.peakMegabytes = process.peakMegabytes;
    std::filesystem::remove_all(save);
    // Every attempt's seconds count; a level's last line is its result (earlier lines are losses
    // the bot retried).
    const std::regex line(R"(level (\d+) (won|lost) (\d+\.\d+) s)");
    std::map<std::string, bool> won;  // by level: its last line's result
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line);
         it != std::sregex_iterator(); ++it) {
        run.gameSeconds += std::stod((*it)[3]);
        won[(*it)[1]] = (*it)[2] == "won";
    }
    run.ok = process.exitedZero &&
             std::all_of(won.begin(), won.end(), [](const auto& level) { return level.second; });
    return run;
}

void Report(benchmark::State& state, const Run& run) {
    state.counters["game_s_per_wall_s"] =
        run.wallSeconds > 0 ? run.gameSeconds / run.wallSeconds : 0;
    state.counters["peak_MB"] = run.peakMegabytes;
    state.counters["game_s"] = run.gameSeconds;
    state.counters["won"] = run.ok ? 1 : 0;  // 0: the bot lost or the run failed
}

// Start each executable once before it is measured, untimed, as on a player's machine: a build
// that ships no cache checks its content then and keeps the verdict, and every later start (and
// every run measured here) reads it back.
void WarmUp(const std::string& exe) {
    static std::set<std::string> warm;
    if (warm.insert(exe).second) {
        RunGame(exe, {"--frames", "1"});
    }
}

void Autoplay(benchmark::State& state, const std::string& exe, std::vector<std::string> args) {
    WarmUp(exe);
    for (auto _ : state) {
        const Run run = RunGame(exe, args);
        state.SetIterationTime(run.wallSeconds);
        Report(state, run);
    }
}

// The heaviest end node: level 1's with 150 pigs lined up (more than the game ever puts there),
// 20 game seconds between two snapshots of a script.
void EndNode(benchmark::State& state, const std::string& exe) {
    WarmUp(exe);
    for (auto _ : state) {
        const Run run = RunGame(
            exe, {"--script", std::string(RG_SOURCE_DIR) + "/bench/scripts/end_node_long.json"});
        if (!run.ok || run.snapshots.size() != 2) {
            state.SkipWithError("the script failed");
            break;
        }
        const double game = run.snapshots[1].first - run.snapshots[0].first;
        const double wall = run.snapshots[1].second - run.snapshots[0].second;
        state.SetIterationTime(wall);
        state.counters["game_s"] = game;
        state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
        state.counters["peak_MB"] = run.peakMegabytes;
    }
}

void StartUp(benchmark::State& state, const std::string& exe) {
    WarmUp(exe);
    for (auto _ : state) {
        // Frame 1 asks for the level scene, frame 2 fills it, frame 3 opens the main menu.
        const Run run = RunGame(exe, {"--frames", "3"});
        state.SetIterationTime(run.wallSeconds);
        state.counters["peak_MB"] = run.peakMegabytes;
        if (!run.ok) {
            state.SkipWithError("the start-up failed");
        }
    }
}

// Start-up to the main menu as on a build's first start: the game's cache folder is new, so the
// content check's verdict and the navigation mesh of the level under the menu come from the
// cache the build ships (a build without one checks the content and builds the mesh). With
// `content`, the game plays that folder instead.
void StartUpCold(benchmark::State& state, const std::string& exe, const std::string& content) {
    const auto cache = std::filesystem::temp_directory_path() /
                       ("railguard_bench_cache_" + std::to_string(getpid()));
    std::vector<std::string> args{"--frames", "3"};
    if (!content.empty()) {
        args.insert(args.end(), {"--content", content});
    }
    for (auto _ : state) {
        std::filesystem::remove_all(cache);
        const Run run = RunGame(exe, args, {{"XDG_CACHE_HOME", cache.string()}});
        state.SetIterationTime(run.wallSeconds);
        state.counters["peak_MB"] = run.peakMegabytes;
        if (!run.ok) {
            state.SkipWithError("the start-up failed");
        }
    }
    std::filesystem::remove_all(cache);
}

// A copy of the content with one file changed since the build (a byte added to the weapon data),
// so no verdict is known for it and the start-up check runs; made once.
std::string ChangedContent() {
    static const std::filesystem::path copy = [] {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("railguard_bench_content_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::copy(RG_DEFAULT_CONTENT_DIR, folder,
                              std::filesystem::copy_options::recursive);
        std::ofstream(folder / "GunData.json", std::ios::app) << "\n";
        std::atexit([] {
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                        ("railguard_bench_content_" + std::to_string(getpid())));
        });
        return folder;
    }();
    return copy.string();
}

const bool kRegistered = [] {
    for (const auto& [name, exe] : Executables()) {
        // Levels 1-3 in a row from a fresh save, as a player meets them.
        benchmark::RegisterBenchmark(("Autoplay_Levels1to3/" + name).c_str(), Autoplay, exe,
                                     std::vector<std::string>{"--autoplay", "--levels", "3"})
            ->UseManualTime()
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
        // The whole campaign: its speed, and its peak memory against level 1's alone (what a
        // level leaves behind adds up here).
        benchmark::RegisterBenchmark(("Autoplay_Campaign/" + name).c_str(), Autoplay, exe,
                                     std::vector<std::string>{"--autoplay", "--levels", "37"})
            ->UseManualTime()
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
        for (const char* level : {"100001", "100002", "100003"}) {
            benchmark::RegisterBenchmark(
                ("Autoplay_Level/" + std::string(level) + "/" + name).c_str(), Autoplay, exe,
                std::vector<std::string>{"--autoplay", "--levels", "1", "--level", level})
                ->UseManualTime()
                ->Unit(benchmark::kSecond)
                ->Iterations(1);
        }
        benchmark::RegisterBenchmark(("Autoplay_EndNode150Pigs/" + name).c_str(), EndNode, exe)
            ->UseManualTime()
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("StartUpToMainMenu/" + name).c_str(), StartUp, exe)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("StartUpToMainMenuCold/" + name).c_str(), StartUpCold, exe,
                                     std::string())
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        // The same with content changed since the build: the start-up check runs.
        benchmark::RegisterBenchmark(
            ("StartUpToMainMenuChangedContent/" + name).c_str(),
            [exe](benchmark::State& state) { StartUpCold(state, exe, ChangedContent()); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return true;
}();

}  // namespace
