#pragma once
// Stepped routines: C++20 coroutines started on a host component. A routine runs at once up to
// its first wait, then resumes in frame step 5 when its wait is over, at most once per frame.
//
//   Routine Travel() {
//       co_await WaitRealSeconds(2);
//       co_await Turn();          // a nested routine: starts now, resumes us when it ends
//       co_await WaitUntil([&] { return arrived; });
//   }
//   host.StartRoutine(Travel());
//
// g++ 12 destroys some temporaries of a co_await expression twice: aggregates with members that
// own memory, and lambdas that capture such values by copy. So every wait below has a
// constructor, and a condition lambda captures by reference or `this` (or is named first):
//   co_await WaitUntil{[this] { return arrived_; }};        // fine
//   co_await WaitUntil{[load] { return load->done; }};      // freed twice: name the lambda first
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"

namespace rg {

class RoutineScheduler;
struct RoutineState;
struct Time;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, Condition, Routine };
    Kind kind = Kind::None;
    double until = 0;                     // clock value to reach (seconds)
    std::function<bool()> condition;      // Kind::Condition
    std::weak_ptr<RoutineState> awaited;  // Kind::Routine
    uint64_t notBeforeFrame = 0;          // a wait always lasts into a later frame
};

/// The return type of a stepped routine.
class Routine {
  public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        RoutineScheduler* scheduler = nullptr;
        RoutineState* state = nullptr;
        RoutineWait wait;
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) {
            handle_.destroy();
        }
    }

    /// Awaiting a routine inside another starts it on the same host and waits for its end.
    struct NestedAwaiter {
        explicit NestedAwaiter(Routine* c) : child(c) {}
        Routine* child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter(this); }

    /// Give up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

/// A weak handle to a started routine; reads as done once it ended or its host was destroyed.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    /// Return whether the routine has ended (or never started).
    bool done() const;
    std::weak_ptr<RoutineState> state() const { return state_; }

  private:
    std::weak_ptr<RoutineState> state_;
};

/// Shared bookkeeping of one started routine.
struct RoutineState {
    Routine::Handle handle;
    ComponentId host;
    bool done = false;
    uint64_t steppedFrame = 0;  // the last frame in which the routine ran a step
    ~RoutineState();
};

/// Wait until the next frame.
struct NextFrame {
    NextFrame() = default;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Wait for `seconds` of scaled time (0 still waits a frame).
struct WaitSeconds {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Wait for `seconds` of real time, whatever the time scale.
struct WaitRealSeconds {
    explicit WaitRealSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Wait until `condition` holds; it is tested once per frame, from the next frame on.
struct WaitUntil {
    // By value, not an aggregate: see the note at the top of this file.
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Wait for another routine's end (at once if it already ended).
struct WaitRoutine {
    explicit WaitRoutine(RoutineHandle r) : routine(std::move(r)) {}
    RoutineHandle routine;
    bool await_ready() const noexcept { return routine.done(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Runs and resumes routines. Owned by the engine: frame step 1 calls BeginFrame, so waits begun
/// anywhere in a frame measure from that frame's clock; frame step 5 calls Tick.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Start `routine` on `host` and run it up to its first wait.
    RoutineHandle Start(ComponentId host, Routine routine);
    /// Take the frame number and clocks of the frame that begins.
    void BeginFrame(const Time& time);
    /// Resume every routine whose wait is over, each at most once a frame; drop those whose host
    /// is gone. A routine waiting on one that ends here resumes in the same frame.
    void Tick(const Time& time);
    /// End the routines of hosts that no longer exist (their locals are destroyed now).
    void PruneDeadHosts();
    /// End every routine.
    void Clear();
    /// Return the number of routines that have not ended.
    size_t count() const { return routines_.size(); }

    /// Return the scaled clock routines measure against, in seconds.
    double scaledClock() const { return scaledClock_; }
    /// Return the real clock routines measure against, in seconds.
    double realClock() const { return realClock_; }
    /// Return the frame being run.
    uint64_t frame() const { return frame_; }

  private:
    friend struct Routine::NestedAwaiter;
    std::shared_ptr<RoutineState> StartState(ComponentId host, Routine::Handle h);
    bool Ready(const RoutineWait& w) const;
    void Resume(const std::shared_ptr<RoutineState>& s);
    void Finish(const std::shared_ptr<RoutineState>& s);
    void ResumeWaitersOf(const RoutineState& ended);

    std::vector<std::shared_ptr<RoutineState>> routines_;
    double scaledClock_ = 0;
    double realClock_ = 0;
    uint64_t frame_ = 0;
    bool ticking_ = false;  // inside Tick: routines that end wake their waiters at once
};

}  // namespace rg
