// The usual fixed conversion ("%6.3lf" with no flags) in one pass: the
// shown units from one product, the field's length from the digit count,
// and the text written straight into the output buffer.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "conio/conversion.hpp"
#include "conio/decimal.hpp"
#include "conio/digits.hpp"

namespace conio::detail {

inline constexpr int QUICK_WIDTH = 24;      // widths up to this are padded here
inline constexpr int QUICK_PRECISION = 19;  // fixed_units_quick's own limit

// An f or F conversion without flags (but '#'), a width up to QUICK_WIDTH
// and a precision up to QUICK_PRECISION.
inline bool is_quick_fixed(const conversion_spec& spec) {
    return (spec.letter == 'f' || spec.letter == 'F') && (spec.flags & ~unsigned{FLAG_ALT}) == 0 &&
           spec.width <= QUICK_WIDTH && spec.precision <= QUICK_PRECISION;
}

// Writes the field of a quick fixed conversion with `Precision` decimals
// (is_quick_fixed) of `value` at `to` and gives its end; nullptr, with
// nothing written, when the one-product path cannot decide the value or
// the field would pass `limit`. One instance per precision: with the
// precision a constant, the digit loops unroll and the divisions by its
// power of ten become multiplications.
template <int Precision>
char* write_quick_fixed_with(char* to, const char* limit, const conversion_spec& spec,
                             double value) {
    std::uint64_t units = 0;
    if (value != 0 && !fixed_units_quick(std::fabs(value), Precision, units)) return nullptr;

    constexpr std::uint64_t SCALE = POWER_OF_TEN[Precision];
    const std::uint64_t whole = units / SCALE;
    const std::uint64_t fraction = units % SCALE;
    // A zero of either sign shows no minus; any other negative value does.
    const std::size_t sign = value < 0 ? 1 : 0;
    const bool point = Precision > 0 || (spec.flags & FLAG_ALT) != 0;
    const int whole_digits = digit_count(whole);
    const std::size_t length =
        sign + static_cast<std::size_t>(whole_digits) + (point ? 1 : 0) + Precision;
    const auto width = static_cast<std::size_t>(spec.width);
    const std::size_t field = width > length ? width : length;
    if (static_cast<std::size_t>(limit - to) < field) return nullptr;

    // The padding, eight spaces at a time while the field holds them (the
    // text then overwrites any excess), else one at a time.
    const std::size_t pad = field - length;
    constexpr char EIGHT_SPACES[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (std::size_t filled = 0; filled < pad;) {
        if (field - filled >= 8) {
            std::memcpy(to + filled, EIGHT_SPACES, sizeof EIGHT_SPACES);
            filled += 8;
        } else {
            to[filled++] = ' ';
        }
    }
    // The sign's place is the first after the padding; without a sign the
    // first digit lands on it.
    to[pad] = '-';
    char* const end = to + field;
    put_fixed_parts(end, whole, whole_digits, fraction, Precision, point);
    return end;
}

using quick_fixed_writer = char* (*)(char*, const char*, const conversion_spec&, double);

template <int... Precisions>
constexpr auto quick_fixed_writers(std::integer_sequence<int, Precisions...>) {
    return std::array<quick_fixed_writer, sizeof...(Precisions)>{
        &write_quick_fixed_with<Precisions>...};
}

inline constexpr auto QUICK_FIXED_WRITERS =
    quick_fixed_writers(std::make_integer_sequence<int, QUICK_PRECISION + 1>{});

// Writes a quick fixed conversion (is_quick_fixed) of `value` at `to`; see
// write_quick_fixed_with.
inline char* write_quick_fixed(char* to, const char* limit, const conversion_spec& spec,
                               double value) {
    return QUICK_FIXED_WRITERS[spec.precision < 0 ? 6 : spec.precision](to, limit, spec, value);
}

}  // namespace conio::detail
