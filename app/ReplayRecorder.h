#pragma once
// Records every try of a run: each frame's length and the input the frame loop applied, kept
// packed from the run's first frame, and at each try's settled result a replay file of the run
// so far in the save folder's "replays" folder (the last kReplaysKept are kept). Packing and
// writing run on a worker thread, so recording costs the frame loop no visible time.
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/FrameBlocks.h"
#include "app/Replay.h"
#include "app/TryTally.h"
#include "engine/core/FrameSystem.h"

namespace rg {
class Engine;
}  // namespace rg

namespace rg::app {

class ReplayRecorder : public FrameSystem {
  public:
    /// Replay files kept in the folder; older ones are removed.
    static constexpr size_t kReplaysKept = 20;

    /// Record the run on `engine` that began as `start` says (its frames are ignored) into
    /// `folder`. On the fixed clock every frame is recorded as a fixed one.
    ReplayRecorder(Engine& engine, Replay start, std::filesystem::path folder, bool fixedClock);
    ~ReplayRecorder() override;

    int order() const override { return -90; }  // after the input system applied the frame's events
    void BeginFrame(const Time& time) override;
    void EndFrame(const Time& time) override;

    /// Say how long the coming frame lasts, in microseconds (windowed runs, before each frame).
    void SetFrameMicros(uint32_t micros) { micros_ = micros; }
    /// Return the file the last try was written to (empty before the first).
    const std::filesystem::path& lastFile() const { return lastFile_; }
    /// Return whether a try is in play (its file is written once its result has settled).
    bool tryInPlay() const { return tally_.inTry(); }
    /// Return the run so far as a replay whose try is its last frame.
    Replay Session(const Time& time) const;
    /// Go on recording the run `session` (its start and its frames), brought back to its end.
    void Resume(const Replay& session);
    /// Return the number of tries recorded so far.
    int triesRecorded() const { return written_; }
    /// Write the try in play, if any, as an unfinished one (the run ends in the middle of it).
    /// Returns whether a file was written.
    bool WriteUnfinished(const Time& time);
    /// Wait until the last file is on disk.
    void Flush();

  private:
    void Write(const std::string& result);

    Engine& engine_;
    Replay start_;
    std::filesystem::path folder_;
    bool fixedClock_;
    TryTally tally_;
    uint32_t micros_ = 0;
    uint32_t width_ = 0, height_ = 0;  // the screen's size as last recorded
    FrameBlocks frames_;               // recorded so far
    uint32_t frameCount_ = 0;
    bool failed_ = false;  // a frame could not be recorded: no more files this run
    int written_ = 0;
    std::filesystem::path lastFile_;
    std::future<std::string> writing_;  // what went wrong, or empty
};

}  // namespace rg::app
