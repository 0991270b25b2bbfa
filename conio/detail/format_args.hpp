// The formatter's side of conio.hpp: how conio::format packs its
// arguments into tagged values for one non-template core. Not an
// interface of its own: use conio::format and conio::print.
#pragma once

#include <cstddef>
#include <cstdint>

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

// One overload per type an argument becomes after C's default promotions
// (char, short, bool and their kin become int or unsigned, float becomes
// double), so that the packing needs no type traits; anything else, such
// as a std::string, matches none.
constexpr format_arg signed_arg(std::int64_t value, std::uint8_t bytes) {
    return {format_arg::type::signed_integer, bytes, {.signed_value = value}};
}
constexpr format_arg unsigned_arg(std::uint64_t value, std::uint8_t bytes) {
    return {format_arg::type::unsigned_integer, bytes, {.unsigned_value = value}};
}

constexpr format_arg make_format_arg(int value) {
    return signed_arg(value, static_cast<std::uint8_t>(sizeof value));
}
constexpr format_arg make_format_arg(long value) {
    return signed_arg(value, static_cast<std::uint8_t>(sizeof value));
}
constexpr format_arg make_format_arg(long long value) {
    return signed_arg(value, static_cast<std::uint8_t>(sizeof value));
}
constexpr format_arg make_format_arg(unsigned value) {
    return unsigned_arg(value, static_cast<std::uint8_t>(sizeof value));
}
constexpr format_arg make_format_arg(unsigned long value) {
    return unsigned_arg(value, static_cast<std::uint8_t>(sizeof value));
}
constexpr format_arg make_format_arg(unsigned long long value) {
    return unsigned_arg(value, static_cast<std::uint8_t>(sizeof value));
}

constexpr format_arg make_format_arg(double value) {
    return {format_arg::type::floating, 0, {.floating_value = value}};
}
constexpr format_arg make_format_arg(long double value) {
    return make_format_arg(static_cast<double>(value));
}
constexpr format_arg make_format_arg(const char* value) {
    return {format_arg::type::string, 0, {.string_value = value}};
}

std::size_t vformat(char* out, std::size_t size, const char* format, const format_arg* args,
                    std::size_t count);
void vprint(const char* format, const format_arg* args, std::size_t count);

}  // namespace conio::detail
