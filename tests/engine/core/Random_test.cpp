/*
 * Pins down how the random generator behaves: equal seeds give equal sequences, ranges keep their
 * bounds, and an engine seeds its generator from its settings. The tests compare streams drawn
 * through one helper, known values for a fixed seed, and the set of integers that a long run of
 * draws produces. Each draw advances the generator, so the order of the calls matters as much as
 * the seed.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "support/EngineFixture.h"

namespace rg {
namespace {

// Alternates float and int draws, so one comparison covers both mappings and their shared state.
// The result holds 2n numbers, and a double stores both kinds exactly.
std::vector<double> Draw(Random& r, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(r.Range(0.0f, 1.0f));
        out.push_back(r.Range(-50, 50));
    }
    return out;
}

TEST(Random, SameSeedSameSequenceOtherSeedOther) {
    Random a(42), b(42), c(43);
    const auto first = Draw(a, 100);
    EXPECT_EQ(first, Draw(b, 100));
    EXPECT_NE(first, Draw(c, 100));
    a.Seed(42);
    EXPECT_EQ(Draw(a, 100), first) << "reseeding restarts the sequence";
    EXPECT_EQ(a.seed(), 42u);
}

TEST(Random, SequenceIsTheSameOnEveryPlatform) {
    // The generator is the standard 64-bit Mersenne Twister and the mappings are our own, so a
    // seed replays the same game with any standard library. These are the first draws of seed 1;
    // a change here breaks every recorded run.
    Random r(1);
    EXPECT_EQ(r.Range(0, 100), 28);
    EXPECT_EQ(r.Range(0, 100), 62);
    EXPECT_EQ(r.Range(0, 100), 30);
    EXPECT_FLOAT_EQ(r.Range(0.0f, 1.0f), 0.021024229f);
    EXPECT_FLOAT_EQ(r.Range(-5.0f, 5.0f), -1.4910189f);
    // A fresh generator, because the draws above have already moved r on from the start of its
    // sequence.
    Random dice(1);
    EXPECT_EQ(dice.RangeInclusive(1, 6), 3);
}

TEST(Random, IntRangesExcludeTheUpperEndUnlessInclusive) {
    Random r(5);
    const struct {
        int min, max;
        bool inclusive;
    } cases[] = {{0, 3, false},
                 {-2, 2, false},
                 {0, 3, true},
                 {7, 7, true},
                 {INT_MAX - 2, INT_MAX, true},
                 {INT_MIN, INT_MIN + 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.inclusive ? "]" : ")"));
        std::set<int> seen;
        // At most four values are possible in any case, so 400 draws are ample to hit each one,
        // and the fixed seed makes the outcome repeatable.
        for (int i = 0; i < 400; ++i) {
            seen.insert(c.inclusive ? r.RangeInclusive(c.min, c.max) : r.Range(c.min, c.max));
        }
        const int top = c.inclusive ? c.max : c.max - 1;
        EXPECT_EQ(*seen.begin(), c.min);
        EXPECT_EQ(*seen.rbegin(), top);
        // With the lowest and highest value already checked, the count shows there are no gaps:
        // -2..2 without its upper end has top 1 and so 4 values. The subtraction is done in long
        // long so that a wide range added to the table cannot overflow int.
        EXPECT_EQ(seen.size(), static_cast<size_t>(static_cast<long long>(top) - c.min + 1));
    }
    // Empty and reversed ranges give their lower end.
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(9, 2), 9);
    EXPECT_EQ(r.RangeInclusive(9, 2), 9);
}

TEST(Random, FloatRangesIncludeBothEnds) {
    Random r(9);
    for (int i = 0; i < 2000; ++i) {
        const float v = r.Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
    }
    // A range of zero width has one possible result, so it can be compared exactly.
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
    const float v = r.Value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
}

TEST(Random, TheEngineSeedsItsGeneratorFromItsSettings) {
    const auto draws = [](uint64_t seed) {
        // The engine lives for one call, so equal results must come from the seed setting and not
        // from state left by an earlier call.
        Engine engine({.seed = seed});
        return Draw(engine.random(), 20);
    };
    EXPECT_EQ(draws(77), draws(77));
    EXPECT_NE(draws(77), draws(78));
}

}  // namespace
}  // namespace rg
