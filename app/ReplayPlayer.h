#pragma once
// Plays a replay back: feeds each recorded frame's screen size and input to the input system in
// place of the window's, so the frame loop runs the try again exactly, and says the try's result
// line once its result window has settled on the last recorded frame.
#include <iosfwd>
#include <optional>
#include <string>

#include "app/Replay.h"
#include "app/TryTally.h"
#include "engine/core/FrameSystem.h"

namespace rg {
class Engine;
}  // namespace rg

namespace rg::app {

class ReplayPlayer : public FrameSystem {
  public:
    /// Play `replay` on `engine` (which holds the input and screen systems); the result line goes
    /// to `out`. With `badge`, a "REPLAY" label is drawn each frame (windowed playback).
    ReplayPlayer(Engine& engine, Replay replay, std::ostream& out, bool badge);

    int order() const override { return -150; }  // before the input system applies its queue
    void BeginFrame(const Time& time) override;
    void Advance(const Time& time) override;
    void EndFrame(const Time& time) override;

    /// Return whether every recorded frame has run.
    bool finished() const { return next_ >= replay_.frames.size(); }
    /// Return the length in seconds of the frame to run next (the last one's once finished).
    double NextFrameSeconds() const;
    /// Return the 1-based number of the frame to run next.
    size_t nextFrame() const { return next_ + 1; }
    const Replay& replay() const { return replay_; }
    /// Say no line: the replay only brings a run back to where it was.
    void Retire() { reported_ = true; }
    /// Return whether the recording ended in the middle of its try.
    bool unfinishedTry() const;
    /// Return whether the try's result line has been said.
    bool reported() const { return reported_; }
    /// Return 0 when the try came out as recorded, 1 when it went another way or never ended.
    int exitCode() const { return reported_ ? exitCode_ : 1; }
    /// Set the speed shown on the badge (1, 2 or 4) and whether playback is paused.
    void SetShownSpeed(int speed, bool paused) {
        speed_ = speed;
        paused_ = paused;
    }

  private:
    Engine& engine_;
    Replay replay_;
    std::ostream& out_;
    bool badge_;
    TryTally tally_;
    size_t next_ = 0;
    int exitCode_ = 0;
    bool reported_ = false;
    int speed_ = 1;
    bool paused_ = false;
};

}  // namespace rg::app
