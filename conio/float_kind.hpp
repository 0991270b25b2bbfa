// Helpers shared by the routines that handle VK_FLOAT and VK_DOUBLE values.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "conio/conio.hpp"

namespace conio {

// The value at `address`: a float widened for VK_FLOAT, else a double.
inline double read_floating(const void* address, std::int8_t kind) {
    if (kind == VK_FLOAT) {
        float value;
        std::memcpy(&value, address, sizeof value);
        return value;
    }
    double value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

// The conversion letter: the first of "eEfFgG" in the spec, or 'f'.
inline char conversion_letter(const char* spec) {
    const char* letter = std::strpbrk(spec, "eEfFgG");
    return letter != nullptr ? *letter : 'f';
}

namespace detail {

// The double rounded to the nearest float, ties to even, overflowing to
// infinity as IEEE arithmetic does (and never through an undefined cast).
inline float nearest_float(double value) {
    // FLT_MAX plus half of its last place: from here on the float is infinite.
    constexpr double OVERFLOW_THRESHOLD = 3.4028235677973366e38;
    if (std::isnan(value) || std::fabs(value) <= FLT_MAX) return static_cast<float>(value);
    const float magnitude = std::fabs(value) < OVERFLOW_THRESHOLD ? FLT_MAX : INFINITY;
    return value < 0 ? -magnitude : magnitude;
}

}  // namespace detail
}  // namespace conio
