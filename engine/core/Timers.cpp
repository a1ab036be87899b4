#include "engine/core/Timers.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace rg {
namespace {
constexpr double kEpsilon = 1e-6;
// A long stall must not fire a fast repeating timer thousands of times in one frame.
constexpr int kMaxRepeatsPerFrame = 100;
}  // namespace

Subscription TimerService::Add(std::shared_ptr<Timer> t) {
    std::weak_ptr<Timer> weak = t;
    timers_.push_back(std::move(t));
    return Subscription([weak] {
        if (auto s = weak.lock()) {
            s->alive = false;
        }
    });
}

Subscription TimerService::After(double seconds, std::function<void()> fn, TimerOptions options) {
    auto t = std::make_shared<Timer>();
    t->fn = std::move(fn);
    t->options = options;
    t->remaining = seconds;
    return Add(std::move(t));
}

Subscription TimerService::Every(double period, std::function<void()> fn, TimerOptions options) {
    auto t = std::make_shared<Timer>();
    t->fn = std::move(fn);
    t->options = options;
    t->remaining = period;
    t->period = std::max(period, 1e-4);
    return Add(std::move(t));
}

Subscription TimerService::AfterFrames(int frames, std::function<void()> fn, TimerOptions options) {
    auto t = std::make_shared<Timer>();
    t->fn = std::move(fn);
    t->options = options;
    t->remaining = std::max(frames, 1);
    t->frames = true;
    return Add(std::move(t));
}

void TimerService::Tick(const Time& time) {
    // Timers added while firing are left for the next frame.
    const auto snapshot = timers_;
    for (const auto& t : snapshot) {
        if (!t->alive) {
            continue;
        }
        if (t->options.owner.id().index != UINT32_MAX && !t->options.owner) {
            t->alive = false;
            continue;
        }
        if (t->frames) {
            t->remaining -= 1;
        } else {
            t->remaining -=
                t->options.clock == TimeKind::Scaled ? time.deltaTime : time.unscaledDeltaTime;
        }
        int repeats = 0;
        while (t->alive && t->remaining <= kEpsilon && repeats < kMaxRepeatsPerFrame) {
            ++repeats;
            if (t->period > 0) {
                t->remaining += t->period;
            } else {
                t->alive = false;
            }
            t->fn();
        }
        if (t->period > 0 && t->remaining <= kEpsilon) {
            t->remaining = t->period;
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
