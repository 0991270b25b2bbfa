// A format's parsed form: the flags and numbers of a directive, and the
// pieces a format text is read into (literal text or a conversion). What
// the run-time walk and the compiled formats share; nothing here depends
// on the 128-bit arithmetic.
#pragma once

#include <cstddef>
#include <cstdint>

namespace conio::detail {

// The flags of a directive, as a bit set.
enum : unsigned {
    FLAG_LEFT = 1,   // -
    FLAG_PLUS = 2,   // +
    FLAG_SPACE = 4,  // space
    FLAG_ALT = 8,    // #
    FLAG_ZERO = 16,  // 0
};

enum class length_modifier : unsigned char { none, hh, h, l, ll, big_l, other };

// One parsed directive.
struct conversion_spec {
    unsigned flags;
    int width;      // 0 when not given
    int precision;  // -1 when not given
    length_modifier length;
    char letter;
};

inline constexpr int QUICK_WIDTH = 24;      // widths up to this are padded by the quick writers
inline constexpr int QUICK_PRECISION = 19;  // the quick product's own limit

// An f or F conversion without flags (but '#'), a width up to QUICK_WIDTH
// and a precision up to QUICK_PRECISION: written straight into the
// output by the quick fixed writers.
constexpr bool is_quick_fixed(const conversion_spec& spec) {
    return (spec.letter == 'f' || spec.letter == 'F') && (spec.flags & ~unsigned{FLAG_ALT}) == 0 &&
           spec.width <= QUICK_WIDTH && spec.precision <= QUICK_PRECISION;
}

// What a conversion, or a '*', takes of the arguments: %c an integer too.
enum class argument_kind : std::uint8_t { integer, floating, string };

constexpr argument_kind value_kind(char letter) {
    switch (letter) {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
        case 'c': return argument_kind::integer;
        case 's': return argument_kind::string;
        default: return argument_kind::floating;
    }
}

// A piece of a parsed format: literal text, or a conversion (a quick
// fixed one is marked as such).
struct format_piece {
    enum class type : std::uint8_t { literal, conversion, quick_fixed };
    const char* text;    // the literal's characters
    std::size_t length;  // the literal's length
    type kind;
    conversion_spec spec;
};

}  // namespace conio::detail
