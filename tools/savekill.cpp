// The save kill test: runs the game's bot (headless autoplay) on its own save folders and kills
// it with SIGKILL at random moments, again and again, while it writes coins, level progress and
// weapon levels. After every kill the save file must still read as a whole JSON object of sound
// values, nothing may have been set aside as corrupt, and neither the level progress nor any
// weapon level may have gone back. Not part of the test run (it takes minutes); run it as
//
//     build/release/tools/savekill --kills 1000 --lanes 8
//
// Exit codes: 0 every check held, 1 a check failed, 2 bad arguments.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/JsonDocument.h"
#include "engine/content/JsonNumbers.h"

namespace fs = std::filesystem;

namespace {

// What one save folder held after the last kill: the values that must never go back.
struct Progress {
    int level = 100001;
    std::map<std::string, int> weapons;  // "Weapon_..." -> level
};

struct Tally {
    std::mutex mutex;
    int kills = 0;
    int unreadable = 0;
    int setAside = 0;
    int backwards = 0;
    int withoutSave = 0;
    int bestLevel = 100001;
    int maxWeaponLevel = 1;
};

// Check the save folder after a kill; returns "" when all is well, else what is wrong.
std::string CheckFolder(const fs::path& folder, Progress& last, Tally& tally) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("save.json.corrupt-", 0) == 0) {
            ++tally.setAside;
            return "a save was set aside as corrupt: " + entry.path().string();
        }
    }
    const fs::path file = folder / "save.json";
    if (!fs::exists(file)) {
        ++tally.withoutSave;  // killed before its first write
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    rg::Json values;
    try {
        values = rg::JsonDocument::Parse(text.str(), file.string()).root();
    } catch (const rg::ContentError& e) {
        ++tally.unreadable;
        return std::string("unreadable save: ") + e.what();
    }
    if (!values.is_object()) {
        ++tally.unreadable;
        return "the save is not a JSON object";
    }
    std::string problem;
    if (values.contains("coin_count")) {
        const auto coins = rg::IntegerIn<int>(values["coin_count"]);
        if (!coins || *coins < 0) {
            ++tally.unreadable;
            problem = "coin_count is " + values["coin_count"].dump();
        }
    }
    if (values.contains("LevelProgress")) {
        const auto level = rg::IntegerIn<int>(values["LevelProgress"]);
        if (!level) {
            ++tally.unreadable;
            problem = "LevelProgress is " + values["LevelProgress"].dump();
        } else if (*level < last.level) {
            ++tally.backwards;
            problem = "LevelProgress went back from " + std::to_string(last.level) + " to " +
                      std::to_string(*level);
        } else {
            last.level = *level;
        }
    }
    for (const auto& [key, value] : values.items()) {
        if (key.rfind("Weapon_", 0) != 0) {
            continue;
        }
        const auto level = value.is_object() && value.contains("level")
                               ? rg::IntegerIn<int>(value["level"])
                               : std::nullopt;
        if (!level) {
            ++tally.unreadable;
            problem = key + " is " + value.dump();
            continue;
        }
        int& before = last.weapons[key];
        if (*level < before) {
            ++tally.backwards;
            problem = key + " went back from level " + std::to_string(before) + " to " +
                      std::to_string(*level);
        }
        before = std::max(before, *level);
    }
    std::lock_guard lock(tally.mutex);
    tally.bestLevel = std::max(tally.bestLevel, last.level);
    for (const auto& [key, level] : last.weapons) {
        tally.maxWeaponLevel = std::max(tally.maxWeaponLevel, level);
    }
    return problem;
}

// Start the bot on `folder`, let it run `delay`, kill it; returns false when it could not start.
bool RunAndKill(const std::string& game, const fs::path& folder, int seed,
                std::chrono::microseconds delay) {
    const pid_t pid = fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        const std::string seedText = std::to_string(seed);
        const std::string dir = folder.string();
        // The bot's own lines and the game's log are not needed here.
        if (FILE* null = std::fopen("/dev/null", "w")) {
            dup2(fileno(null), STDOUT_FILENO);
            dup2(fileno(null), STDERR_FILENO);
        }
        execl(game.c_str(), game.c_str(), "--headless", "--autoplay", "--seed", seedText.c_str(),
              "--save-dir", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Kill the bot again and again while it saves, and check every save it leaves",
                 "savekill"};
    int kills = 1000;
    int lanes = 8;
    unsigned seed = 1;
    // The game of the same build: <build>/tools/savekill next to <build>/app/railguard.
    std::error_code ec;
    std::string game =
        (fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "app" / "railguard")
            .string();
    std::string work = (fs::temp_directory_path() / "railguard-savekill").string();
    app.add_option("--kills", kills, "Kills in all")->check(CLI::Range(1, 1000000));
    app.add_option("--lanes", lanes, "Save folders played side by side")->check(CLI::Range(1, 64));
    app.add_option("--seed", seed, "Seed of the kill times");
    app.add_option("--game", game, "The game executable")->check(CLI::ExistingFile);
    app.add_option("--work", work, "Folder for the save folders (emptied first)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << e.what()
                  << "\nusage: savekill [--kills N] [--lanes N] [--seed N] [--game FILE] "
                     "[--work DIR]\n";
        return 2;
    }
    fs::remove_all(work);
    Tally tally;
    std::vector<std::thread> threads;
    const auto start = std::chrono::steady_clock::now();
    for (int lane = 0; lane < lanes; ++lane) {
        threads.emplace_back([&, lane] {
            const fs::path folder = fs::path(work) / ("lane" + std::to_string(lane));
            fs::create_directories(folder);
            std::mt19937 rng(seed * 7919u + static_cast<unsigned>(lane));
            // Most kills land in the busy first second (start-up write, menu upgrades); the
            // rest late enough for levels to be won and their progress saved.
            std::uniform_int_distribution<int> early(50'000, 1'500'000);
            std::uniform_int_distribution<int> late(1'500'000, 12'000'000);
            std::bernoulli_distribution pickEarly(0.7);
            Progress last;
            for (int run = 0;; ++run) {
                {
                    std::lock_guard lock(tally.mutex);
                    if (tally.kills >= kills) {
                        return;
                    }
                    ++tally.kills;
                }
                const int us = pickEarly(rng) ? early(rng) : late(rng);
                if (!RunAndKill(game, folder, lane * 100000 + run, std::chrono::microseconds(us))) {
                    std::lock_guard lock(tally.mutex);
                    std::cerr << "savekill: cannot run " << game << "\n";
                    ++tally.unreadable;
                    return;
                }
                const std::string problem = CheckFolder(folder, last, tally);
                if (!problem.empty()) {
                    std::lock_guard lock(tally.mutex);
                    std::cerr << "savekill: lane " << lane << " run " << run << ": " << problem
                              << "\n";
                }
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "savekill: " << tally.kills << " kills in " << lanes << " save folders, "
              << static_cast<int>(seconds) << " s: " << tally.unreadable << " unreadable saves, "
              << tally.setAside << " set aside, " << tally.backwards
              << " progress going back; best level reached " << tally.bestLevel
              << ", highest weapon level " << tally.maxWeaponLevel << ", " << tally.withoutSave
              << " kills before the first write\n";
    return tally.unreadable + tally.setAside + tally.backwards == 0 ? 0 : 1;
}
