// One parsed printf directive, shared by the formatter's parts.
#pragma once

namespace conio::detail {

enum : unsigned {
    FLAG_LEFT = 1,   // -
    FLAG_PLUS = 2,   // +
    FLAG_SPACE = 4,  // space
    FLAG_ALT = 8,    // #
    FLAG_ZERO = 16,  // 0
};

enum class length_modifier : unsigned char { none, hh, h, l, ll, big_l, other };

struct conversion_spec {
    unsigned flags;
    int width;      // 0 when not given
    int precision;  // -1 when not given
    length_modifier length;
    char letter;
};

struct format_sink;

// Writes a floating-point conversion (f F e E g G) of `value`.
void put_floating(format_sink& sink, const conversion_spec& spec, double value);

}  // namespace conio::detail
