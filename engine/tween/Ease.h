#pragma once
// Eases shape a tween's progress: they map the elapsed fraction p in [0, 1] to the fraction of the
// way from the start value to the end value. Named eases return exactly 0 at p = 0 and 1 at p = 1;
// the back eases overshoot in between.
#include <memory>

#include "engine/math/Curve.h"

namespace rg {

/// The named eases.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
};

/// The ease a tween uses when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Return the named ease's value at progress `p` (clamped to [0, 1]).
float Evaluate(Ease ease, float p);

/// A named ease or a curve used as an ease. A curve's whole time range is stretched over the
/// tween and its values are used as they are (outside [0, 1] too); a curve without keys eases
/// linearly, so a missing content curve still lets the tween arrive.
class EaseFunction {
  public:
    /// Use a named ease (out-quadratic by default).
    EaseFunction(Ease ease = kDefaultEase) : ease_(ease) {}  // NOLINT(google-explicit-constructor)
    /// Use a curve as the ease.
    EaseFunction(const Curve& curve)  // NOLINT(google-explicit-constructor)
        : ease_(Ease::Linear), curve_(std::make_shared<const Curve>(curve)) {}

    /// Return the eased fraction at progress `p` in [0, 1].
    float operator()(float p) const;
    /// Return whether a curve drives this ease.
    bool isCurve() const { return curve_ != nullptr; }

  private:
    Ease ease_;
    std::shared_ptr<const Curve> curve_;  // shared: curves are immutable and copied with tweens
};

}  // namespace rg
