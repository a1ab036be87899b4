#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <limits>
#include <thread>

#include "app/AutoplayBot.h"
#include "app/BuildInfo.h"
#include "app/FrameLog.h"
#include "app/GameSetup.h"
#include "app/Replay.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ScratchFolder.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/ShowcaseScene.h"
#include "app/Snapshot.h"
#include "app/WindowIcon.h"
#include "engine/content/ContentFolder.h"
#include "engine/core/BuildId.h"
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
#include "game/ui/UIController.h"

namespace rg::app {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int LiveUnits() {
    int n = 0;
    for (const auto& unit : game::BattleAIController::Instance().list) {
        // Entries in the list can be empty, so they are tested one by one; the list's size could
        // count too many.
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
    std::optional<Replay> replay;
    GameStart start;
    start.saveDir = options.saveDir;
    start.level = options.level;
    if (!options.replay.empty()) {
        // A replay plays on a save of its own, made as the recorded run's was when it began: the
        // player's save is never touched, and a replayed win pays no coins into it.
        replay = LoadReplay(options.replay);
        if (replay->level != 0) {
            start.level = replay->level;
        }
        replaySave_ = std::make_unique<ScratchFolder>("railguard-replay-");
        start.saveDir = replaySave_->path();
        std::ofstream(replaySave_->path() / "save.json") << replay->saveJson;
        start.pauseOnFocusLoss = replay->pauseOnFocusLoss;
        start.controls = replay->controls;
    }
    // A player's own window keeps their settings and pauses when it loses the focus; scripted,
    // bot and timed runs (tests, screenshots) do neither.
    const bool playersWindow = !options.headless && options.script.empty() && !options.autoplay &&
                               !options.frames && !options.showcase && !replay;
    if (playersWindow) {
        start.settingsDir = SaveStore::DefaultConfigFolder();
        start.pauseOnFocusLoss = true;
    }
    if (!options.settingsDir.empty()) {
        start.settingsDir = options.settingsDir;
    }
    if (!options.script.empty()) {
        script = LoadScript(options.script);
        if (script->level) {
            start.level = script->level;
        }
    }
    const std::optional<uint64_t> chosenSeed = replay                   ? replay->seed
                                               : script && script->seed ? script->seed
                                                                        : options.seed;
    const uint64_t seed = chosenSeed.value_or(
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    if (!options.showcase) {
        start.content = FindContentFolder(options.content);
    }
    // The first line of every run: what runs, on which content, with which seed.
    rg::log::Info("railguard {} (commit {}) starting, content {}, seed {}", RG_VERSION,
                  BuildCommit(), options.showcase ? "none (showcase)" : start.content.string(),
                  seed);
    if (script) {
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
    if (!options.frameLog.empty()) {
        frameLog_ = std::make_unique<FrameLog>(options.frameLog);
    }
    if (!options.trySnapshots.empty()) {
        auto file = std::make_unique<std::ofstream>(options.trySnapshots, std::ios::trunc);
        if (!*file) {
            throw std::runtime_error("cannot write the try snapshots to " + options.trySnapshots);
        }
        trySnapshotFile_ = std::move(file);
    }
    // A replay's screen is the recorded one, whatever the window does.
    const std::optional<glm::ivec2> replayScreen =
        replay && !replay->frames.empty() && replay->frames.front().width != 0
            ? std::optional<glm::ivec2>(
                  glm::ivec2(replay->frames.front().width, replay->frames.front().height))
            : std::nullopt;
    if (!options.headless) {
        WindowSettings settings;
        if (replayScreen) {
            settings.width = replayScreen->x;
            settings.height = replayScreen->y;
            settings.title = "railguard - replay";
        }
        window_ = std::make_unique<Window>(settings);
        const PixelImage icon = WindowIcon();
        window_->SetIcon(icon.width, icon.height, icon.rgba);
        start.setFullscreen = [window = window_.get()](bool on) {
            if (window->fullscreen() != on) {
                window->ToggleFullscreen();
            }
            return window->fullscreen();
        };
    }
    seed_ = seed;
    MakeEngine(replayScreen, !replay.has_value());
    if (options.showcase) {
        showcase::Build(*engine_);
    } else {
        const std::string fingerprint = InstallGame(*engine_, start);
        BindDisplay(playersWindow);
        // A script's pigs come from the script, not from input: its tries would not replay.
        const bool scriptAddsPigs =
            script &&
            std::any_of(script->steps.begin(), script->steps.end(),
                        [](const ScriptStep& s) { return s.kind == ScriptStep::Kind::Pigs; });
        if (replay) {
            StartReplay(std::move(*replay), fingerprint, options.replay);
        } else if (!scriptAddsPigs) {
            StartRecording(start, seed, fingerprint);
        }
        if (playersWindow) {
            playersStart_ = start;
            BindWatchAgain();
        }
        if (options.showFps) {
            if (auto* overlay = engine_->FindFirst<game::UI::FpsShowSwitch>()) {
                overlay->Show();
            }
        }
        if (script) {
            std::ostream& out = snapshotFile_ ? *snapshotFile_ : std::cout;
            script_ = &engine_->AddSystem(std::make_unique<ScriptRunner>(
                *engine_, std::move(*script), out, BotSkill::Of(options.botSkill), seed));
        } else if (options.autoplay) {
            bot_ = &engine_->AddSystem(std::make_unique<AutoplayBot>(
                *engine_, options.levels, std::cout, BotSkill::Of(options.botSkill), seed));
        }
    }
}

void App::MakeEngine(std::optional<glm::ivec2> fixedScreen, bool windowDrivesGame) {
    engine_ = std::make_unique<Engine>(EngineSettings{.seed = seed_});
    engine_->SetTargetFrameRate(options_.fps);
    if (window_) {
        if (fixedScreen) {
            engine_->AddSystem(std::make_unique<Screen>(fixedScreen->x, fixedScreen->y));
        } else {
            engine_->AddSystem(std::make_unique<Screen>(*window_));
        }
        engine_->AddSystem(std::make_unique<Input>(*window_)).SetWindowDrivesGame(windowDrivesGame);
        auto device = std::make_unique<GlRenderDevice>();
        device->SetRenderScale(options_.renderScale);
        engine_->AddSystem(std::make_unique<RenderSystem>(std::move(device)));
        engine_->AddSystem(std::make_unique<Audio>(AudioSettings{}));
    } else {
        engine_->AddSystem(
            std::make_unique<Screen>(fixedScreen ? fixedScreen->x : kHeadlessWidth,
                                     fixedScreen ? fixedScreen->y : kHeadlessHeight));
        engine_->AddSystem(std::make_unique<Input>());
        engine_->AddSystem(std::make_unique<RenderSystem>(std::make_unique<NullRenderDevice>()));
        AudioSettings silent;
        silent.silent = true;
        engine_->AddSystem(std::make_unique<Audio>(silent));
    }
    engine_->AddSystem(std::make_unique<UiSystem>());
    engine_->GetSystem<Audio>()->AddGameClips();
}

void App::BindWatchAgain() {
    game::UI::UIController::Instance().watchAgain = [this] { watchAgainAsked_ = true; };
}

void App::BindDisplay(bool restorePlace) {
    auto* pause = game::UI::PauseControl::Instance();
    if (!window_ || !pause) {
        return;
    }
    pause->SetDisplayHook([this](const game::DisplaySettings& display) {
        if (window_->vsync() != display.vsync) {
            window_->SetVsync(display.vsync);
        }
        engine_->SetTargetFrameRate(display.frameRateCap > 0 ? display.frameRateCap : options_.fps);
    });
    const game::Settings& settings = pause->settings();
    if (restorePlace && settings.display.window && !settings.fullscreen) {
        const game::WindowPlacement& w = *settings.display.window;
        window_->MoveTo({w.x, w.y, w.width, w.height});
    }
}

void App::NoteWindowPlace() {
    auto* pause = game::UI::PauseControl::Instance();
    if (!window_ || !pause || !playersStart_ || window_->fullscreen()) {
        return;
    }
    const WindowPlace p = window_->place();
    pause->NoteWindowPlace({p.x, p.y, p.width, p.height});
}

void App::DropEngine() {
    recorder_ = nullptr;
    player_ = nullptr;
    engine_.reset();
    UninstallGame();
    replaySave_.reset();
}

void App::WatchAgain() {
    watchAgainAsked_ = false;
    if (!recorder_ || recorder_->lastFile().empty()) {
        return;
    }
    recorder_->Flush();
    const std::string name = recorder_->lastFile().string();
    Replay lastTry = LoadReplay(recorder_->lastFile());
    session_ = recorder_->Session(engine_->time());
    log::Info("watching the try of level {} again", lastTry.tryLevel);
    DropEngine();

    // The try plays on a save of its own, as a replay does.
    GameStart start;
    start.content = playersStart_->content;
    start.level = lastTry.level != 0 ? std::optional<int>(lastTry.level) : std::nullopt;
    start.pauseOnFocusLoss = lastTry.pauseOnFocusLoss;
    start.controls = lastTry.controls;
    replaySave_ = std::make_unique<ScratchFolder>("railguard-replay-");
    start.saveDir = replaySave_->path();
    std::ofstream(replaySave_->path() / "save.json") << lastTry.saveJson;
    seed_ = lastTry.seed;
    MakeEngine(std::nullopt, false);
    const std::string fingerprint = InstallGame(*engine_, start);
    BindDisplay(false);
    StartReplay(std::move(lastTry), fingerprint, name);
    stage_ = Stage::Watching;
}

void App::ComeBack() {
    // The player's run is played again undrawn, unheard, on their own save holding its writes, up
    // to the frame where they asked to watch; then the window drives it again.
    Replay session = std::move(*session_);
    session_.reset();
    DropEngine();
    GameStart start = *playersStart_;
    start.heldSave = session.saveJson;
    seed_ = session.seed;
    MakeEngine(std::nullopt, false);
    const std::string fingerprint = InstallGame(*engine_, start);
    BindWatchAgain();
    BindDisplay(false);
    auto& player =
        engine_->AddSystem(std::make_unique<ReplayPlayer>(*engine_, session, std::cout, false));
    player.Retire();  // its tries were said when they were played
    player_ = &player;
    SetDrawing(false);
    engine_->GetSystem<Audio>()->SetSuppressed(true);
    restoring_ = std::move(session);
    restoringFingerprint_ = fingerprint;
    stage_ = Stage::ComingBack;
}

void App::TakeOver() {
    // Back where the player was: their input, their sound, their save, and the recording of the
    // run goes on from its frames.
    player_ = nullptr;
    engine_->GetSystem<Input>()->SetWindowDrivesGame(true);
    engine_->GetSystem<Audio>()->SetSuppressed(false);
    SetDrawing(true);
    engine_->GetSystem<SaveStore>()->ReleaseWrites();
    StartRecording(*playersStart_, restoring_->seed, restoringFingerprint_);
    recorder_->Resume(*restoring_);
    restoring_.reset();
    stage_ = Stage::Playing;
    TakeTrySnapshot();
}

void App::StartReplay(Replay replay, const std::string& fingerprint, const std::string& name) {
    replayName_ = name;
    if (replay.contentFingerprint != fingerprint) {
        throw ReplayError(replayName_ + ": was recorded on other content (fingerprint " +
                          replay.contentFingerprint + "); this game's content has fingerprint " +
                          fingerprint);
    }
    if (const std::string build = ProgramBuildId(); replay.buildId != build) {
        throw ReplayError(replayName_ + ": was recorded by another build of railguard (build " +
                          replay.buildId + "); this one is build " + build);
    }
    log::Info("replaying the try of level {}", replay.tryLevel);
    if (window_) {
        // The run up to the try goes by undrawn: the window shows the try itself.
        SetDrawing(replay.tryStartFrame <= 1);
    }
    player_ = &engine_->AddSystem(
        std::make_unique<ReplayPlayer>(*engine_, std::move(replay), std::cout, window_ != nullptr));
}

void App::StartRecording(const GameStart& start, uint64_t seed, const std::string& fingerprint) {
    const SaveStore* save = engine_->GetSystem<SaveStore>();
    if (!save) {
        return;
    }
    Replay begin;
    begin.contentFingerprint = fingerprint;
    begin.buildId = ProgramBuildId();
    begin.seed = seed;
    begin.level = start.level.value_or(0);
    begin.saveJson = save->values().dump();
    begin.pauseOnFocusLoss = start.pauseOnFocusLoss;
    if (const auto* pause = game::UI::PauseControl::Instance()) {
        Json controls = Json::object();
        game::WriteInputSettings(pause->settings().input, controls);
        begin.controls = controls.dump();
    }
    begin.fixedRate = options_.fps;
    recorder_ = &engine_->AddSystem(std::make_unique<ReplayRecorder>(
        *engine_, std::move(begin), save->file().parent_path() / "replays",
        !window_ || !options_.script.empty()));
}

void App::SetDrawing(bool drawing) {
    if (auto* render = engine_->GetSystem<RenderSystem>()) {
        render->SetDrawing(drawing);
    }
    if (auto* ui = engine_->GetSystem<UiSystem>()) {
        ui->SetDrawing(drawing);
    }
}

// If the constructor throws, this body does not run; the members' reverse order of declaration
// then still frees engine_ before window_.
App::~App() {
    engine_.reset();  // scene objects and the renderer go while the context still exists
    window_.reset();
}

bool App::Done(long frame) const {
    // A windowed replay stays on its result until the viewer closes it, unless it was asked for
    // a screenshot of that result.
    const bool replayDone = player_ && player_->finished() &&
                            (!window_ || player_->unfinishedTry() ||
                             (player_->reported() && !options_.screenshot.empty()));
    return engine_->quitRequested() || (options_.frames && frame >= *options_.frames) ||
           (bot_ && bot_->finished()) || (script_ && script_->finished()) || replayDone;
}

int App::Run() {
    if (window_) {
        RunWindowed();
        NoteWindowPlace();
    } else {
        RunHeadless();
    }
    if (recorder_) {
        if (recorder_->WriteUnfinished(engine_->time())) {
            TakeTrySnapshot();
        }
        recorder_->Flush();
    }
    if (player_) {
        if (!player_->reported()) {
            log::Error("{}: the replay ended before its try's result", replayName_);
        }
        return player_->exitCode();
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
        options_.frames.value_or(bot_ || script_ || player_ ? std::numeric_limits<long>::max() : 1);
    for (long i = 0; i < frames && !Done(i); ++i) {
        const auto start = Clock::now();
        Frame(player_ ? player_->NextFrameSeconds() : dt);
        if (frameLog_) {
            LogFrame({.frame = i + 1, .frameMs = MillisecondsSince(start)});
        }
    }
}

void App::Frame(double seconds) {
    if (recorder_) {
        recorder_->SetFrameMicros(MicrosOf(seconds));
    }
    const int tries = recorder_ ? recorder_->triesRecorded() : 0;
    const bool reported = player_ && player_->reported();
    engine_->Frame(seconds);
    if ((recorder_ && recorder_->triesRecorded() != tries) ||
        (player_ && player_->reported() != reported)) {
        TakeTrySnapshot();
    }
}

void App::TakeTrySnapshot() {
    if (trySnapshotFile_) {
        *trySnapshotFile_ << TakeSnapshot(*engine_, "try").dump() << "\n";
        trySnapshotFile_->flush();
    }
}

// Callers check frameLog_ first, since it is null without a frame log option.
void App::LogFrame(FrameRecord record) {
    auto* render = engine_->GetSystem<RenderSystem>();
    const auto* ui = engine_->GetSystem<UiSystem>();
    // The showcase installs no game, so there are no units to count.
    record.units = options_.showcase ? 0 : LiveUnits();
    record.draws = render ? render->device().stats().drawCalls : 0;
    record.meshes = render ? render->device().stats().meshes : 0;
    record.renderMs = render ? render->lastRenderMs() : 0;
    record.uiMs = ui ? ui->lastRenderMs() : 0;
    frameLog_->Write(record);
}

namespace {

// Windowed frames last whole microseconds: a replay then runs the very same frame lengths.
double WholeMicroseconds(double seconds) {
    return static_cast<double>(MicrosOf(seconds)) / 1e6;
}

// Frames a replay runs undrawn per window frame on its way to the try.
constexpr int kFastForwardBatch = 600;
// How long the replayed try's result window stands before the player's own comes back.
constexpr auto kWatchedResultShown = std::chrono::milliseconds(2500);

}  // namespace

int App::ReplayFramesNow() {
    auto* audio = engine_->GetSystem<Audio>();
    if (player_->nextFrame() < player_->replay().tryStartFrame) {
        audio->SetSuppressed(true);
        return kFastForwardBatch;
    }
    audio->SetSuppressed(false);
    SetDrawing(true);
    bool step = false;
    for (Key key : engine_->GetSystem<Input>()->TakeViewerKeys()) {
        switch (static_cast<int32_t>(key)) {
            case SDLK_SPACE:
            case SDLK_p:
                replayPaused_ = !replayPaused_;
                break;
            case SDLK_RIGHT:
            case SDLK_PERIOD:
                step = true;
                break;
            case SDLK_1:
                replaySpeed_ = 1;
                break;
            case SDLK_2:
                replaySpeed_ = 2;
                break;
            case SDLK_4:
                replaySpeed_ = 4;
                break;
            case SDLK_F11:
                window_->ToggleFullscreen();
                break;
            case SDLK_ESCAPE:
                engine_->RequestQuit();
                break;
            default:
                break;
        }
    }
    player_->SetShownSpeed(replaySpeed_, replayPaused_);
    if (replayPaused_) {
        return step ? 1 : 0;
    }
    return replaySpeed_;
}

void App::RunWindowed() {
    auto last = Clock::now();
    double dt = script_ ? 1.0 / options_.fps : WholeMicroseconds(1.0 / engine_->targetFrameRate());
    for (long frame = 0; !Done(frame);) {
        if (!SDL_GL_GetCurrentContext()) {
            throw PlatformError("the OpenGL context was lost: " + std::string(SDL_GetError()));
        }
        // The engine is made anew when the player watches a try again and comes back.
        auto* input = engine_->GetSystem<Input>();
        auto* render = engine_->GetSystem<RenderSystem>();
        const auto start = Clock::now();
        // A replay runs its recorded frames (several a window frame when sped up, none while
        // paused), then goes on live on its result window; a game runs one frame.
        const int runs = player_ ? ReplayFramesNow() : 1;
        if (player_ && runs == 0) {
            input->PollViewerKeys();
        }
        for (int i = 0; i < runs && !Done(frame); ++i) {
            Frame(player_ && !player_->finished() ? player_->NextFrameSeconds() : dt);
            ++frame;
        }
        const bool drawn = runs > 0 && (!player_ || runs != kFastForwardBatch);
        if (stage_ == Stage::Playing && !player_ && input->fullscreenRequested()) {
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
        if (drawn) {
            window_->Present();
            if (auto* drawn = engine_->GetSystem<RenderSystem>()) {  // the engine may be new
                drawn->DrawAhead();
            }
        }
        if (frameLog_) {
            LogFrame({.frame = frame,
                      .frameMs = MillisecondsSince(start),
                      .presentMs = MillisecondsSince(presentStart)});
        }
        NextStage();
        if (frame % 60 == 0) {
            NoteWindowPlace();  // written only when it changed
        }
        // Never faster than the target rate (vsync usually holds it already); the game may change
        // the rate while it runs.
        const auto period = std::chrono::duration<double>(1.0 / engine_->targetFrameRate());
        const auto busy = Clock::now() - last;
        if (busy < period && drawn) {
            std::this_thread::sleep_for(period - busy);
        } else if (!drawn && runs == 0) {
            std::this_thread::sleep_for(period);
        }
        const auto now = Clock::now();
        // A scripted run keeps the fixed clock in a window too, so its pictures and snapshots
        // are the same on every run; a player's run and the bot's follow the wall clock, in
        // whole microseconds (what a replay of them runs again).
        dt = script_ ? 1.0 / options_.fps
                     : WholeMicroseconds(std::chrono::duration<double>(now - last).count());
        last = now;
    }
}

void App::NextStage() {
    switch (stage_) {
        case Stage::Playing:
            // The try's file is written once its result has settled: a tap before that waits.
            if (watchAgainAsked_ && recorder_ && !recorder_->tryInPlay()) {
                WatchAgain();
            }
            break;
        case Stage::Watching:
            if (!player_->reported()) {
                watchedUntil_.reset();
            } else if (!watchedUntil_) {
                watchedUntil_ = Clock::now() + kWatchedResultShown;
            } else if (Clock::now() >= *watchedUntil_) {
                watchedUntil_.reset();
                ComeBack();
            }
            break;
        case Stage::ComingBack:
            if (player_->finished()) {
                TakeOver();
            }
            break;
    }
}

}  // namespace rg::app
