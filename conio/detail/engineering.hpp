// Engineering notation: a mantissa from 1 up to 1000 and a power of ten
// whose exponent is a multiple of three, as "12.345678 E3".
#pragma once

#include <cstddef>
#include <cstdint>

namespace conio::detail {

// The format text around the number: `before` is printed ahead of the
// engineering text and `after` behind it (both format text, "%%" for a
// percent sign); their lengths are given, they need not end in NUL.
struct surrounding_text {
    const char* before;
    std::size_t before_length;
    const char* after;
    std::size_t after_length;
};

// Writes the engineering text of `value` (kind VK_FLOAT or VK_DOUBLE) into
// `text`. Zero shows as 0 E0; infinities and NaN keep the text they have.
// Updates `length`; false when the text would not fit the buffers.
bool engineering_text(double value, std::int8_t kind, const surrounding_text& around, char* text,
                      std::size_t capacity, std::size_t& length);

}  // namespace conio::detail
