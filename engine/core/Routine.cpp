#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace rg {
namespace {

// Clocks are sums of frame times; a wait of exactly one second after sixty frames of 1/60 s
// must not miss by a rounding error.
constexpr double kClockEpsilon = 1e-6;

RoutineWait& WaitOf(Routine::Handle h) {
    return h.promise().wait;
}

RoutineWait MakeWait(RoutineWait::Kind kind, double until = 0) {
    RoutineWait w;
    w.kind = kind;
    w.until = until;
    return w;
}

void Suspend(Routine::Handle h, RoutineWait w) {
    w.notBeforeFrame = h.promise().scheduler->frame() + 1;
    WaitOf(h) = std::move(w);
}

}  // namespace

RoutineState::~RoutineState() {
    if (handle) {
        handle.destroy();
    }
}

bool RoutineHandle::done() const {
    auto s = state_.lock();
    return !s || s->done;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    Suspend(h, MakeWait(RoutineWait::Kind::NextFrame));
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    Suspend(h, MakeWait(RoutineWait::Kind::ScaledSeconds,
                        h.promise().scheduler->scaledClock() + seconds));
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    Suspend(h,
            MakeWait(RoutineWait::Kind::RealSeconds, h.promise().scheduler->realClock() + seconds));
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    RoutineWait w = MakeWait(RoutineWait::Kind::Condition);
    w.condition = condition;
    Suspend(h, std::move(w));
}

void WaitRoutine::await_suspend(Routine::Handle h) const {
    RoutineWait w = MakeWait(RoutineWait::Kind::Routine);
    w.awaited = routine.state();
    Suspend(h, std::move(w));
    WaitOf(h).notBeforeFrame = 0;  // resume as soon as the other routine has ended
}

bool Routine::NestedAwaiter::await_suspend(Handle parent) {
    auto& promise = parent.promise();
    auto childState = promise.scheduler->StartState(promise.state->host, child->Release());
    if (childState->done) {
        return false;  // the child ran to its end without waiting: carry on at once
    }
    RoutineWait w = MakeWait(RoutineWait::Kind::Routine);
    w.awaited = childState;
    promise.wait = std::move(w);
    return true;
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(ComponentId host, Routine routine) {
    return RoutineHandle(StartState(host, routine.Release()));
}

std::shared_ptr<RoutineState> RoutineScheduler::StartState(ComponentId host, Routine::Handle h) {
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->host = host;
    h.promise().scheduler = this;
    h.promise().state = s.get();
    routines_.push_back(s);
    Resume(s);
    return s;
}

bool RoutineScheduler::Ready(const RoutineWait& w) const {
    if (frame_ < w.notBeforeFrame) {
        return false;
    }
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::ScaledSeconds:
            return scaledClock_ + kClockEpsilon >= w.until;
        case RoutineWait::Kind::RealSeconds:
            return realClock_ + kClockEpsilon >= w.until;
        case RoutineWait::Kind::Condition:
            return !w.condition || w.condition();
        case RoutineWait::Kind::Routine: {
            auto other = w.awaited.lock();
            return !other || other->done;
        }
    }
    return true;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    auto h = s->handle;
    s->steppedFrame = frame_;
    h.promise().wait = {};
    h.resume();
    if (h.done()) {
        auto error = h.promise().error;
        Finish(s);
        if (error) {
            std::rethrow_exception(error);
        }
    }
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& s) {
    s->done = true;
    if (s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
    std::erase(routines_, s);
    if (ticking_) {
        ResumeWaitersOf(*s);
    }
}

void RoutineScheduler::ResumeWaitersOf(const RoutineState& ended) {
    // A parent waiting on a nested routine sits earlier in the list than its child, so without
    // this it would lag a frame behind the child's end for every level of nesting.
    const auto snapshot = routines_;
    for (const auto& s : snapshot) {
        if (s->done || s->steppedFrame == frame_) {
            continue;
        }
        const RoutineWait& w = s->handle.promise().wait;
        if (w.kind == RoutineWait::Kind::Routine && w.awaited.lock().get() == &ended &&
            detail::ResolveComponent(s->host) && Ready(w)) {
            Resume(s);
        }
    }
}

void RoutineScheduler::BeginFrame(const Time& time) {
    frame_ = time.frameCount;
    scaledClock_ = time.time;
    realClock_ = time.unscaledTime;
}

void RoutineScheduler::Tick(const Time& time) {
    if (time.frameCount != frame_) {
        BeginFrame(time);  // driven without an engine
    }
    ticking_ = true;
    struct EndTick {
        bool& ticking;
        ~EndTick() { ticking = false; }  // also when a routine's error propagates
    } endTick{ticking_};
    // Over a copy: routines started while we resume others have already run to their first wait.
    const auto snapshot = routines_;
    for (const auto& s : snapshot) {
        if (s->done || s->steppedFrame == frame_) {
            continue;
        }
        if (!detail::ResolveComponent(s->host)) {
            Finish(s);
            continue;
        }
        if (Ready(s->handle.promise().wait)) {
            Resume(s);
        }
    }
}

void RoutineScheduler::PruneDeadHosts() {
    const auto snapshot = routines_;
    for (const auto& s : snapshot) {
        if (!s->done && !detail::ResolveComponent(s->host)) {
            Finish(s);
        }
    }
}

void RoutineScheduler::Clear() {
    // Destroying a frame can destroy locals that own other routines' handles; take them all first.
    auto all = std::exchange(routines_, {});
    for (auto& s : all) {
        s->done = true;
        if (s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
    }
}

}  // namespace rg
