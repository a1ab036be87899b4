/*
 * Draws a list of random offsets once, when a shake starts, then leads the value through them by
 * linear blending until it is back where it began. Begin stores the start value and fills the
 * list; Apply finds the two neighbouring offsets for the eased fraction and writes their blend
 * composed onto that start. Nothing accumulates between updates, so a write depends only on the
 * fraction, not on frame rate.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Rotation.h"

namespace rg {
namespace {

Vec3 RandomUnitVector(Random& random) {
    const float yaw = glm::radians(random.Range(0.0f, 360.0f));
    // Drawing height and yaw evenly spreads the directions evenly over the sphere, without
    // crowding at the poles.
    const float y = random.Range(-1.0f, 1.0f);
    const float r = std::sqrt(std::max(0.0f, 1 - y * y));
    return {r * std::cos(yaw), y, r * std::sin(yaw)};
}

// The next direction: straight back past the start, strayed by up to `randomness` degrees about
// a random axis at right angles to it.
Vec3 NextDirection(const Vec3& previous, float randomness, Random& random) {
    Vec3 axis = glm::cross(previous, RandomUnitVector(random));
    // The cross product vanishes when the random vector is nearly parallel to `previous`. Crossing
    // with X, or with Y when `previous` leans towards X, gives normalize a usable length.
    if (glm::length(axis) < 1e-4f) {
        axis = glm::cross(previous, std::abs(previous.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0));
    }
    const float angle = glm::radians(random.Range(-randomness, randomness));
    return glm::angleAxis(angle, glm::normalize(axis)) * -previous;
}

Vec3 Compose(const Vec3& start, const Vec3& offset) {
    return start + offset;
}
Quat Compose(const Quat& start, const Vec3& offset) {
    return start * QuatFromEuler(offset);
}

}  // namespace

std::vector<Vec3> MakeShakeOffsets(const ShakeSettings& settings, Random& random) {
    // With fading, vibrato 10 over 0.5 s gives 5 offsets scaled by 1, 0.8, 0.6, 0.4 and 0.2; the
    // closing zero makes 6 entries.
    const int count =
        std::max(2, static_cast<int>(std::lround(settings.vibrato * settings.duration)));
    const float randomness = std::clamp(settings.randomness, 0.0f, 180.0f);
    std::vector<Vec3> offsets;
    offsets.reserve(static_cast<size_t>(count) + 1);
    Vec3 direction = RandomUnitVector(random);
    for (int i = 0; i < count; ++i) {
        const float fade = settings.fadeOut ? float(count - i) / float(count) : 1.0f;
        Vec3 unit;
        if (settings.randomiseEveryAxis) {
            unit = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                    random.Range(-1.0f, 1.0f)};
        } else {
            if (i > 0) {
                direction = NextDirection(direction, randomness, random);
            }
            unit = direction;
        }
        offsets.push_back(unit * settings.strength * fade);
    }
    offsets.emplace_back(0, 0, 0);
    return offsets;
}

template <typename T>
ShakeTween<T>::ShakeTween(ShakeSettings settings, Random& random, Getter get, Setter set)
    : settings_(settings), random_(&random), get_(std::move(get)), set_(std::move(set)) {
    SetDuration(settings.duration);
}

template <typename T>
void ShakeTween<T>::Begin() {
    // Read once, so a value already displaced by another shake becomes this one's centre.
    start_ = get_();
    offsets_ = MakeShakeOffsets(settings_, *random_);
}

template <typename T>
void ShakeTween<T>::Apply(float eased) {
    // The path runs from the start through each offset and back; an overshooting ease is held at
    // the ends, as a shake has nothing to run past.
    const float p = std::clamp(eased, 0.0f, 1.0f);
    if (p >= 1) {
        set_(start_);
        return;
    }
    // With 6 entries, p = 0.25 gives along = 1.5: index 1 and f 0.5, halfway from offsets_[0] to
    // offsets_[1].
    const float along = p * static_cast<float>(offsets_.size());
    const auto index = static_cast<size_t>(along);
    const float f = along - static_cast<float>(index);
    const Vec3 from = index == 0 ? Vec3(0) : offsets_[index - 1];
    set_(Compose(start_, from + (offsets_[index] - from) * f));
}

template class ShakeTween<Vec3>;
template class ShakeTween<Quat>;

}  // namespace rg
