#pragma once
// Handles to tweens. A handle shares the tween's state, so it stays safe to query and kill after
// the tween has ended (or the engine has gone); an empty handle answers "not playing" and
// ignores kills, so a field that has never held a tween needs no check.
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Handle.h"
#include "engine/core/Timers.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace rg {

/// A handle to any tween or sequence: queries and kills.
class TweenRef {
  public:
    TweenRef() = default;
    explicit TweenRef(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    /// Stop the tween. With `complete` it first jumps to its end value and runs its completion
    /// callback; without, it stays where it is. A tween inside a sequence is left out of it.
    void Kill(bool complete = false) const {
        if (core_) {
            core_->Kill(complete);
        }
    }
    /// Return whether the tween is waiting or playing (not complete, killed or empty).
    bool IsPlaying() const { return core_ && core_->alive(); }
    /// Return whether the tween reached its end.
    bool IsComplete() const { return core_ && core_->state() == TweenCore::State::Complete; }
    /// Return whether the handle refers to a tween at all.
    bool valid() const { return core_ != nullptr; }
    /// Return the delay plus duration in seconds (0 when empty).
    double span() const { return core_ ? core_->span() : 0; }
    /// Return the shared state (for sequences and the tween system).
    const std::shared_ptr<TweenCore>& core() const { return core_; }

  protected:
    std::shared_ptr<TweenCore> core_;
};

/// The settings every tween and sequence takes, chainable: each returns the handle. Set them in
/// the frame the tween is made, before it starts (and before adding it to a sequence, whose
/// timeline reads its delay and duration when it is added).
template <typename Self>
class TweenBuilder : public TweenRef {
  public:
    using TweenRef::TweenRef;

    /// Use a named ease.
    Self SetEase(Ease ease) const {
        return With([&](TweenCore& c) { c.ease = ease; });
    }
    /// Use a curve as the ease (its time range stretched over the tween).
    Self SetEase(const Curve& curve) const {
        return With([&](TweenCore& c) { c.ease = EaseFunction(curve); });
    }
    /// Wait `seconds` (on the tween's clock) before starting.
    Self SetDelay(double seconds) const {
        return With([&](TweenCore& c) { c.delay = seconds > 0 ? seconds : 0; });
    }
    /// Run on scaled game time or on real time (ignored inside a sequence, which has its own).
    Self SetClock(TimeKind clock) const {
        return With([&](TweenCore& c) { c.clock = clock; });
    }
    /// Call `fn` after every write of the value.
    Self OnUpdate(std::function<void()> fn) const {
        return With([&](TweenCore& c) { c.onUpdate = std::move(fn); });
    }
    /// Call `fn` once the tween reaches its end (also on a completing kill).
    Self OnComplete(std::function<void()> fn) const {
        return With([&](TweenCore& c) { c.onComplete = std::move(fn); });
    }
    /// Bind to an object: once it is destroyed the tween stops silently.
    Self SetTarget(ObjectRef object) const {
        return With([&](TweenCore& c) { c.target = object; });
    }

  private:
    template <typename F>
    Self With(F&& f) const {
        if (core_) {
            f(*core_);
        }
        return static_cast<const Self&>(*this);
    }
};

}  // namespace rg
