/*
 * Turns a tween's progress into an eased fraction, from a named formula or a curve. Only the
 * ease-in shapes are written out; Out and InOut derive the others by mirroring them, so a change
 * to one In function changes its whole family.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rg {
namespace {

// The overshoot of the back eases (about 10 % past the end).
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kPi = std::numbers::pi_v<float>;

// With InQuad, 0.25 gives 0.125 and 0.75 gives 0.875; the halves meet at 0.5 because each shape
// reaches 1 at 1.
float InOut(float p, float (*in)(float)) {
    return p < 0.5f ? in(2 * p) / 2 : 1 - in(2 - 2 * p) / 2;
}

float InQuad(float p) {
    return p * p;
}
float InCubic(float p) {
    return p * p * p;
}
float InSine(float p) {
    return 1 - std::cos(p * kPi / 2);
}
float InBack(float p) {
    return p * p * ((kBack + 1) * p - kBack);
}
float InBackForInOut(float p) {
    return p * p * ((kBackInOut + 1) * p - kBackInOut);
}
float Out(float p, float (*in)(float)) {
    return 1 - in(1 - p);
}

}  // namespace

float Evaluate(Ease ease, float p) {
    // Written as a negation so that NaN also gives 0.
    if (!(p > 0)) {
        return 0;
    }
    if (p >= 1) {
        return 1;
    }
    switch (ease) {
        case Ease::Linear:
            return p;
        case Ease::InQuad:
            return InQuad(p);
        case Ease::OutQuad:
            return Out(p, InQuad);
        case Ease::InOutQuad:
            return InOut(p, InQuad);
        case Ease::InCubic:
            return InCubic(p);
        case Ease::OutCubic:
            return Out(p, InCubic);
        case Ease::InOutCubic:
            return InOut(p, InCubic);
        case Ease::InSine:
            return InSine(p);
        case Ease::OutSine:
            return Out(p, InSine);
        case Ease::InOutSine:
            return InOut(p, InSine);
        case Ease::InBack:
            return InBack(p);
        case Ease::OutBack:
            return Out(p, InBack);
        case Ease::InOutBack:
            return InOut(p, InBackForInOut);
    }
    return p;
}

float EaseFunction::operator()(float p) const {
    if (!curve_) {
        return Evaluate(ease_, p);
    }
    if (curve_->empty()) {
        return std::clamp(p, 0.0f, 1.0f);
    }
    const float begin = curve_->beginTime();
    const float span = curve_->endTime() - begin;
    // For keys from time 2 to 6, p = 0.25 samples the curve at 3.
    return curve_->Evaluate(begin + std::clamp(p, 0.0f, 1.0f) * span);
}

}  // namespace rg
