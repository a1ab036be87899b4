#include "app/Options.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>

#include "app/BuildInfo.h"
#include "engine/core/LogLevel.h"

namespace rg::app {
namespace {

namespace fs = std::filesystem;

// CLI11's own checks let some bad values through (NaN passes a range, "-1" wraps into an unsigned
// seed, an empty folder name means the default) or describe them poorly; these say plainly what
// is wanted.
CLI::Validator WholeNumberFrom(long long min) {
    return CLI::Validator(
        [min](std::string& text) -> std::string {
            try {
                size_t used = 0;
                const long long v = std::stoll(text, &used);
                if (used == text.size() && v >= min) {
                    return {};
                }
            } catch (const std::exception&) {
            }
            return "must be a whole number of " + std::to_string(min) + " or more, not \"" + text +
                   "\"";
        },
        "INT>=" + std::to_string(min));
}

// A seed is any 64-bit value; more digits than that were cut silently.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [at, error] = std::from_chars(text.data(), end, value);
        return !text.empty() && text[0] != '+' && error == std::errc() && at == end
                   ? std::string()
                   : "must be a whole number from 0 to " +
                         std::to_string(std::numeric_limits<uint64_t>::max()) + ", not \"" + text +
                         "\"";
    },
    "UINT64");

// Return why the game could not keep its save in `folder`, or "" when it can. A folder that is
// not there yet is made at start-up, so the nearest one that is must take new files. Writing is
// tried for real: permissions say nothing to root, nor about /proc.
std::string SaveFolderProblem(const fs::path& folder) {
    std::error_code ec;
    fs::path existing = fs::absolute(folder, ec).lexically_normal();
    std::error_code missing;  // set for each part that is not there
    while (!fs::exists(fs::symlink_status(existing, missing)) && existing.has_relative_path()) {
        existing = existing.parent_path();
    }
    if (ec || !fs::is_directory(existing, ec)) {
        return "must be a folder, and " + existing.string() + " is not one";
    }
    std::string probe = (existing / ".railguard-probe-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        return "must be a folder the game can write in, and " + existing.string() + " is not (" +
               std::strerror(errno) + ")";
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

const CLI::Validator kSaveFolder(
    [](std::string& text) -> std::string {
        return text.empty() ? "must not be empty" : SaveFolderProblem(text);
    },
    "DIR");

const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string {
        return text.empty() ? "must not be empty" : std::string();
    },
    "DIR");

const CLI::Validator kFrameRate(
    [](std::string& text) -> std::string {
        try {
            size_t used = 0;
            const double v = std::stod(text, &used);
            if (used == text.size() && std::isfinite(v) && v >= 1.0 && v <= 1000.0) {
                return {};
            }
        } catch (const std::exception&) {
        }
        return "must be a number of frames per second from 1 to 1000, not \"" + text + "\"";
    },
    "1-1000");

const CLI::Validator kBotSkill(
    [](std::string& text) -> std::string {
        return BotProfileFromName(text) ? std::string()
                                        : "must be novice, casual or expert, not \"" + text + "\"";
    },
    "novice|casual|expert");

const CLI::Validator kLogLevel(
    [](std::string& text) -> std::string {
        return log::IsLevelName(text) ? std::string()
                                      : "must be one of trace, debug, info, warn, error, "
                                        "critical, off, not \"" +
                                            text + "\"";
    },
    "LEVEL");

const CLI::Validator kRenderScale(
    [](std::string& text) -> std::string {
        try {
            size_t used = 0;
            const double v = std::stod(text, &used);
            if (used == text.size() && std::isfinite(v) && v >= 0.5 && v <= 1.0) {
                return {};
            }
        } catch (const std::exception&) {
        }
        return "must be a share of the window from 0.5 to 1, not \"" + text + "\"";
    },
    "0.5-1");

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"railguard: defend the post, the target and the pigs.", "railguard"};
    cli.add_flag("--headless", o.headless, "Run without a window or sound");
    CLI::Option* autoplay =
        cli.add_flag("--autoplay", o.autoplay, "Let the built-in player bot play");
    cli.add_option("--levels", o.levels,
                   "With --autoplay: stop after this many levels (without it the bot plays on)")
        ->check(WholeNumberFrom(1))
        ->needs(autoplay);
    std::string skill = "casual";
    cli.add_option(
           "--bot-skill", skill,
           "With --autoplay: how well the bot plays (novice, casual, expert; default casual)")
        ->check(kBotSkill)
        ->needs(autoplay);
    CLI::Option* script =
        cli.add_option("--script", o.script, "Replay a JSON script of input and snapshots");
    cli.add_option("--snapshots", o.snapshots, "With --script: write snapshots to this file")
        ->needs(script);
    cli.add_option("--level", o.level, "Enter this level id instead of the saved progress")
        ->check(CLI::Range(100001, 100037));
    cli.add_option("--seed", o.seed, "Random seed (default: from the clock, printed in the log)")
        ->check(kSeed);
    cli.add_option("--save-dir", o.saveDir, "Folder of the save file")->check(kSaveFolder);
    cli.add_option("--settings-dir", o.settingsDir,
                   "Folder of settings.json (scripted and bot runs keep none unless given)")
        ->check(kNotEmpty);
    cli.add_option("--content", o.content,
                   "Play from this content folder instead of the built-in one")
        ->check(kNotEmpty & CLI::ExistingDirectory);
    cli.add_option("--frames", o.frames, "Quit after this many frames")->check(WholeNumberFrom(1));
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to this file");
    cli.add_option("--fps", o.fps, "Target frame rate")->check(kFrameRate);
    cli.add_option("--frame-log", o.frameLog, "Write a CSV line of timings per frame to this file");
    cli.add_option("--replay", o.replay, "Play back a recorded try (a .rgreplay file)")
        ->check(kNotEmpty);
    cli.add_option("--try-snapshots", o.trySnapshots,
                   "Write a snapshot of the game at each try's result to this file");
    cli.add_option("--render-scale", o.renderScale,
                   "Draw the 3D scene at this share of the window and stretch it over the window")
        ->check(kRenderScale);
    cli.add_flag("--showcase", o.showcase, "Show the renderer's look-check scene, not the game");
    cli.add_flag("--show-fps", o.showFps, "Show the frame rate and frame times (F3 toggles it)");
    cli.add_option("--log-level", o.logLevel,
                   "Show log lines at this level and above: trace, debug, info (the default), "
                   "warn, error, critical or off (default: from SPDLOG_LEVEL)")
        ->check(kLogLevel);
    bool version = false;
    cli.add_flag("--version", version, "Print the version and the commit it was built from");
    try {
        cli.parse(argc, argv);
        o.botSkill = *BotProfileFromName(skill);
        if (!o.replay.empty() &&
            (o.autoplay || !o.script.empty() || o.showcase || o.level || o.seed || o.frames)) {
            throw CLI::ValidationError(
                "--replay",
                "plays the recorded try as it was: it takes no --autoplay, --script, "
                "--showcase, --level, --seed or --frames");
        }
        if (o.headless && !o.screenshot.empty()) {
            throw CLI::ValidationError("--screenshot",
                                       "needs a window; it cannot be used with --headless");
        }
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::cerr
            << "railguard: " << e.what() << "\n"
            << "Usage: railguard [--headless] [--autoplay [--levels N] [--bot-skill "
               "novice|casual|expert]] [--script FILE [--snapshots OUT]] [--level ID] "
               "[--seed N] [--save-dir DIR] [--settings-dir DIR] [--content DIR] [--frames N] "
               "[--screenshot FILE] [--fps N] [--show-fps] [--frame-log FILE] [--showcase] "
               "[--replay FILE] [--try-snapshots OUT] [--log-level LEVEL] [--render-scale S] "
               "[--version] [--help]\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (version) {
        std::cout << "railguard " << RG_VERSION << " (commit " << BuildCommit() << ")\n";
        exitCode = 0;
        return std::nullopt;
    }
    return o;
}

}  // namespace rg::app
