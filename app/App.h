#pragma once
// The running program: the engine with its platform, render and interface systems, windowed or
// headless, and the frame loop.
#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/Replay.h"

namespace rg {
class Engine;
class Window;
}  // namespace rg

namespace rg::app {

class AutoplayBot;
class ReplayPlayer;
class ReplayRecorder;
class FrameLog;
struct FrameRecord;
class ScriptRunner;
class ScratchFolder;

class App {
  public:
    /// Set up everything `options` asks for; throws PlatformError when the window or its
    /// OpenGL context cannot be made.
    explicit App(const Options& options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Run the frame loop until quit or --frames; write --screenshot after the last frame.
    /// Returns the exit code.
    int Run();
    Engine& engine() { return *engine_; }

  private:
    void RunWindowed();
    void RunHeadless();
    /// Run one frame of `seconds` (the recorder learns its length first).
    void Frame(double seconds);
    /// Handle the replay viewer's keys (pause, step, speed); return the frames to run now.
    int ReplayFramesNow();
    /// Take the try's snapshot when a try has just ended.
    void TakeTrySnapshot();
    /// Play `replay` (named `name` in errors) instead of the player's input, once its content
    /// and build are this game's.
    void StartReplay(Replay replay, const std::string& fingerprint, const std::string& name);
    /// Make the engine with its platform, render and interface systems: a window's own screen,
    /// or `fixedScreen`; the window's pointer and keys drive the game or only the viewer.
    void MakeEngine(std::optional<glm::ivec2> fixedScreen, bool windowDrivesGame);
    /// Let the result windows' "watch again" button ask for the last try.
    void BindWatchAgain();
    /// Apply the display settings the window itself carries (vsync, the frame-rate limit) on
    /// every change; `restorePlace` also puts the window where the player last left it.
    void BindDisplay(bool restorePlace);
    /// Remember where the player's window is, once it was moved or resized.
    void NoteWindowPlace();
    /// Drop the engine and the game installed on it.
    void DropEngine();
    /// Play the last try again in the window (the player's run is kept as a replay of itself).
    void WatchAgain();
    /// Run the player's run again, undrawn, up to where they asked to watch.
    void ComeBack();
    /// Hand the run back to the player.
    void TakeOver();
    /// Move between playing, watching a try again and coming back, after a window frame.
    void NextStage();
    /// Record every try of this run in the save folder's replays.
    void StartRecording(const GameStart& start, uint64_t seed, const std::string& fingerprint);
    /// Draw frames, or let them go by undrawn.
    void SetDrawing(bool drawing);
    bool Done(long frame) const;
    /// Fill in what the engine knows of the frame just run and write it to the frame log.
    void LogFrame(FrameRecord record);

    Options options_;
    std::unique_ptr<ScratchFolder> scriptSave_;  // a scripted run's fresh save folder
    std::unique_ptr<std::ostream> snapshotFile_;
    std::unique_ptr<FrameLog> frameLog_;
    AutoplayBot* bot_ = nullptr;      // owned by the engine as a system; null without --autoplay
    ScriptRunner* script_ = nullptr;  // owned by the engine as a system; null without --script
    ReplayRecorder* recorder_ = nullptr;  // owned by the engine; null in a replay or showcase
    ReplayPlayer* player_ = nullptr;      // owned by the engine; null unless --replay
    std::unique_ptr<ScratchFolder> replaySave_;  // a replay's own save folder
    std::unique_ptr<std::ostream> trySnapshotFile_;
    /// Where the player's window is: in their run, watching a try again, or coming back to it.
    enum class Stage { Playing, Watching, ComingBack };
    Stage stage_ = Stage::Playing;
    uint64_t seed_ = 0;
    std::optional<GameStart> playersStart_;  // the player's own window only
    bool watchAgainAsked_ = false;
    std::optional<Replay> session_;    // the player's run up to the watch-again tap
    std::optional<Replay> restoring_;  // the same, while it is run again
    std::string restoringFingerprint_;
    std::string replayName_;
    std::optional<std::chrono::steady_clock::time_point> watchedUntil_;
    int replaySpeed_ = 1;
    bool replayPaused_ = false;
    bool replayStep_ = false;
    std::unique_ptr<Window> window_;  // before the engine: its context outlives the renderer
    std::unique_ptr<Engine> engine_;
};

}  // namespace rg::app
