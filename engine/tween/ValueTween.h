#pragma once
// A tween of one value between a start and an end. A from-to tween knows its start; a to-tween
// reads it from its getter when it starts playing, so whatever moved the value during the delay
// (or before its sequence reached it) is where it starts from.
#include <cmath>
#include <functional>
#include <utility>

#include "engine/math/Types.h"
#include "engine/tween/TweenCore.h"

namespace rg {

/// Return the value a fraction `t` of the way from `a` to `b` (t may leave [0, 1]).
template <typename T>
T TweenLerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
/// Counters round to the nearest whole number, so the end fraction writes the end exactly.
template <>
inline int TweenLerp<int>(const int& a, const int& b, float t) {
    return static_cast<int>(std::lround(static_cast<double>(a) + (double(b) - double(a)) * t));
}
/// Rotations turn the shortest way.
template <>
inline Quat TweenLerp<Quat>(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}

/// A tween of one value of type T, from-to or read from a getter when it starts.
template <typename T>
class ValueTween final : public TweenCore {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    /// A from-to tween over `seconds`.
    ValueTween(T from, T to, double seconds, Setter set)
        : from_(std::move(from)), to_(std::move(to)), set_(std::move(set)) {
        SetDuration(seconds);
    }
    /// A to-tween over `seconds` whose start is read from `get` when it starts.
    ValueTween(Getter get, Setter set, T to, double seconds)
        : to_(std::move(to)), get_(std::move(get)), set_(std::move(set)) {
        SetDuration(seconds);
    }

  protected:
    void Begin() override {
        if (get_) {
            from_ = get_();
        }
    }
    void Apply(float eased) override { set_(TweenLerp(from_, to_, eased)); }

  private:
    T from_{};
    T to_;
    Getter get_;
    Setter set_;
};

/// A tween that only calls `fn` when it is reached (the callbacks of a sequence).
class CallbackTween final : public TweenCore {
  public:
    explicit CallbackTween(std::function<void()> fn) { onComplete = std::move(fn); }

  protected:
    void Apply(float /*eased*/) override {}
};

}  // namespace rg
