// Numbers as text for the writers: every one goes through conio::format,
// so every format rounds alike.
#pragma once

#include <cstddef>

#include "conio/conio.hpp"

namespace plan {

// The longest fixed text a length can need: sizes are below 1e154 (155
// integer digits), with a sign, a point and up to 9 decimals.
inline constexpr std::size_t NUMBER_SIZE = 192;

struct number_text {
    char text[NUMBER_SIZE];
};

// value with the given decimals, fixed-point.
inline number_text fixed(double value, int decimals) {
    number_text out{};
    conio::format(out.text, sizeof out.text, "%.*f", decimals, value);
    return out;
}

// The width of the widest text a column of values up to bound (either
// sign) takes, or of its heading.
inline int column_width(double bound, int decimals, const char* heading) {
    char text[NUMBER_SIZE];
    const std::size_t number = conio::format(text, sizeof text, "%.*f", decimals, -bound);
    const std::size_t head = conio::format(text, sizeof text, "%s", heading);
    return static_cast<int>(number > head ? number : head);
}

}  // namespace plan
