#include "app/App.h"

#include <SDL.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <limits>
#include <thread>

#include "app/AutoplayBot.h"
#include "app/GameSetup.h"
#include "app/ScratchFolder.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/ShowcaseScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace rg::app {
namespace {

// The headless screen: a phone held upright, in pixels.
constexpr int kHeadlessWidth = 1080;
constexpr int kHeadlessHeight = 1920;

}  // namespace

App::App(const Options& options) : options_(options) {
    std::optional<Script> script;
    GameStart start{
        .saveDir = options.saveDir, .level = options.level, .contentDir = options.contentDir};
    if (!options.script.empty()) {
        script = LoadScript(options.script);
        if (script->level) {
            start.level = script->level;
        }
        if (start.saveDir.empty()) {
            scriptSave_ = std::make_unique<ScratchFolder>("railguard-script-");
            start.saveDir = scriptSave_->path();
        }
        WriteInitialSave(*script, start.saveDir);
        if (!options.snapshots.empty()) {
            auto file = std::make_unique<std::ofstream>(options.snapshots, std::ios::trunc);
            if (!*file) {
                throw std::runtime_error("cannot write the snapshots to " + options.snapshots);
            }
            snapshotFile_ = std::move(file);
        }
    }
    const std::optional<uint64_t> chosenSeed = script && script->seed ? script->seed : options.seed;
    const uint64_t seed = chosenSeed.value_or(
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    rg::log::Info("railguard {} starting, seed {}", RG_VERSION, seed);
    if (!options.headless) {
        window_ = std::make_unique<Window>(WindowSettings{});
    }
    engine_ = std::make_unique<Engine>(EngineSettings{.seed = seed});
    if (window_) {
        engine_->AddSystem(std::make_unique<Screen>(*window_));
        engine_->AddSystem(std::make_unique<Input>(*window_));
        engine_->AddSystem(std::make_unique<RenderSystem>(std::make_unique<GlRenderDevice>()));
        engine_->AddSystem(std::make_unique<Audio>(AudioSettings{}));
    } else {
        engine_->AddSystem(std::make_unique<Screen>(kHeadlessWidth, kHeadlessHeight));
        engine_->AddSystem(std::make_unique<Input>());
        engine_->AddSystem(std::make_unique<RenderSystem>(std::make_unique<NullRenderDevice>()));
        AudioSettings silent;
        silent.silent = true;
        engine_->AddSystem(std::make_unique<Audio>(silent));
    }
    engine_->AddSystem(std::make_unique<UiSystem>());
    engine_->GetSystem<Audio>()->AddGameClips();
    if (options.showcase) {
        showcase::Build(*engine_);
    } else {
        InstallGame(*engine_, start);
        if (script) {
            std::ostream& out = snapshotFile_ ? *snapshotFile_ : std::cout;
            script_ = &engine_->AddSystem(
                std::make_unique<ScriptRunner>(*engine_, std::move(*script), out));
        } else if (options.autoplay) {
            bot_ = &engine_->AddSystem(
                std::make_unique<AutoplayBot>(*engine_, options.levels, std::cout));
        }
    }
}

App::~App() {
    engine_.reset();  // scene objects and the renderer go while the context still exists
    window_.reset();
}

bool App::Done(long frame) const {
    return engine_->quitRequested() || (options_.frames && frame >= *options_.frames) ||
           (bot_ && bot_->finished()) || (script_ && script_->finished());
}

int App::Run() {
    if (window_) {
        RunWindowed();
    } else {
        RunHeadless();
    }
    if (script_) {
        return script_->exitCode();
    }
    return bot_ ? bot_->exitCode() : 0;
}

void App::RunHeadless() {
    // The fixed clock: every frame lasts exactly one period of the target rate.
    const double dt = 1.0 / options_.fps;
    // Without --frames a plain run shows one frame; the bot and a script run until they are done.
    const long frames =
        options_.frames.value_or(bot_ || script_ ? std::numeric_limits<long>::max() : 1);
    for (long i = 0; i < frames && !Done(i); ++i) {
        engine_->Frame(dt);
    }
}

void App::RunWindowed() {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration<double>(1.0 / options_.fps);
    auto last = Clock::now();
    double dt = period.count();
    auto* input = engine_->GetSystem<Input>();
    auto* render = engine_->GetSystem<RenderSystem>();
    for (long frame = 0; !Done(frame);) {
        if (!SDL_GL_GetCurrentContext()) {
            throw PlatformError("the OpenGL context was lost: " + std::string(SDL_GetError()));
        }
        engine_->Frame(dt);
        ++frame;
        if (input->fullscreenRequested()) {
            window_->ToggleFullscreen();
        }
        if (!options_.screenshot.empty() && Done(frame)) {
            render->SaveScreenshot(options_.screenshot);
            log::Info("screenshot written to {}", options_.screenshot);
        }
        window_->Present();
        // Never faster than the target rate (vsync usually holds it already).
        const auto busy = Clock::now() - last;
        if (busy < period) {
            std::this_thread::sleep_for(period - busy);
        }
        const auto now = Clock::now();
        dt = std::chrono::duration<double>(now - last).count();
        last = now;
    }
}

}  // namespace rg::app
