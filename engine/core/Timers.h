#pragma once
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

/// One-shot, repeating and frame-delay timers, advanced in frame step 5.
class TimerService {
  public:
    /// Call `fn` once, `seconds` from now.
    Subscription After(double seconds, std::function<void()> fn, TimerOptions options = {});
    /// Call `fn` every `period` seconds, the first time one period from now.
    Subscription Every(double period, std::function<void()> fn, TimerOptions options = {});
    /// Call `fn` once, `frames` frames from now (at least one).
    Subscription AfterFrames(int frames, std::function<void()> fn, TimerOptions options = {});

    /// Advance every timer by the frame's time and fire those that are due.
    void Tick(const Time& time);
    /// Return the number of live timers.
    size_t count() const;
    /// End every timer.
    void Clear();

  private:
    struct Timer {
        std::function<void()> fn;
        TimerOptions options;
        double remaining = 0;  // seconds, or frames for frame timers
        double period = 0;     // > 0 for repeating timers
        bool frames = false;
        bool alive = true;
    };
    Subscription Add(std::shared_ptr<Timer> t);

    std::vector<std::shared_ptr<Timer>> timers_;
};

}  // namespace rg
