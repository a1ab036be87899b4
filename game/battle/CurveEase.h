#pragma once
#include "engine/math/Curve.h"

namespace rg::game::Battle {

/// Ease `tween` by `curve` spread over its duration. A curve without keys (a Config made without
/// the start scene's values) leaves the default ease, so the motion still plays.
template <typename TweenLike>
void WithCurveEase(const TweenLike& tween, const Curve& curve) {
    if (!curve.empty()) {
        tween.SetEase(curve);
    }
}

}  // namespace rg::game::Battle
