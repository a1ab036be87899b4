#include "app/App.h"

#include <SDL.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <limits>
#include <thread>

#include "app/AutoplayBot.h"
#include "app/FrameLog.h"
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
#include "engine/save/SaveStore.h"
#include "engine/ui/UiSystem.h"
#include "game/ai/AIBase.h"
#include "game/ai/BattleAIController.h"
#include "game/ui/FpsShowSwitch.h"
#include "game/ui/PauseControl.h"

namespace rg::app {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int LiveUnits() {
    int n = 0;
    for (const auto& unit : game::BattleAIController::Instance().list) {
        n += unit ? 1 : 0;
    }
    return n;
}

// The headless screen: a phone held upright, in pixels.
constexpr int kHeadlessWidth = 1080;
constexpr int kHeadlessHeight = 1920;

}  // namespace

App::App(const Options& options) : options_(options) {
    std::optional<Script> script;
    GameStart start;
    start.saveDir = options.saveDir;
    start.content = options.content;
    start.level = options.level;
    // A player's own window keeps their settings and pauses when it loses the focus; scripted,
    // bot and timed runs (tests, screenshots) do neither.
    const bool playersWindow = !options.headless && options.script.empty() && !options.autoplay &&
                               !options.frames && !options.showcase;
    if (playersWindow) {
        start.settingsDir = SaveStore::DefaultConfigFolder();
        start.pauseOnFocusLoss = true;
    }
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
    if (!options.frameLog.empty()) {
        frameLog_ = std::make_unique<FrameLog>(options.frameLog);
    }
    rg::log::Info("railguard {} starting, seed {}", RG_VERSION, seed);
    if (!options.headless) {
        window_ = std::make_unique<Window>(WindowSettings{});
        start.setFullscreen = [window = window_.get()](bool on) {
            if (window->fullscreen() != on) {
                window->ToggleFullscreen();
            }
            return window->fullscreen();
        };
    }
    engine_ = std::make_unique<Engine>(EngineSettings{.seed = seed});
    engine_->SetTargetFrameRate(options.fps);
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
        if (options.showFps) {
            if (auto* overlay = engine_->FindFirst<game::UI::FpsShowSwitch>()) {
                overlay->Show();
            }
        }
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
        const auto start = Clock::now();
        engine_->Frame(dt);
        if (frameLog_) {
            LogFrame({.frame = i + 1, .frameMs = MillisecondsSince(start)});
        }
    }
}

void App::LogFrame(FrameRecord record) {
    auto* render = engine_->GetSystem<RenderSystem>();
    const auto* ui = engine_->GetSystem<UiSystem>();
    record.units = options_.showcase ? 0 : LiveUnits();
    record.draws = render ? render->device().stats().drawCalls : 0;
    record.meshes = render ? render->device().stats().meshes : 0;
    record.renderMs = render ? render->lastRenderMs() : 0;
    record.uiMs = ui ? ui->lastRenderMs() : 0;
    frameLog_->Write(record);
}

void App::RunWindowed() {
    auto last = Clock::now();
    double dt = 1.0 / engine_->targetFrameRate();
    auto* input = engine_->GetSystem<Input>();
    auto* render = engine_->GetSystem<RenderSystem>();
    for (long frame = 0; !Done(frame);) {
        if (!SDL_GL_GetCurrentContext()) {
            throw PlatformError("the OpenGL context was lost: " + std::string(SDL_GetError()));
        }
        const auto start = Clock::now();
        engine_->Frame(dt);
        ++frame;
        if (input->fullscreenRequested()) {
            window_->ToggleFullscreen();
            if (auto* pause = game::UI::PauseControl::Instance()) {
                pause->NoteFullscreen(window_->fullscreen());
            }
        }
        if (!options_.screenshot.empty() && Done(frame)) {
            render->SaveScreenshot(options_.screenshot);
            log::Info("screenshot written to {}", options_.screenshot);
        }
        const auto presentStart = Clock::now();
        window_->Present();
        if (frameLog_) {
            LogFrame({.frame = frame,
                      .frameMs = MillisecondsSince(start),
                      .presentMs = MillisecondsSince(presentStart)});
        }
        // Never faster than the target rate (vsync usually holds it already); the game may change
        // the rate while it runs.
        const auto period = std::chrono::duration<double>(1.0 / engine_->targetFrameRate());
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
