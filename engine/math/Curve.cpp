/*
 * Reads curves from JSON, writes them back and evaluates them as cubic Hermite segments. FromJson
 * turns each list entry into a key, then hands the keys to the constructor, whose order check
 * gives the binary search in Evaluate and the slope divisions the strictly rising times they need.
 * Absent tangents stay absent in the stored keys; their slopes are worked out from the
 * neighbouring keys each time the curve is evaluated or written.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace rg {
namespace {

std::string KeyLabel(size_t index) {
    return "curve key " + std::to_string(index);
}

float ReadNumber(const nlohmann::json& j, size_t index, const char* what) {
    if (!j.is_number()) {
        throw std::runtime_error(KeyLabel(index) + ": " + what + " must be a number, got " +
                                 j.dump());
    }
    const double v = j.get<double>();
    // Checked as a double before narrowing: 1e39 is finite here but beyond the float range.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        throw std::runtime_error(KeyLabel(index) + ": " + what + " must be finite, got " +
                                 j.dump());
    }
    return static_cast<float>(v);
}

CurveKey ReadArrayKey(const nlohmann::json& j, size_t index) {
    if (j.size() != 2 && j.size() != 4) {
        throw std::runtime_error(KeyLabel(index) +
                                 ": expected [time, value] or [time, value, in, out], got " +
                                 j.dump());
    }
    CurveKey key{ReadNumber(j[0], index, "time"), ReadNumber(j[1], index, "value"), {}, {}};
    if (j.size() == 4) {
        key.in = ReadNumber(j[2], index, "in tangent");
        key.out = ReadNumber(j[3], index, "out tangent");
    }
    return key;
}

CurveKey ReadObjectKey(const nlohmann::json& j, size_t index) {
    // Rejecting unknown names keeps a misspelt tangent from silently becoming a smooth one.
    for (const auto& [name, _] : j.items()) {
        if (name != "time" && name != "value" && name != "in" && name != "out") {
            throw std::runtime_error(KeyLabel(index) + ": unknown field \"" + name + "\"");
        }
    }
    if (!j.contains("time") || !j.contains("value")) {
        throw std::runtime_error(KeyLabel(index) + ": needs both \"time\" and \"value\"");
    }
    CurveKey key{
        ReadNumber(j["time"], index, "time"), ReadNumber(j["value"], index, "value"), {}, {}};
    // Each tangent may be given alone here, while the array form takes both or neither.
    if (j.contains("in")) {
        key.in = ReadNumber(j["in"], index, "in tangent");
    }
    if (j.contains("out")) {
        key.out = ReadNumber(j["out"], index, "out tangent");
    }
    return key;
}

void CheckOrder(const std::vector<CurveKey>& keys) {
    for (size_t i = 1; i < keys.size(); ++i) {
        // Negated so that a NaN time fails as well. Equal times fail too, since a zero span would
        // divide by zero; times that differ only as doubles can become equal once narrowed to
        // float.
        if (!(keys[i].time > keys[i - 1].time)) {
            throw std::invalid_argument(KeyLabel(i) + ": time " + std::to_string(keys[i].time) +
                                        " is not after the previous key's time " +
                                        std::to_string(keys[i - 1].time));
        }
    }
}

}  // namespace

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    CheckOrder(keys_);
}

Curve Curve::FromJson(const nlohmann::json& json) {
    const nlohmann::json* list = &json;
    if (json.is_object()) {
        if (!json.contains("keys")) {
            throw std::runtime_error("curve: an object curve needs a \"keys\" list");
        }
        list = &json["keys"];
    }
    if (!list->is_array()) {
        throw std::runtime_error("curve: expected a list of keys, got " + list->dump());
    }
    std::vector<CurveKey> keys;
    keys.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& k = (*list)[i];
        if (k.is_array()) {
            keys.push_back(ReadArrayKey(k, i));
        } else if (k.is_object()) {
            keys.push_back(ReadObjectKey(k, i));
        } else {
            throw std::runtime_error(KeyLabel(i) + ": expected an array or an object, got " +
                                     k.dump());
        }
    }
    // invalid_argument is not a runtime_error, so it is rethrown as the type FromJson promises.
    try {
        return Curve(std::move(keys));
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(e.what());
    }
}

nlohmann::json Curve::ToJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (size_t i = 0; i < keys_.size(); ++i) {
        const CurveKey& k = keys_[i];
        // The array form has no place for a single tangent, so the absent one is written as its
        // computed slope. Keys (0, 0) and (1, 2) with only out = 0 on the first give [0, 0, 2, 0]
        // for it; read back, the shape holds but both tangents are now explicit.
        if (k.in || k.out) {
            out.push_back({k.time, k.value, InSlope(i), OutSlope(i)});
        } else {
            out.push_back({k.time, k.value});
        }
    }
    return out;
}

// A key without a tangent takes the slope through its neighbours (the centred difference), so the
// curve runs smoothly through it. An end key has one neighbour and takes the slope towards it: a
// two-key curve without tangents is a straight line, which is what a hand-written ramp means.
float Curve::SmoothSlope(size_t i) const {
    const size_t n = keys_.size();
    if (n < 2) {
        return 0;
    }
    // Clamping at the ends makes the difference one-sided. Keys (0, 0), (1, 3), (4, 8) get slopes
    // 3, 8 / 4 = 2 and 5 / 3.
    const size_t lo = i == 0 ? 0 : i - 1;
    const size_t hi = i + 1 >= n ? n - 1 : i + 1;
    return (keys_[hi].value - keys_[lo].value) / (keys_[hi].time - keys_[lo].time);
}

float Curve::OutSlope(size_t i) const {
    // Tests presence, not value, so an explicit tangent of 0 stays flat.
    return keys_[i].out ? *keys_[i].out : SmoothSlope(i);
}

float Curve::InSlope(size_t i) const {
    return keys_[i].in ? *keys_[i].in : SmoothSlope(i);
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0;
    }
    if (!(time > keys_.front().time)) {  // also catches NaN
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // The end checks above leave a time strictly inside the range, so the first later key has a
    // predecessor and both indices are valid.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const CurveKey& k) { return t < k.time; });
    const size_t i1 = static_cast<size_t>(next - keys_.begin());
    const size_t i0 = i1 - 1;
    const CurveKey& a = keys_[i0];
    const CurveKey& b = keys_[i1];
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are per time unit but s runs from 0 to 1, hence the factor span. For keys (0, 0)
    // and (2, 4) without tangents, time 1 gives s = 0.5 and 0 + 0.5 + 2 - 0.5 = 2, on the straight
    // line.
    return h00 * a.value + h10 * span * OutSlope(i0) + h01 * b.value + h11 * span * InSlope(i1);
}

}  // namespace rg
