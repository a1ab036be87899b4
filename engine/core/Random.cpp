#include "engine/core/Random.h"

namespace rg {

// Written out rather than using the standard distributions, whose results differ between
// standard libraries: a seed must replay the same game everywhere.
float Random::Range(float min, float max) {
    const double u = static_cast<double>(gen_() >> 11) / static_cast<double>((1ull << 53) - 1);
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    return Draw(min, static_cast<uint64_t>(static_cast<int64_t>(max) - min));
}

int Random::RangeInclusive(int min, int max) {
    if (max < min) {
        return min;
    }
    // Spans are computed in 64 bits: max + 1 would overflow at INT_MAX.
    return Draw(min, static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1);
}

int Random::Draw(int min, uint64_t span) {
    // Rejection keeps the result unbiased.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do {
        r = gen_();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

}  // namespace rg
