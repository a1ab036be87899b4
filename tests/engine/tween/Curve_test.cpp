/*
 * Checks keyframe curves built from JSON: what they evaluate to, which spellings they accept and
 * how they refuse bad input. A curve is parsed from a short literal and then sampled at times
 * whose values can be worked out by hand. The error cases look for a fragment of the message, so
 * the wording around it may change.
 */
#include "engine/math/Curve.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace rg {
namespace {

using nlohmann::json;

TEST(Curve, EvaluatesKeysSegmentsAndClampsOutsideItsRange) {
    // A rise and a fall with flat tangents at the peak, and an explicit tangent at the start.
    const Curve c = Curve::FromJson(json::parse(R"([[0, 0, 0, 0], [1, 2, 0, 0], [3, 0]])"));
    struct Case {
        float t;
        float expected;
    };
    const Case cases[] = {
        {-5.0f, 0.0f},  // before the first key: its value
        {0.0f, 0.0f},  {1.0f, 2.0f},
        {3.0f, 0.0f},  {0.5f, 1.0f},  // flat-flat Hermite segment: the midpoint is the mean
        {10.0f, 0.0f},                // after the last key: its value
    };
    // The last key has no tangents, and the segment leading to it is sampled only at its ends, so
    // these cases don't pin down its shape.
    for (const Case& k : cases) {
        EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-5f) << "t=" << k.t;
    }
    EXPECT_FLOAT_EQ(c.beginTime(), 0.0f);
    EXPECT_FLOAT_EQ(c.endTime(), 3.0f);
}

TEST(Curve, KeysWithoutTangentsRunSmoothly) {
    // Two keys without tangents: a straight line.
    const Curve line = Curve::FromJson(json::parse(R"([[0, 1], [2, 5]])"));
    // The slope is (5 - 1) / 2 = 2, so the value at 0.5 is 1 + 2 x 0.5 = 2.
    EXPECT_NEAR(line.Evaluate(0.5f), 2.0f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(1.5f), 4.0f, 1e-5f);

    // Three keys: no kink at the middle key, the slopes on either side of it agree.
    const Curve c = Curve::FromJson(json::parse(R"([[0, 0], [1, 1], [2, 0.5]])"));
    const float h = 1e-3f;
    // One-sided differences over a small step stand in for the slopes, hence the loose tolerance.
    // Straight segments would give 1 on the left and -0.5 on the right and fail.
    const float left = (c.Evaluate(1.0f) - c.Evaluate(1.0f - h)) / h;
    const float right = (c.Evaluate(1.0f + h) - c.Evaluate(1.0f)) / h;
    EXPECT_NEAR(left, right, 0.02f);
    EXPECT_NEAR(left, 0.25f, 0.02f);  // centred slope (0.5 - 0) / 2
}

TEST(Curve, ReadsArrayObjectAndWrappedFormsAlike) {
    const Curve fromArrays = Curve::FromJson(json::parse(R"([[0, 0, 0, 1], [1, 1, 1, 0]])"));
    const Curve fromObjects = Curve::FromJson(json::parse(
        R"([{"time": 0, "value": 0, "in": 0, "out": 1}, {"time": 1, "value": 1, "in": 1, "out": 0}])"));
    const Curve wrapped = Curve::FromJson(json::parse(R"({"keys": [[0, 0, 0, 1], [1, 1, 1, 0]]})"));
    EXPECT_EQ(fromArrays, fromObjects);
    EXPECT_EQ(fromArrays, wrapped);
    // Writing a curve out and reading it back must lose nothing, tangents included.
    EXPECT_EQ(Curve::FromJson(fromArrays.ToJson()), fromArrays);
    EXPECT_NEAR(fromObjects.Evaluate(0.25f), fromArrays.Evaluate(0.25f), 1e-6f);
}

TEST(Curve, EmptyAndSingleKeyCurvesHoldAValue) {
    const Curve empty = Curve::FromJson(json::array());
    EXPECT_TRUE(empty.empty());
    EXPECT_FLOAT_EQ(empty.Evaluate(0.5f), 0.0f);
    const Curve one = Curve::FromJson(json::parse(R"([[2, 7]])"));
    // With a single key, both sides are outside the range and take that key's value.
    EXPECT_FLOAT_EQ(one.Evaluate(-1.0f), 7.0f);
    EXPECT_FLOAT_EQ(one.Evaluate(9.0f), 7.0f);
}

TEST(Curve, RejectsBrokenContentNamingTheKey) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Keys are counted from 0, and an order error names the later key of the pair. Tangents come
    // as a pair or not at all, so three numbers are refused. Equal times are refused too: times
    // must strictly increase.
    const Case cases[] = {
        {R"(5)", "list of keys"},
        {R"({"points": []})", "\"keys\""},
        {R"([[0, 0], "x"])", "curve key 1"},
        {R"([[0, 0], [1]])", "curve key 1"},
        {R"([[0, 0], [1, 2, 3]])", "curve key 1"},
        {R"([[0, "a"]])", "value must be a number"},
        {R"([[0, 0], [1, 1, "s", 0]])", "in tangent"},
        {R"([{"time": 0}])", "\"value\""},
        {R"([{"time": 0, "value": 1, "slope": 2}])", "unknown field \"slope\""},
        {R"([[0, 0], [2, 1], [1, 0]])", "curve key 2: time"},
        {R"([[0, 0], [0, 1]])", "curve key 1: time"},
    };
    for (const Case& c : cases) {
        try {
            Curve::FromJson(json::parse(c.text));
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::runtime_error& e) {
            // Only runtime_error is caught here; another exception type would leave the loop and
            // fail the test.
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << c.text << " -> " << e.what();
        }
    }
}

}  // namespace
}  // namespace rg
