#pragma once
// A curve maps a time to a value through a list of keys. Between two keys it is a cubic Hermite
// segment shaped by the keys' tangents; outside the keys' range it holds the first or last value.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

namespace rg {

/// One key of a curve. Tangents are slopes (value units per time unit); an absent tangent is
/// chosen so the curve passes smoothly through the key.
struct CurveKey {
    float time = 0;
    float value = 0;
    std::optional<float> in;
    std::optional<float> out;
    friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

/// A key curve: time to value.
class Curve {
  public:
    Curve() = default;
    /// Build from keys in strictly increasing time order; throws std::invalid_argument otherwise.
    explicit Curve(std::vector<CurveKey> keys);

    /// Read a curve from content: a key list [[t, v], [t, v, in, out], ...] or
    /// [{"time", "value", "in", "out"}, ...], or an object {"keys": [...]}. Throws
    /// std::runtime_error naming the bad key.
    static Curve FromJson(const nlohmann::json& json);
    /// Write the keys as a list of [t, v] or [t, v, in, out] arrays (FromJson reads it back).
    nlohmann::json ToJson() const;

    /// Return the value at `time`, holding the end values outside the keys' range; 0 with no
    /// keys.
    float Evaluate(float time) const;

    /// Return the time of the first key (0 with no keys).
    float beginTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    /// Return the time of the last key (0 with no keys).
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    /// Return the keys in time order.
    const std::vector<CurveKey>& keys() const { return keys_; }
    /// Return whether the curve has no keys.
    bool empty() const { return keys_.empty(); }

    friend bool operator==(const Curve&, const Curve&) = default;

  private:
    float OutSlope(size_t i) const;
    float InSlope(size_t i) const;
    float SmoothSlope(size_t i) const;

    std::vector<CurveKey> keys_;
};

}  // namespace rg
