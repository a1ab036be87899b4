/*
 * Turns keyframes into a pose. AnimationTrack::Apply samples each channel that has keys through
 * SampleKeys, which finds the surrounding keys with Span and blends them. ClipTime separately maps
 * running time into the clip, and its result is what Apply expects as seconds.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace rg {
namespace {

// Return the index of the key that starts the span holding `seconds` and how far into the span
// `seconds` lies (0..1). Times outside the keys clamp to the end keys.
template <typename V>
std::pair<size_t, float> Span(const std::vector<Keyframe<V>>& keys, double seconds) {
    // Needs at least one key, as front() of an empty vector is undefined.
    if (seconds <= keys.front().time || keys.size() == 1) {
        return {0, 0.0f};
    }
    if (seconds >= keys.back().time) {
        return {keys.size() - 1, 0.0f};
    }
    // Finds the first key later than the time; the returns above ensure that it exists and is not
    // the first. With keys at 0, 1 and 3, time 1.5 gives index 1 and fraction 0.25.
    auto after = std::upper_bound(keys.begin(), keys.end(), seconds,
                                  [](double t, const Keyframe<V>& k) { return t < k.time; });
    size_t i = static_cast<size_t>(after - keys.begin()) - 1;
    double width = keys[i + 1].time - keys[i].time;
    float f = width > 0 ? static_cast<float>((seconds - keys[i].time) / width) : 1.0f;
    return {i, f};
}

}  // namespace

Vec3 SampleKeys(const std::vector<Keyframe<Vec3>>& keys, double seconds) {
    auto [i, f] = Span(keys, seconds);
    // Also covers the last key, where reading i + 1 would run past the end.
    if (f == 0.0f) {
        return keys[i].value;
    }
    return glm::mix(keys[i].value, keys[i + 1].value, f);
}

Quat SampleKeys(const std::vector<Keyframe<Quat>>& keys, double seconds) {
    auto [i, f] = Span(keys, seconds);
    if (f == 0.0f) {
        return keys[i].value;
    }
    Quat a = keys[i].value;
    Quat b = keys[i + 1].value;
    // A quaternion and its negative are the same rotation.
    if (glm::dot(a, b) < 0) {
        b = -b;  // the shorter arc
    }
    return glm::normalize(glm::slerp(a, b, f));
}

void AnimationTrack::Apply(Transform& target, double seconds) const {
    if (!position.empty()) {
        target.SetLocalPosition(SampleKeys(position, seconds));
    }
    if (!rotation.empty()) {
        target.SetLocalRotation(SampleKeys(rotation, seconds));
    }
    if (!scale.empty()) {
        target.SetLocalScale(SampleKeys(scale, seconds));
    }
}

double AnimationClip::ClipTime(double seconds) const {
    // Keeps fmod from dividing by zero.
    if (length <= 0) {
        return 0;
    }
    if (loop) {
        double t = std::fmod(seconds, length);
        // fmod keeps the sign: with length 2, -0.5 becomes 1.5.
        return t < 0 ? t + length : t;
    }
    return std::clamp(seconds, 0.0, length);
}

}  // namespace rg
