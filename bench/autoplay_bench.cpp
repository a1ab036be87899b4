// Whole-level runs: the game executable, headless, with the bot playing one level from the
// main menu to its result window. Reports game seconds played per wall-clock second and the
// run's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace {

struct LevelRun {
    bool ok = false;
    double gameSeconds = 0;
    double peakMegabytes = 0;
};

// Run the bot on one level in a child process and read its line and its peak memory.
LevelRun PlayLevel(int level) {
    LevelRun run;
    const auto save =
        std::filesystem::temp_directory_path() / ("railguard_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(save);
    int out[2];
    if (pipe(out) != 0) {
        return run;
    }
    const std::string exe = std::string(RG_BINARY_DIR) + "/app/railguard";
    const std::string levelArg = std::to_string(level);
    const std::string saveArg = save.string();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        std::freopen("/dev/null", "w", stderr);
        execl(exe.c_str(), exe.c_str(), "--headless", "--autoplay", "--levels", "1", "--seed", "1",
              "--level", levelArg.c_str(), "--save-dir", saveArg.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::filesystem::remove_all(save);
    std::smatch m;
    // Every attempt's seconds count; the last line is the level's result (earlier lines are
    // losses the bot retried).
    const std::regex line(R"(level \d+ (won|lost) (\d+\.\d+) s)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line);
         it != std::sregex_iterator(); ++it) {
        run.gameSeconds += std::stod((*it)[2]);
        run.ok = (*it)[1] == "won";
    }
    run.ok = run.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return run;
}

void BM_AutoplayLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double game = 0, wall = 0, peak = 0;
    bool won = false;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const LevelRun run = PlayLevel(level);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        won = run.ok;
        game += run.gameSeconds;
        peak = std::max(peak, run.peakMegabytes);
    }
    state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
    state.counters["peak_MB"] = peak;
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["won"] = won ? 1 : 0;  // 0: the bot gave up after its losses in a row
}
BENCHMARK(BM_AutoplayLevel)->DenseRange(100001, 100003)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
