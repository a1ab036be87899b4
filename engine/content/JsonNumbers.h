#pragma once
// Narrowing JSON numbers without wrapping: a number that does not fit the type it is read into
// is reported by the caller as out of range, never truncated into another value.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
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

/// Return the whole number a saved value means when that is beyond doubt: a JSON integer, a
/// number with no fraction ("1052.0" read back by another tool), or a string of digits with an
/// optional minus ("1052"). Anything else (a fraction, text, a number past 64 bits) is nothing.
inline std::optional<long long> UnambiguousWholeNumber(const Json& j) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        return IntegerIn<long long>(j);
    }
    if (j.is_number_float()) {
        return WholeNumberIn<long long>(j.get<double>());
    }
    if (!j.is_string()) {
        return std::nullopt;
    }
    const std::string& text = j.get_ref<const std::string&>();
    const size_t digits = text.size() - (text.starts_with('-') ? 1 : 0);
    // Eighteen digits always fit in a long long.
    if (digits == 0 || digits > 18 ||
        text.find_first_not_of("0123456789", text.size() - digits) != std::string::npos) {
        return std::nullopt;
    }
    return std::stoll(text);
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
