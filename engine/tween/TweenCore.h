#pragma once
// The playing state shared by every kind of tween: timing, ease, clock, callbacks and the object
// it is bound to. A tween is driven to a local time (delay included) either by the tween system
// (on its own clock) or by the sequence that holds it. The kinds of tween say what "start" reads
// and how an eased fraction is written.
#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Timers.h"
#include "engine/tween/Ease.h"

namespace rg {

/// The state of one tween or sequence, shared by its handles and whatever drives it.
class TweenCore {
  public:
    /// Where a tween is in its life.
    enum class State {
        Waiting,   ///< made, not yet started (in its delay, or not yet reached by its sequence)
        Playing,   ///< started: its start value is read and it writes every update
        Complete,  ///< reached its end and ran its completion callback
        Killed,    ///< stopped before its end (killed, or its object was destroyed)
    };

    virtual ~TweenCore() = default;
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    /// Advance on the tween's own clock by `seconds`.
    void Advance(double seconds) { Goto(elapsed_ + seconds); }
    /// Move to `localTime` seconds since the tween was made or reached (its delay included):
    /// start on reaching the end of the delay, write the value, complete on reaching the end.
    void Goto(double localTime);
    /// Stop now. With `complete` the tween first jumps to its end (writing its end value and
    /// running its completion callback); without, it stays where it is.
    void Kill(bool complete);

    /// Return whether the tween has not yet completed or been killed.
    bool alive() const { return state_ == State::Waiting || state_ == State::Playing; }
    State state() const { return state_; }
    /// Return whether the tween has not been advanced or driven yet.
    bool untouched() const { return state_ == State::Waiting && elapsed_ == 0; }
    /// Return the seconds from being made or reached to the end: delay + duration.
    double span() const { return delay + duration(); }
    /// Return the length of the moving part in seconds.
    virtual double duration() const { return duration_; }

    // Settings (read when the tween plays; set them before it starts).
    double delay = 0;                   ///< seconds before it starts
    EaseFunction ease;                  ///< shape of the progress
    TimeKind clock = TimeKind::Scaled;  ///< clock when driven by the tween system
    std::function<void()> onUpdate;     ///< after every write
    std::function<void()> onComplete;   ///< once, after the last write
    ObjectRef target;                   ///< the bound object; empty id: unbound
    bool nested = false;                ///< driven by a sequence, not by the tween system

  protected:
    /// Set the moving part's length in seconds (negative reads as 0).
    void SetDuration(double seconds) { duration_ = seconds > 0 ? seconds : 0; }
    /// Read the start value (to-tweens) or otherwise prepare to play.
    virtual void Begin() {}
    /// Write the value for an eased fraction of the way.
    virtual void Apply(float eased) = 0;
    /// Jump to the end for a completing kill (sequences drive their items in order).
    virtual void JumpToEnd() { Goto(span()); }

  private:
    bool TargetLost() const;
    void Finish(State state);

    double duration_ = 0;
    double elapsed_ = 0;
    State state_ = State::Waiting;
};

}  // namespace rg
