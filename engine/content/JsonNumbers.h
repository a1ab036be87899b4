#pragma once
// Narrowing JSON numbers without wrapping: a number that does not fit the type it is read into
// is reported by the caller as out of range, never truncated into another value.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "engine/content/JsonDocument.h"

namespace rg {

/// Return the whole number `j` holds when it is a JSON integer that fits in T, else nothing.
template <std::integral T>
std::optional<T> IntegerIn(const Json& j) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        return std::in_range<T>(v) ? std::optional<T>(static_cast<T>(v)) : std::nullopt;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        return std::in_range<T>(v) ? std::optional<T>(static_cast<T>(v)) : std::nullopt;
    }
    return std::nullopt;
}

/// Return `d` as a T when it is a finite whole number inside T's range, else nothing.
template <std::integral T>
std::optional<T> WholeNumberIn(double d) {
    if (!std::isfinite(d) || std::floor(d) != d) {
        return std::nullopt;
    }
    // Compare in double: every bound of a 32-bit type is exact there, and a 64-bit bound rounds
    // up to 2^63 or 2^64, which the strict comparison keeps out.
    if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
        d >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0) {
        return std::nullopt;
    }
    return static_cast<T>(d);
}

/// Return `d` as a float when it stays finite after narrowing, else nothing.
inline std::optional<float> FiniteFloat(double d) {
    if (!std::isfinite(d) ||
        std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(d);
}

}  // namespace rg
