// Windowed frame times of the game itself, read from its --frame-log: a normal fight (level 1's
// fights and travels up to the end node, the bot playing) and an end node at its heaviest
// (level 1's, with 150 pigs lined up: more than the game ever puts there), each between two
// snapshots of a scripted run; and start-up to the main menu (process start to the first
// snapshot, which is taken on the frame after the menu was first drawn), after a start that kept
// the content check's verdict and on a build's very first start. Needs a display (Xvfb
// will do). With RG_BASE_GAME set to another build's executable, every round runs that build
// too, right after this one, and its figures are reported as base_*; counters are medians over
// RG_BENCH_ROUNDS rounds (default 3).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/GameProcess.h"

namespace {

namespace fs = std::filesystem;

struct FrameRow {
    long frame = 0;
    double ms = 0;
    int units = 0;
    int draws = 0;
};

/// What one run of the executable left.
struct GameRun {
    bool ok = false;
    std::vector<long> snapshotFrames;  // the "frame" of each snapshot, in order
    double firstSnapshotMs = 0;        // wall clock from start to the first snapshot line
    std::vector<FrameRow> frames;
    double peakMegabytes = 0;
};

std::optional<long> SnapshotFrame(const std::string& line) {
    const auto at = line.find("\"frame\":");
    if (line.empty() || line[0] != '{' || at == std::string::npos) {
        return std::nullopt;
    }
    return std::strtol(line.c_str() + at + 8, nullptr, 10);
}

std::vector<FrameRow> ReadFrameLog(const fs::path& file) {
    std::vector<FrameRow> rows;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        FrameRow r;
        if (std::sscanf(line.c_str(), "%ld,%lf,%d,%d", &r.frame, &r.ms, &r.units, &r.draws) == 4) {
            rows.push_back(r);
        }
    }
    return rows;
}

// Run `exe` windowed on the script `script` (in bench/scripts) and collect its snapshots, its
// frame log and its peak memory. With `coldCache` the run keeps what it works out in a folder of
// its own, as on the first start of a build; else in the user's cache, as on every later one.
GameRun Play(const std::string& exe, const std::string& script, bool coldCache = false) {
    GameRun run;
    const fs::path dir =
        fs::temp_directory_path() / ("railguard_frame_bench_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string log = (dir / "frames.csv").string();
    const std::string scriptPath = std::string(RG_SOURCE_DIR) + "/bench/scripts/" + script;
    std::vector<std::pair<std::string, std::string>> env;
    if (coldCache) {
        // Only the game's own cache is new: the GL driver keeps its compiled shaders where it
        // always does, which a new build of the game leaves alone.
        const char* home = std::getenv("HOME");
        const char* xdg = std::getenv("XDG_CACHE_HOME");
        if (!std::getenv("MESA_SHADER_CACHE_DIR")) {
            const fs::path shaders =
                xdg && *xdg ? fs::path(xdg) / "mesa_shader_cache"
                            : fs::path(home ? home : "/tmp") / ".cache" / "mesa_shader_cache";
            env.emplace_back("MESA_SHADER_CACHE_DIR", shaders.string());
        }
        env.emplace_back("XDG_CACHE_HOME", (dir / "cache").string());
    }
    const rg::bench::ProcessRun process =
        rg::bench::RunProcess({exe, "--script", scriptPath, "--frame-log", log}, env,
                              [&](const std::string& line, double seconds) {
                                  if (const auto frame = SnapshotFrame(line)) {
                                      if (run.snapshotFrames.empty()) {
                                          run.firstSnapshotMs = seconds * 1000.0;
                                      }
                                      run.snapshotFrames.push_back(*frame);
                                  }
                              });
    run.ok = process.exitedZero;
    run.peakMegabytes = process.peakMegabytes;
    run.frames = ReadFrameLog(log);
    fs::remove_all(dir);
    return run;
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * double(v.size())));
    return v[i];
}

double Median(const std::vector<double>& v) {
    return Quantile(v, 0.5);
}

/// Figures of the frames between the run's first two snapshots that have `minUnits` live units
/// or more.
std::map<std::string, double> WindowFigures(const GameRun& run, int minUnits) {
    std::map<std::string, double> f;
    if (run.snapshotFrames.size() < 2) {
        return f;
    }
    std::vector<double> ms, draws, units;
    for (const FrameRow& r : run.frames) {
        if (r.frame > run.snapshotFrames[0] && r.frame <= run.snapshotFrames[1] &&
            r.units >= minUnits) {
            ms.push_back(r.ms);
            draws.push_back(r.draws);
            units.push_back(r.units);
        }
    }
    if (ms.empty()) {
        return f;
    }
    double sum = 0;
    for (double m : ms) {
        sum += m;
    }
    f["frames"] = double(ms.size());
    f["mean_ms"] = sum / double(ms.size());
    f["p50_ms"] = Quantile(ms, 0.5);
    f["p99_ms"] = Quantile(ms, 0.99);
    f["draws"] = Median(draws);
    f["max_draws"] = Quantile(draws, 1.0);
    f["units"] = Median(units);
    return f;
}

std::vector<std::pair<std::string, std::string>> Builds() {
    std::vector<std::pair<std::string, std::string>> builds{
        {"", std::string(RG_BINARY_DIR) + "/app/railguard"}};
    if (const char* base = std::getenv("RG_BASE_GAME")) {
        builds.emplace_back("base_", base);
    }
    return builds;
}

int Rounds() {
    const char* r = std::getenv("RG_BENCH_ROUNDS");
    return r ? std::max(1, std::atoi(r)) : 3;
}

// Run every build `Rounds()` times on `script` (alternating) and report the medians over rounds
// of what `figures` makes of each run.
template <typename Figures>
void Measure(benchmark::State& state, const std::string& script, Figures figures,
             bool coldCache = false) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display (run under Xvfb)");
        return;
    }
    // Each build starts once untimed: its first start checks the content and keeps the verdict.
    static std::set<std::string> warm;
    for (const auto& [prefix, exe] : Builds()) {
        if (warm.insert(exe).second) {
            Play(exe, "menu.json");
        }
    }
    std::map<std::string, std::vector<double>> values;
    for (auto _ : state) {
        for (int round = 0; round < Rounds(); ++round) {
            for (const auto& [prefix, exe] : Builds()) {
                const GameRun run = Play(exe, script, coldCache);
                auto f = figures(run);
                f["failed"] = run.ok ? 0 : 1;
                f["peak_MB"] = run.peakMegabytes;
                for (const auto& [name, value] : f) {
                    values[prefix + name].push_back(value);
                }
            }
        }
    }
    for (const auto& [name, v] : values) {
        state.counters[name] = name.ends_with("failed") ? Quantile(v, 1.0) : Median(v);
    }
}

void BM_WindowedFight(benchmark::State& state) {
    Measure(state, "fight.json", [](const GameRun& run) { return WindowFigures(run, 0); });
}
BENCHMARK(BM_WindowedFight)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_WindowedEndNode150Pigs(benchmark::State& state) {
    // Only while the pigs stand there: a slow build's frames of the script's wait may run past
    // the level's end (waits count frames, and a slow frame is more game time).
    Measure(state, "end_node.json", [](const GameRun& run) { return WindowFigures(run, 100); });
}
BENCHMARK(BM_WindowedEndNode150Pigs)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_WindowedStartupToMenu(benchmark::State& state) {
    Measure(state, "menu.json", [](const GameRun& run) {
        return std::map<std::string, double>{{"startup_ms", run.firstSnapshotMs}};
    });
}
BENCHMARK(BM_WindowedStartupToMenu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The first start of a build on a machine: nothing kept from an earlier run.
void BM_WindowedFirstStartupToMenu(benchmark::State& state) {
    Measure(
        state, "menu.json",
        [](const GameRun& run) {
            return std::map<std::string, double>{{"startup_ms", run.firstSnapshotMs}};
        },
        true);
}
BENCHMARK(BM_WindowedFirstStartupToMenu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
