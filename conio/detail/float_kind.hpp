// What the routines that handle VK_FLOAT and VK_DOUBLE values share: the
// value at an address, the spec's conversion letter, the format that
// shows a value with a given number of decimals, and the nearest float.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "conio/conio.hpp"

namespace conio::detail {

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
    for (; *spec != '\0'; ++spec) {
        switch (*spec) {
            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'g':
            case 'G': return *spec;
            default: break;
        }
    }
    return 'f';
}

// The double rounded to the nearest float, ties to even, overflowing to
// infinity as IEEE arithmetic does (and never through an undefined cast).
inline float nearest_float(double value) {
    // FLT_MAX plus half of its last place: from here on the float is infinite.
    constexpr double OVERFLOW_THRESHOLD = 3.4028235677973366e38;
    if (std::isnan(value) || std::fabs(value) <= FLT_MAX) return static_cast<float>(value);
    const float magnitude = std::fabs(value) < OVERFLOW_THRESHOLD ? FLT_MAX : INFINITY;
    return value < 0 ? -magnitude : magnitude;
}

// Where the (first) digit of the decimals stands in a decimals format.
inline constexpr std::size_t DECIMALS_DIGIT_AT = 2;

// The longest decimals format: "%.", two digits, "l" for a double, the letter.
constexpr std::size_t longest_decimals_format(bool double_kind) { return double_kind ? 6 : 5; }

// Writes the format "%.<decimals>l<letter>" (without the "l" when not
// `double_kind`), which shows a floating value with `decimals` (0 to 99)
// decimals, at `out` without a NUL; gives its length.
inline std::size_t put_decimals_format(char* out, int decimals, bool double_kind, char letter) {
    std::size_t at = 0;
    out[at++] = '%';
    out[at++] = '.';
    if (decimals >= 10) out[at++] = static_cast<char>('0' + decimals / 10);
    out[at++] = static_cast<char>('0' + decimals % 10);
    if (double_kind) out[at++] = 'l';
    out[at++] = letter;
    return at;
}

}  // namespace conio::detail
