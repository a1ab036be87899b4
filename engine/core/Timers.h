#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Subscription.h"

namespace rg {

struct Time;

/// Which clock a timer or tween runs on.
enum class TimeKind {
    Scaled,  ///< game time: stops at time scale 0
    Real,    ///< real time: ignores the time scale
};

/// Optional settings of a timer.
struct TimerOptions {
    TimeKind clock = TimeKind::Scaled;
    /// When set, the timer ends silently once this object is destroyed.
    ObjectRef owner;
};

/// One-shot, repeating and frame-delay timers, advanced in frame step 5. A timer counts from the
/// clock of the frame it was made in and never fires in that same frame.
class TimerService {
  public:
    /// Call `fn` once, `seconds` from now.
    Subscription After(double seconds, std::function<void()> fn, TimerOptions options = {});
    /// Call `fn` every `period` seconds, the first time one period from now.
    Subscription Every(double period, std::function<void()> fn, TimerOptions options = {});
    /// Call `fn` once, `frames` frames from now (at least one).
    Subscription AfterFrames(int frames, std::function<void()> fn, TimerOptions options = {});

    /// Take the frame number and clocks of the frame that begins (frame step 1).
    void BeginFrame(const Time& time);
    /// Fire the timers that are due.
    void Tick(const Time& time);
    /// Return the number of live timers.
    size_t count() const;
    /// End every timer.
    void Clear();

  private:
    struct Timer {
        std::function<void()> fn;
        TimerOptions options;
        double due = 0;     // clock value in seconds, or frame number for frame timers
        double period = 0;  // seconds; > 0 for repeating timers
        uint64_t madeInFrame = 0;
        bool frames = false;
        bool alive = true;
    };
    Subscription Add(std::shared_ptr<Timer> t);
    double Clock(const Timer& t) const;

    std::vector<std::shared_ptr<Timer>> timers_;
    uint64_t frame_ = 0;
    double scaledClock_ = 0;  // seconds
    double realClock_ = 0;    // seconds
};

}  // namespace rg
