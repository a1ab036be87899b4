#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace rg::app {

/// What the command line asked for.
/// The 3D scene's share of the window's size unless --render-scale says otherwise.
inline constexpr float kDefaultRenderScale = 1.0f;

struct Options {
    bool headless = false;
    bool autoplay = false;
    int levels = 0;                // autoplay: stop after this many levels (0: no limit)
    std::string script;            // scripted run file
    std::string snapshots;         // where a scripted run writes its snapshots
    std::optional<int> level;      // enter this level instead of the saved progress
    std::optional<uint64_t> seed;  // random seed (default: from the clock)
    std::string content;           // content folder (default: the built-in one)
    std::string saveDir;           // save folder (default: XDG data folder)
    std::string settingsDir;       // settings folder (default: XDG config folder in a player's
                                   // own window, none otherwise)
    std::optional<long> frames;    // stop after this many frames
    std::string screenshot;        // write a PNG of the last frame here
    double fps = 60;               // target frame rate (headless: the fixed clock's rate)
    bool showcase = false;         // show the renderer's look-check scene instead of the game
    bool showFps = false;          // show the frame-rate overlay from the start
    std::string frameLog;          // write one CSV line of timings per frame here
    std::string replay;            // play this recorded try back instead of a new game
    std::string trySnapshots;      // write a snapshot at each try's result here (JSON lines)
    std::string logLevel;  // the lowest level of the lines shown (default: SPDLOG_LEVEL, info)
    float renderScale = kDefaultRenderScale;  // the 3D scene's share of the window's size
};

/// Parse the command line. Prints help or version and returns an exit code in `exitCode` when the
/// program should stop (0 after --help/--version, 2 after bad arguments).
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);

}  // namespace rg::app
