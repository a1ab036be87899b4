/*
 * Turns the command line into Options, or into an exit code when the program should not go on.
 * Each validator returns an empty string to accept a value and a message to reject it, and CLI11
 * runs them while parsing. Rules that span several options are checked after the parse but inside
 * the same try block, so their errors reach the user the same way. Help and version end with code
 * 0, a bad command line with 2.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <iostream>
#include <string>

#include "app/BuildInfo.h"
#include "engine/core/LogLevel.h"

namespace rg::app {
namespace {

// CLI11's own checks let some bad values through (NaN passes a range, "-1" wraps into an unsigned
// seed, an empty folder name means the default) or describe them poorly; these say plainly what
// is wanted.
CLI::Validator WholeNumberFrom(long long min) {
    // The minimum is captured by value because the validator lives on after this function returns.
    return CLI::Validator(
        [min](std::string& text) -> std::string {
            try {
                size_t used = 0;
                const long long v = std::stoll(text, &used);
                // stoll stops at the first character it can't use, so the whole text must have
                // been consumed: "3.5" uses 1 of 3 characters and is refused. Text with no number,
                // or one too large, throws and falls through to the same message.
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

// Accepts digits only, which shuts out a sign, a space or a decimal point before any conversion.
// The size of the number is not checked here.
const CLI::Validator kNotNegative(
    [](std::string& text) -> std::string {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos
                   ? std::string()
                   : "must be a whole number of 0 or more, not \"" + text + "\"";
    },
    "UINT");

// Checks the text alone; whether the folder exists is not asked.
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
            // stod reads "nan" and "inf" as complete numbers, so the length test alone would let
            // them by. "60fps" stops after 2 of 5 characters and is refused; 1 and 1000 themselves
            // are accepted.
            if (used == text.size() && std::isfinite(v) && v >= 1.0 && v <= 1000.0) {
                return {};
            }
        } catch (const std::exception&) {
        }
        return "must be a number of frames per second from 1 to 1000, not \"" + text + "\"";
    },
    "1-1000");

const CLI::Validator kLogLevel(
    [](std::string& text) -> std::string {
        // The logger decides which names are valid, while the message spells them out by hand, so
        // a change to the levels must be made in both places.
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
            // Both ends are allowed. "75%" is refused for its unread last character, and "75" for
            // being out of range.
            if (used == text.size() && std::isfinite(v) && v >= 0.5 && v <= 1.0) {
                return {};
            }
        } catch (const std::exception&) {
        }
        return "must be a share of the window from 0.5 to 1, not \"" + text + "\"";
    },
    "0.5-1");

}  // namespace

// An empty result means the program should end with `exitCode`, which is written only in that
// case; on success it keeps the caller's value.
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"railguard: defend the post, the target and the pigs.", "railguard"};
    // Each option is bound to a field of `o`, so a field whose option isn't given keeps its
    // default.
    cli.add_flag("--headless", o.headless, "Run without a window or sound");
    cli.add_flag("--autoplay", o.autoplay, "Let the built-in player bot play");
    cli.add_option("--levels", o.levels, "With --autoplay: stop after this many levels")
        ->check(WholeNumberFrom(0));
    cli.add_option("--script", o.script, "Replay a JSON script of input and snapshots");
    cli.add_option("--snapshots", o.snapshots, "With --script: write snapshots to this file");
    // The range includes both ends, so 100001 and 100037 are valid.
    cli.add_option("--level", o.level, "Enter this level id instead of the saved progress")
        ->check(CLI::Range(100001, 100037));
    cli.add_option("--seed", o.seed, "Random seed (default: from the clock, printed in the log)")
        ->check(kNotNegative);
    cli.add_option("--save-dir", o.saveDir, "Folder of the save file")->check(kNotEmpty);
    cli.add_option("--settings-dir", o.settingsDir,
                   "Folder of settings.json (scripted and bot runs keep none unless given)")
        ->check(kNotEmpty);
    // Both checks must pass: unlike the save and settings folders, this one has to exist already.
    cli.add_option("--content", o.content,
                   "Play from this content folder instead of the built-in one")
        ->check(kNotEmpty & CLI::ExistingDirectory);
    cli.add_option("--frames", o.frames, "Quit after this many frames")->check(WholeNumberFrom(1));
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to this file");
    cli.add_option("--fps", o.fps, "Target frame rate")->check(kFrameRate);
    cli.add_option("--frame-log", o.frameLog, "Write a CSV line of timings per frame to this file");
    // An empty name must be refused here, because the check after the parse takes an empty
    // `replay` to mean that none was asked for.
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
    // Kept out of Options because it is dealt with before returning. It is read only after a
    // successful parse, so --version beside a bad option still ends with code 2.
    bool version = false;
    cli.add_flag("--version", version, "Print the version and the commit it was built from");
    try {
        cli.parse(argc, argv);
        // These combinations can be judged only once everything is read, since options may come in
        // any order.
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
        // CallForHelp derives from ParseError, so this handler must stay first; otherwise asking
        // for help would be reported as an error.
        std::cout << cli.help();
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        // Errors go to stderr, while help and version text go to stdout. The usage text is written
        // by hand, so a new option has to be added here too.
        std::cerr << "railguard: " << e.what() << "\n"
                  << "Usage: railguard [--headless] [--autoplay [--levels N]] [--script FILE "
                     "[--snapshots OUT]] [--level ID] [--seed N] [--save-dir DIR] "
                     "[--settings-dir DIR] [--content DIR] [--frames N] [--screenshot FILE] "
                     "[--fps N] [--show-fps] [--frame-log FILE] [--showcase] [--replay FILE] "
                     "[--try-snapshots OUT] [--log-level LEVEL] [--render-scale S] [--version] "
                     "[--help]\n";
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
