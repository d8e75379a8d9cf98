#pragma once

// One checked way to turn numbers read from outside (JSON files, scripts, stored values) into the
// types the program works with. A plain static_cast of an out-of-range double is undefined
// behaviour; these either refuse (std::nullopt) or clamp, and never invoke it.

#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace engine {

// The integer the double names, when it is finite and fits T; fractions are dropped toward zero.
template <std::integral T>
std::optional<T> ToInteger(double v) {
    if (!std::isfinite(v)) {
        return std::nullopt;
    }
    const double t = std::trunc(v);
    // Both bounds are powers of two (or zero), so they are exact as doubles; the upper one is
    // exclusive because max() itself may round up when converted.
    constexpr auto lo = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double hiExclusive = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (t < lo || t >= hiExclusive) {
        return std::nullopt;
    }
    return static_cast<T>(t);
}

// The double clamped into [lo, hi] and converted; NaN gives `lo`.
template <std::integral T>
T ClampToInteger(double v, T lo = std::numeric_limits<T>::min(),
                 T hi = std::numeric_limits<T>::max()) {
    if (std::isnan(v) || v <= static_cast<double>(lo)) {
        return lo;
    }
    if (v >= static_cast<double>(hi)) {
        return hi;
    }
    return static_cast<T>(std::trunc(v));
}

// An integer of one type in another, when it fits.
template <std::integral T, std::integral U>
std::optional<T> NarrowInteger(U v) {
    if (!std::in_range<T>(v)) {
        return std::nullopt;
    }
    return static_cast<T>(v);
}

// A finite double that fits a float.
inline std::optional<float> ToFloat(double v) {
    if (!std::isfinite(v) ||
        std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(v);
}

// A decimal number written as text (a configured "UNIT=0.5", a table's cell): the whole text
// must be the number, in the C locale's form, and it must be finite. fast_float reads it, the
// same on every platform: not every C++ library the game is built with has the floating-point
// std::from_chars.
template <std::floating_point T>
std::optional<T> DecimalNumber(std::string_view text) {
    T v{};
    const char* last = text.data() + text.size();
    const auto [end, ec] = fast_float::from_chars(text.data(), last, v);
    if (ec != std::errc() || end != last || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

inline std::optional<double> TextNumber(std::string_view text) {
    return DecimalNumber<double>(text);
}

// A JSON number as T: integers must fit, floating values are truncated toward zero like
// ToInteger. Anything that is not a number, or does not fit, is refused.
template <std::integral T>
std::optional<T> JsonInteger(const nlohmann::json& j) {
    if (j.is_number_unsigned()) {
        return NarrowInteger<T>(j.get<std::uint64_t>());
    }
    if (j.is_number_integer()) {
        return NarrowInteger<T>(j.get<std::int64_t>());
    }
    if (j.is_number_float()) {
        return ToInteger<T>(j.get<double>());
    }
    return std::nullopt;
}

inline std::optional<float> JsonFloat(const nlohmann::json& j) {
    if (!j.is_number()) {
        return std::nullopt;
    }
    return ToFloat(j.get<double>());
}

// Saturating sums for counters a player can push (coins, stars): they stop at the type's ends
// instead of wrapping.
template <std::integral T>
T SaturatingAdd(T a, T b) {
    T out{};
    if (__builtin_add_overflow(a, b, &out)) {
        return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    }
    return out;
}

template <std::integral T>
T SaturatingSub(T a, T b) {
    T out{};
    if (__builtin_sub_overflow(a, b, &out)) {
        return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    }
    return out;
}

}  // namespace engine
