#pragma once
// The running program: the engine with its platform, render and interface systems, windowed or
// headless, and the frame loop.
#include <iosfwd>
#include <memory>

#include "app/Options.h"

namespace rg {
class Engine;
class Window;
}  // namespace rg

namespace rg::app {

class AutoplayBot;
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
    bool Done(long frame) const;
    /// Fill in what the engine knows of the frame just run and write it to the frame log.
    void LogFrame(FrameRecord record);

    Options options_;
    std::unique_ptr<ScratchFolder> scriptSave_;  // a scripted run's fresh save folder
    std::unique_ptr<std::ostream> snapshotFile_;
    std::unique_ptr<FrameLog> frameLog_;
    AutoplayBot* bot_ = nullptr;      // owned by the engine as a system; null without --autoplay
    ScriptRunner* script_ = nullptr;  // owned by the engine as a system; null without --script
    std::unique_ptr<Window> window_;  // before the engine: its context outlives the renderer
    std::unique_ptr<Engine> engine_;
};

}  // namespace rg::app
