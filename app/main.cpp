#include <chrono>
#include <exception>
#include <iostream>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto options = rg::app::ParseOptions(argc, argv, exitCode);
    if (!options) {
        return exitCode;
    }
    try {
        const uint64_t seed = options->seed.value_or(
            static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
        rg::log::Info("railguard {} starting, seed {}", RG_VERSION, seed);
        rg::Engine engine({.seed = seed});
        const long frames = options->frames.value_or(options->headless ? 1 : 120);
        for (long i = 0; i < frames && !engine.quitRequested(); ++i) {
            engine.Frame(1.0 / options->fps);
        }
        return 0;
    } catch (const std::exception& e) {
        rg::log::Error("{}", e.what());
        return 1;
    }
}
