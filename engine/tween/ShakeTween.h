#pragma once
// A shake: the value jumps between random offsets around its start and comes back to it at the
// end. The offsets are drawn from the engine's seeded generator when the shake starts, so a run
// with the same seed shakes the same way.
#include <functional>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Types.h"
#include "engine/tween/TweenCore.h"

namespace rg {

/// How a shake moves.
struct ShakeSettings {
    /// Seconds the shake lasts.
    double duration = 1;
    /// Largest offset per axis (units of the shaken value: world units, or degrees for rotations);
    /// an axis with strength 0 stays still.
    Vec3 strength{1, 1, 1};
    /// Shakes per second (at least two over the whole shake).
    int vibrato = 10;
    /// Degrees (0-180) by which each shake's direction may stray from straight back past the
    /// start; 0 shakes back and forth along one line.
    float randomness = 90;
    /// Shrink the offsets linearly to nothing over the shake.
    bool fadeOut = true;
    /// Draw every axis of every offset on its own instead of along a turning direction.
    bool randomiseEveryAxis = false;
};

/// Return the offsets a shake passes through, the last one zero.
std::vector<Vec3> MakeShakeOffsets(const ShakeSettings& settings, Random& random);

/// Shakes a value of type T (Vec3: offset added; Quat: offset read as Euler degrees, applied in
/// the value's own frame).
/// A shake of a value of type T around the value it reads when it starts.
template <typename T>
class ShakeTween final : public TweenCore {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    /// A shake drawing its offsets from `random` (which must outlive it) when it starts.
    ShakeTween(ShakeSettings settings, Random& random, Getter get, Setter set);

  protected:
    void Begin() override;
    void Apply(float eased) override;

  private:
    ShakeSettings settings_;
    Random* random_;
    Getter get_;
    Setter set_;
    T start_{};
    std::vector<Vec3> offsets_;
};

extern template class ShakeTween<Vec3>;
extern template class ShakeTween<Quat>;

}  // namespace rg
