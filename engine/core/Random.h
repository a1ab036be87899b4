#pragma once
#include <cstdint>
#include <random>

namespace rg {

/// The engine's one random generator. Float ranges include both ends; int ranges exclude the
/// upper end unless the inclusive form is used.
class Random {
  public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }

    /// Restart the sequence from `seed`.
    void Seed(uint64_t seed) {
        seed_ = seed;
        gen_.seed(seed);
    }
    /// Return the seed the sequence started from.
    uint64_t seed() const { return seed_; }
    /// Return a float in [min, max].
    float Range(float min, float max);
    /// Return an int in [min, max); min when max <= min.
    int Range(int min, int max);
    /// Return an int in [min, max]; min when max < min.
    int RangeInclusive(int min, int max);
    /// Return a float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

  private:
    /// Return min + an unbiased draw in [0, span); span > 0.
    int Draw(int min, uint64_t span);

    uint64_t seed_ = 0;
    std::mt19937_64 gen_;
};

}  // namespace rg
