// The formatter's side of conio.hpp: how conio::format packs its
// arguments into tagged values for one non-template core, and the parsed
// form of a format that conio::prepared_format keeps. Not an interface of
// its own: use conio::format, conio::print and conio::prepared_format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace conio::detail {

struct format_arg {
    enum class type : std::uint8_t { signed_integer, unsigned_integer, floating, string };
    type kind;
    std::uint8_t bytes;  // width of an integer argument, for %u and h/hh
    union {
        std::int64_t signed_value;
        std::uint64_t unsigned_value;
        double floating_value;
        const char* string_value;
    };
};

template <typename T>
format_arg make_format_arg(const T& value) {
    format_arg arg{};
    if constexpr (std::is_same_v<T, bool>) {
        arg.kind = format_arg::type::signed_integer;
        arg.bytes = sizeof(int);
        arg.signed_value = value ? 1 : 0;
    } else if constexpr (std::is_integral_v<T>) {
        arg.bytes = sizeof(T);
        if constexpr (std::is_signed_v<T>) {
            arg.kind = format_arg::type::signed_integer;
            arg.signed_value = value;
        } else {
            arg.kind = format_arg::type::unsigned_integer;
            arg.unsigned_value = value;
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        arg.kind = format_arg::type::floating;
        arg.floating_value = static_cast<double>(value);
    } else if constexpr (std::is_convertible_v<T, const char*>) {
        arg.kind = format_arg::type::string;
        arg.string_value = value;
    } else {
        static_assert(std::is_integral_v<T>, "conio::format takes numbers and C strings");
    }
    return arg;
}

std::size_t vformat(char* out, std::size_t size, const char* format, const format_arg* args,
                    std::size_t count);
void vprint(const char* format, const format_arg* args, std::size_t count);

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

// Writes a quick fixed conversion's field of a value at `to`, not past
// `limit`, and gives its end; nullptr, with nothing written, when it
// cannot (the general path then writes it).
using quick_fixed_writer = char* (*)(char* to, const char* limit, const conversion_spec& spec,
                                     double value);

// A piece of a parsed format: literal text, or a conversion (a quick
// fixed one: f or F without flags but '#', and with a small width and
// precision, with the writer for its precision chosen when it is parsed).
struct format_piece {
    enum class type : std::uint8_t { literal, conversion, quick_fixed };
    const char* text;    // the literal's characters
    std::size_t length;  // the literal's length
    type kind;
    conversion_spec spec;
    quick_fixed_writer writer;  // quick_fixed only
};

inline constexpr std::size_t PREPARED_PIECES = 8;

struct prepared_pieces {
    const char* text;
    bool usable;  // false: more pieces than fit, or a '*' (parsed on each call)
    std::size_t count;
    format_piece piece[PREPARED_PIECES];
};

void prepare_format(const char* format, prepared_pieces& prepared);
std::size_t vformat_prepared(char* out, std::size_t size, const prepared_pieces& prepared,
                             const format_arg* args, std::size_t count);

}  // namespace conio::detail
