#include "engine/core/Timers.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace rg {
namespace {
// Clocks are sums of frame times; a timer of exactly one second after sixty frames of 1/60 s
// must not miss by a rounding error.
constexpr double kEpsilon = 1e-6;
// A long stall must not fire a fast repeating timer thousands of times in one frame.
constexpr int kMaxRepeatsPerFrame = 100;
}  // namespace

Subscription TimerService::Add(std::shared_ptr<Timer> t) {
    t->madeInFrame = frame_;
    std::weak_ptr<Timer> weak = t;
    timers_.push_back(std::move(t));
    return Subscription([weak] {
        if (auto s = weak.lock()) {
            s->alive = false;
        }
    });
}

double TimerService::Clock(const Timer& t) const {
    if (t.frames) {
        return static_cast<double>(frame_);
    }
    return t.options.clock == TimeKind::Scaled ? scaledClock_ : realClock_;
}

Subscription TimerService::After(double seconds, std::function<void()> fn, TimerOptions options) {
    auto t = std::make_shared<Timer>();
    t->fn = std::move(fn);
    t->options = options;
    t->due = Clock(*t) + seconds;
    return Add(std::move(t));
}

Subscription TimerService::Every(double period, std::function<void()> fn, TimerOptions options) {
    auto t = std::make_shared<Timer>();
    t->fn = std::move(fn);
    t->options = options;
    t->period = std::max(period, 1e-4);
    t->due = Clock(*t) + t->period;
    return Add(std::move(t));
}

Subscription TimerService::AfterFrames(int frames, std::function<void()> fn, TimerOptions options) {
    auto t = std::make_shared<Timer>();
    t->fn = std::move(fn);
    t->options = options;
    t->frames = true;
    t->due = Clock(*t) + std::max(frames, 1);
    return Add(std::move(t));
}

void TimerService::BeginFrame(const Time& time) {
    frame_ = time.frameCount;
    scaledClock_ = time.time;
    realClock_ = time.unscaledTime;
}

void TimerService::Tick(const Time& time) {
    if (time.frameCount != frame_) {
        BeginFrame(time);  // driven without an engine
    }
    // Over a copy: timers made while others fire wait for a later frame anyway.
    const auto snapshot = timers_;
    for (const auto& t : snapshot) {
        if (!t->alive || t->madeInFrame == frame_) {
            continue;
        }
        if (t->options.owner.id().index != UINT32_MAX && !t->options.owner) {
            t->alive = false;
            continue;
        }
        const double now = Clock(*t);
        int repeats = 0;
        while (t->alive && now + kEpsilon >= t->due && repeats < kMaxRepeatsPerFrame) {
            ++repeats;
            if (t->period > 0) {
                t->due += t->period;
            } else {
                t->alive = false;
            }
            t->fn();
        }
        if (t->period > 0 && now + kEpsilon >= t->due) {
            t->due = now + t->period;  // the rest of a stall is dropped, not owed
        }
    }
    std::erase_if(timers_, [](const auto& t) { return !t->alive; });
}

size_t TimerService::count() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->alive; }));
}

void TimerService::Clear() {
    for (auto& t : timers_) {
        t->alive = false;
    }
    timers_.clear();
}

}  // namespace rg
