// The format's parser: a format text read piece by piece (literal text,
// "%%", directives) into format_pieces, each directive into a
// conversion_spec. Usable when the program is compiled, for
// conio::compiled_format, and at run time by the formatter itself, so that
// a format is read by one parser either way.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

#include "conio/detail/compiler.hpp"
#include "conio/detail/format_args.hpp"
#include "conio/detail/format_pieces.hpp"

namespace conio::detail {

inline constexpr int NUMBER_LIMIT = INT_MAX / 2;  // widths and precisions saturate here

struct argument_list {
    const format_arg* args;
    std::size_t count;
    std::size_t next;

    constexpr const format_arg* take() { return next < count ? &args[next++] : nullptr; }
};

constexpr bool is_integer(const format_arg* arg) {
    return arg != nullptr && (arg->kind == format_arg::type::signed_integer ||
                              arg->kind == format_arg::type::unsigned_integer);
}

// The argument's value as C would see it after the default promotions.
constexpr std::int64_t as_signed(const format_arg& arg) {
    if (arg.kind == format_arg::type::signed_integer) return arg.signed_value;
    if (arg.bytes < sizeof(int)) return static_cast<std::int64_t>(arg.unsigned_value);
    switch (arg.bytes) {
        case 4: return static_cast<std::int32_t>(arg.unsigned_value);
        default: return static_cast<std::int64_t>(arg.unsigned_value);
    }
}

CONIO_ALWAYS_INLINE constexpr int read_number(const char*& cursor) {
    // Below NUMBER_LIMIT / 10 one more digit cannot overflow; past it the
    // number saturates.
    int value = 0;
    for (unsigned digit; (digit = static_cast<unsigned char>(*cursor) - unsigned{'0'}) <= 9;
         ++cursor) {
        value = value < NUMBER_LIMIT / 10 ? value * 10 + static_cast<int>(digit) : NUMBER_LIMIT;
    }
    return value;
}

// A '*' width or precision's number: the argument's value, saturated at
// NUMBER_LIMIT; 0 for an argument that is not an integer, or none.
constexpr int star_value(const format_arg* arg) {
    if (!is_integer(arg)) return 0;
    const std::int64_t value = as_signed(*arg);
    if (value > NUMBER_LIMIT) return NUMBER_LIMIT;
    if (value < -NUMBER_LIMIT) return -NUMBER_LIMIT;
    return static_cast<int>(value);
}

// A '*' width of `value`: a negative one means '-'.
constexpr void set_star_width(conversion_spec& spec, int value) {
    if (value < 0) {
        spec.flags |= FLAG_LEFT;
        value = -value;
    }
    spec.width = value;
}

// A '*' precision of `value`: a negative one counts as none.
constexpr int star_precision(int value) { return value < 0 ? -1 : value; }

// The steps of a directive, in the order they stand: flags, width,
// precision, length letters. Each moves `cursor` past what it read.

// The flag of each flag character, 0 for every other byte.
struct flag_table {
    std::uint8_t flag[256];
    constexpr flag_table() : flag{} {
        flag[static_cast<unsigned char>('-')] = FLAG_LEFT;
        flag[static_cast<unsigned char>('+')] = FLAG_PLUS;
        flag[static_cast<unsigned char>(' ')] = FLAG_SPACE;
        flag[static_cast<unsigned char>('#')] = FLAG_ALT;
        flag[static_cast<unsigned char>('0')] = FLAG_ZERO;
    }
};
inline constexpr flag_table FLAGS;

CONIO_ALWAYS_INLINE constexpr unsigned parse_flags(const char*& cursor) {
    unsigned flags = 0;
    for (unsigned flag; (flag = FLAGS.flag[static_cast<unsigned char>(*cursor)]) != 0; ++cursor) {
        flags |= flag;
    }
    return flags;
}

// Digits, or '*' for the next argument; a negative '*' width means '-'.
CONIO_ALWAYS_INLINE constexpr void parse_width(const char*& cursor, argument_list& arguments,
                                               conversion_spec& spec) {
    if (*cursor != '*') {
        spec.width = read_number(cursor);
        return;
    }
    ++cursor;
    set_star_width(spec, star_value(arguments.take()));
}

// '.' and digits, or '.*'; a negative '*' precision counts as none.
CONIO_ALWAYS_INLINE constexpr int parse_precision(const char*& cursor, argument_list& arguments) {
    if (*cursor != '.') return -1;
    ++cursor;
    if (*cursor != '*') return read_number(cursor);
    ++cursor;
    return star_precision(star_value(arguments.take()));
}

// A length letter, or the same letter twice (hh, ll).
constexpr length_modifier once_or_twice(const char*& cursor, length_modifier once,
                                        length_modifier twice) {
    const bool doubled = cursor[1] == cursor[0];
    cursor += doubled ? 2 : 1;
    return doubled ? twice : once;
}

CONIO_ALWAYS_INLINE constexpr length_modifier parse_length(const char*& cursor) {
    switch (*cursor) {
        case 'h': return once_or_twice(cursor, length_modifier::h, length_modifier::hh);
        case 'l': return once_or_twice(cursor, length_modifier::l, length_modifier::ll);
        case 'L': ++cursor; return length_modifier::big_l;
        case 'q': ++cursor; return length_modifier::ll;
        case 'j':
        case 'z':
        case 't': ++cursor; return length_modifier::other;
        default: return length_modifier::none;
    }
}

// Parses a directive behind its "%"; `cursor` ends on the conversion
// letter (or the NUL that cuts the directive short).
CONIO_ALWAYS_INLINE constexpr conversion_spec parse_directive(const char*& cursor,
                                                              argument_list& arguments) {
    conversion_spec spec{0, 0, -1, length_modifier::none, 0};
    spec.flags = parse_flags(cursor);
    parse_width(cursor, arguments, spec);
    spec.precision = parse_precision(cursor, arguments);
    spec.length = parse_length(cursor);
    spec.letter = *cursor;
    return spec;
}

// Which numbers of the directive behind `cursor` (behind its "%") are
// '*': each takes an argument, the width's first, before the value.
struct star_places {
    bool width;
    bool precision;
};

constexpr star_places directive_stars(const char* cursor) {
    parse_flags(cursor);
    star_places stars{*cursor == '*', false};
    if (stars.width) {
        ++cursor;
    } else {
        read_number(cursor);
    }
    if (*cursor == '.') stars.precision = cursor[1] == '*';
    return stars;
}

// The conversions the formatter knows, as a table of the byte values.
struct letter_table {
    bool known[256];
    constexpr letter_table() : known{} {
        for (const char* letter = "csdiuoxXfFeEgG"; *letter != '\0'; ++letter) {
            known[static_cast<unsigned char>(*letter)] = true;
        }
    }
};
inline constexpr letter_table KNOWN_LETTERS;

constexpr bool is_known_letter(char letter) {
    return KNOWN_LETTERS.known[static_cast<unsigned char>(letter)];
}

constexpr format_piece literal_piece(const char* text, std::size_t length) {
    return {text, length, format_piece::type::literal, {}};
}

// The piece that starts at `cursor` (not the NUL): a run of literal text,
// "%%", a conversion, or an unknown or cut-short directive (its own text).
// Moves `cursor` past it; a '*' takes its number from `arguments`.
CONIO_ALWAYS_INLINE constexpr format_piece next_piece(const char*& cursor,
                                                      argument_list& arguments) {
    if (*cursor != '%') {
        const char* start = cursor;
        while (*cursor != '\0' && *cursor != '%') ++cursor;
        return literal_piece(start, static_cast<std::size_t>(cursor - start));
    }
    const char* directive = cursor++;
    if (*cursor == '%') return literal_piece(cursor++, 1);
    const conversion_spec spec = parse_directive(cursor, arguments);
    if (!is_known_letter(spec.letter)) {
        if (*cursor != '\0') ++cursor;
        return literal_piece(directive, static_cast<std::size_t>(cursor - directive));
    }
    ++cursor;
    const auto kind =
        is_quick_fixed(spec) ? format_piece::type::quick_fixed : format_piece::type::conversion;
    return {nullptr, 0, kind, spec};
}

// The arguments a piece takes, in the order it takes them: a directive's
// '*'s (of a known letter or not), the width's first, then a known
// conversion's value.
struct piece_arguments {
    bool width_star;
    bool precision_star;
    bool value;

    constexpr std::size_t count() const {
        return (width_star ? 1U : 0U) + (precision_star ? 1U : 0U) + (value ? 1U : 0U);
    }
};

// The arguments of `piece`, which next_piece read from `start`.
constexpr piece_arguments arguments_of(const char* start, const format_piece& piece) {
    if (start[0] != '%' || start[1] == '%') return {false, false, false};  // literal text or "%%"
    const star_places stars = directive_stars(start + 1);
    return {stars.width, stars.precision, piece.kind != format_piece::type::literal};
}

// Calls `take` with the kind of each argument `format` takes, in order.
template <typename Take>
constexpr void for_each_argument(const char* format, Take take) {
    argument_list none{nullptr, 0, 0};
    for (const char* cursor = format; *cursor != '\0';) {
        const char* const start = cursor;
        const format_piece piece = next_piece(cursor, none);
        const piece_arguments takes = arguments_of(start, piece);
        if (takes.width_star) take(argument_kind::integer);
        if (takes.precision_star) take(argument_kind::integer);
        if (takes.value) take(value_kind(piece.spec.letter));
    }
}

}  // namespace conio::detail
