// The text of the floating-point conversions under the rounding rule:
// fixed (f F), exponent (e E) and general (g G), and the usual fixed
// conversion ("%6.3lf" with no flags) written in one pass straight into an
// output buffer.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "conio/detail/compiler.hpp"
#include "conio/detail/digits.hpp"
#include "conio/detail/double_bits.hpp"
#include "conio/detail/format_pieces.hpp"
#include "conio/detail/powers_of_ten.hpp"
#include "conio/detail/rounding.hpp"

namespace conio::detail {
inline namespace CONIO_WIDE {

// Writes a quick fixed conversion's field of a value at `to`, not past
// `limit`, and gives its end; nullptr, with nothing written, when it
// cannot (the general path then writes it).
using quick_fixed_writer = char* (*)(char* to, const char* limit, const conversion_spec& spec,
                                     double value);

// ---- Fixed text from a count of units ----

// The longest fixed text that put_fixed_text writes with `precision`
// decimals: 20 integer digits, the point and the decimals.
constexpr std::size_t fixed_text_size(std::int64_t precision) {
    return 20 + 1 + static_cast<std::size_t>(precision);
}

// Writes `whole` (its `whole_digits` digits), the point if `point`, and
// `fraction` as `precision` decimals, ending at `end`. `fraction` is below
// 10^precision.
inline void put_fixed_parts(char* end, std::uint64_t whole, int whole_digits,
                            std::uint64_t fraction, std::int64_t precision, bool point) {
    if (precision > 0) {
        end = precision <= 9
                  ? put_exact_digits(end, static_cast<std::uint32_t>(fraction), precision)
                  : put_exact_digits(end, fraction, precision);
    }
    if (point) *--end = '.';
    if (whole <= UINT32_MAX) {
        put_counted_digits(end, static_cast<std::uint32_t>(whole), whole_digits);
    } else {
        put_counted_digits(end, whole, whole_digits);
    }
}

// The fixed text of `units` x 10^-precision (units below 2^63), ending at
// `end`: the integer digits (at least one), the point if `point`, and
// `precision` decimals. Gives where the text starts.
inline char* put_fixed_text(char* end, std::uint64_t units, std::int64_t precision, bool point) {
    std::uint64_t whole = units;
    std::uint64_t fraction = 0;
    if (precision >= 20) {
        whole = 0;
        fraction = units;  // below 2^63 < 10^precision
    } else if (precision > 0) {
        whole = divide_by_power_of_ten(units, static_cast<int>(precision));
        fraction = units - whole * POWER_OF_TEN[precision];
    }
    const int whole_digits = digit_count(whole);
    put_fixed_parts(end, whole, whole_digits, fraction, precision, point);
    return end - (whole_digits + (point ? 1 : 0) + precision);
}

// ---- The quick fixed conversion ----

// Blanks in all of to[0, count), 1 <= count <= 24, by overlapping stores of
// fixed sizes rather than a loop or a call.
inline void fill_blanks(char* to, std::size_t count) {
    constexpr char BLANKS[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    if (count >= 8) {
        std::memcpy(to, BLANKS, 8);
        std::memcpy(to + (count - 8) / 2, BLANKS, 8);
        std::memcpy(to + count - 8, BLANKS, 8);
    } else if (count >= 4) {
        std::memcpy(to, BLANKS, 4);
        std::memcpy(to + count - 4, BLANKS, 4);
    } else {
        to[0] = ' ';
        to[count / 2] = ' ';
        to[count - 1] = ' ';
    }
}

// The field of `length` characters of text right-aligned in `field`
// (at least `length`) at `to`; gives its end.
CONIO_ALWAYS_INLINE char* put_quick_field(char* to, std::size_t field, std::size_t length,
                                          std::uint64_t whole, int whole_digits,
                                          std::uint64_t fraction, int precision, bool point) {
    // The padding: the whole field is filled with blanks by a few
    // overlapping stores, and the text then overwrites all but the padding.
    const std::size_t pad = field - length;
    if (pad != 0) fill_blanks(to, field);
    // The sign's place is the first after the padding; without a sign the
    // first digit lands on it.
    to[pad] = '-';
    char* const end = to + field;
    put_fixed_parts(end, whole, whole_digits, fraction, precision, point);
    return end;
}

// Below this magnitude a value's fixed text, sign and all, is at most
// `width` characters long with `precision` decimals and the point (when
// `point`): then its field is the width alone. With d = width - 1 - point
// - precision places left for its integer digits (the 1 is the sign's), a
// value below 0.9 x 10^d has at most d of them and, rounded up by at most
// half a unit of its last decimal, never reaches 10^d. 0 (no value) when d
// is below 1.
constexpr double short_field_bound(int width, int precision, bool point) {
    const int digits = width - 1 - (point ? 1 : 0) - precision;
    double bound = digits >= 1 ? 9.0 : 0.0;
    for (int i = 1; i < digits; ++i) bound *= 10;
    return bound;
}

template <int Precision>
struct short_field_bounds {
    double bound[2][QUICK_WIDTH + 1];  // [point][width]
    constexpr short_field_bounds() : bound{} {
        for (int width = 0; width <= QUICK_WIDTH; ++width) {
            bound[0][width] = short_field_bound(width, Precision, false);
            bound[1][width] = short_field_bound(width, Precision, true);
        }
    }
};

template <int Precision>
inline constexpr short_field_bounds<Precision> SHORT_FIELD_BOUNDS;

// Writes the field of a quick fixed conversion with `Precision` decimals
// of a value whose 16 significant digits all stand in front of its last
// decimal (fixed_units gives them followed by zeros): `value`, from
// round_to_16_digits_quick, is below 2^52 and so has at most 16 integer
// digits. nullptr, with nothing written, when the value is below 1 (a
// precision above 16) or the field would pass `limit`.
template <int Precision>
CONIO_NOINLINE char* write_wide_fixed_with(char* to, const char* limit, const conversion_spec& spec,
                                           bool negative, const decimal16& value) {
    const int whole_digits = value.exponent + 1;
    if (whole_digits < 1) return nullptr;
    // The first whole_digits of the 16 are the integer part; the other
    // `lead` open the decimals, and zeros follow them.
    const int lead = SIGNIFICANT_DIGITS - whole_digits;
    const std::uint64_t whole =
        lead == 0 ? value.digits : divide_by_power_of_ten(value.digits, lead);
    const std::uint64_t lead_digits = value.digits - whole * POWER_OF_TEN[lead];
    const bool point = Precision > 0 || (spec.flags & FLAG_ALT) != 0;
    const std::size_t sign = negative ? 1 : 0;
    const std::size_t length =
        sign + static_cast<std::size_t>(whole_digits) + (point ? 1 : 0) + Precision;
    const auto width = static_cast<std::size_t>(spec.width);
    const std::size_t field = width > length ? width : length;
    if (static_cast<std::size_t>(limit - to) < field) return nullptr;
    const std::size_t pad = field - length;
    if (pad != 0) fill_blanks(to, field);
    to[pad] = '-';  // without a sign the first digit lands on it
    char* const fraction = to + field - Precision;
    std::memset(fraction, '0', Precision);
    put_exact_digits(fraction + lead, lead_digits, lead);
    if (point) fraction[-1] = '.';
    put_counted_digits(fraction - (point ? 1 : 0), whole, whole_digits);
    return to + field;
}

// Writes the field of a quick fixed conversion with `Precision` decimals
// (is_quick_fixed) of `value` at `to` and gives its end; nullptr, with
// nothing written, when neither fixed_units_quick (which proves its
// agreement with the rounding rule) nor round_to_16_digits_quick can
// take the value, or the field would pass `limit`. One instance per precision: with the precision a
// constant, the digit loops unroll and the divisions by its power of ten become multiplications.
template <int Precision>
char* write_quick_fixed_with(char* to, const char* limit, const conversion_spec& spec,
                             double value) {
    const double magnitude = std::fabs(value);
    std::uint64_t units = 0;
    if (value != 0 && !fixed_units_quick(magnitude, Precision, units)) {
        // Too wide for the one product, or undecided by it: the rule's two
        // steps, the first from one 128-bit product.
        decimal16 digits{};
        if (!round_to_16_digits_quick(magnitude, digits)) return nullptr;
        const fixed_value fixed = fixed_units(digits, Precision);
        if (fixed.zeros != 0) {
            return write_wide_fixed_with<Precision>(to, limit, spec, value < 0, digits);
        }
        units = fixed.units;
    }

    constexpr std::uint64_t SCALE = POWER_OF_TEN[Precision];
    const std::uint64_t whole = units / SCALE;
    const std::uint64_t fraction = units % SCALE;
    // A zero of either sign shows no minus; any other negative value does.
    const std::size_t sign = value < 0 ? 1 : 0;
    const bool point = Precision > 0 || (spec.flags & FLAG_ALT) != 0;
    // One integer digit is the usual case of a table; it needs no count.
    const int whole_digits = whole < 10 ? 1 : digit_count(whole);
    const std::size_t length =
        sign + static_cast<std::size_t>(whole_digits) + (point ? 1 : 0) + Precision;
    const auto width = static_cast<std::size_t>(spec.width);
    // Where the field ends decides where the next text goes. For a value
    // that is known to fit the width, that end comes from a comparison of
    // the value, not from its digits, so the next field need not wait for
    // this one's conversion. (No value is below the bound of a field
    // without a width; the test of the width says so to the compiler.)
    if (width != 0 && magnitude < SHORT_FIELD_BOUNDS<Precision>.bound[point ? 1 : 0][width]) {
        if (static_cast<std::size_t>(limit - to) < width) return nullptr;
        return put_quick_field(to, width, length, whole, whole_digits, fraction, Precision, point);
    }
    const std::size_t field = width > length ? width : length;
    if (static_cast<std::size_t>(limit - to) < field) return nullptr;
    return put_quick_field(to, field, length, whole, whole_digits, fraction, Precision, point);
}

// ---- The short fixed conversion ----

inline constexpr int SHORT_PRECISION_LIMIT = 3;
inline constexpr int SHORT_WIDTH_LIMIT = 16;

// A quick fixed conversion with 1 to 3 decimals and a width from 4 to 16
// that leaves room for at least one integer digit besides the sign and
// the point (short_field_bound is then above 0): a table's column. Its
// values below the width's bound take write_short_fixed_with.
constexpr bool is_short_fixed(const conversion_spec& spec) {
    return spec.precision >= 1 && spec.precision <= SHORT_PRECISION_LIMIT &&
           spec.width <= SHORT_WIDTH_LIMIT && spec.width - 2 - spec.precision >= 1;
}

// write_quick_fixed_with for a short fixed conversion (is_short_fixed),
// shortened for a value below its width's bound, which fills its field
// exactly; any other value, or too little room, goes to
// write_quick_fixed_with.
//
// Why the shortening holds, with d = width - 2 - Precision integer digits
// and a value x below 0.9 x 10^d (short_field_bound):
// - x < 10^d <= 10^13 < 2^52, so x = significand / 2^shift with shift >= 1,
//   and significand x 10^Precision < 2^63 fits one 64-bit product;
// - floor(log10 x) <= d - 1, so k (see fixed_units_quick) is at least
//   18 - width >= 2, and 3 x (18 - width) bits of the band are enough to
//   prove a fraction below one half (fewer bits than k allows: a stricter
//   test, never a wrong one);
// - shift >= 64 means x < 2^-11: x x 10^3 < 0.49, and rounded to 16 digits
//   and then at the third decimal it is 0 (zero and the subnormals too).
// Writes the field of a column with one integer digit and `Precision`
// decimals (1 to 3): the sign's place, the digit, the point and the
// decimals of `units` (below 10^(Precision + 1)). The digits come from the
// left without a division: units x ceil(2^32 / 10^Precision) holds the
// first in its high half, and each product of the low half by ten brings
// the next one there. The multiplier's excess, below units in 2^-32 of a
// digit, grows tenfold a digit and stays below the last digit's step while
// 10^(2 x Precision + 1) < 2^32.
template <int Precision>
CONIO_ALWAYS_INLINE void put_one_digit_field(char* to, std::uint32_t units, bool negative) {
    static_assert(Precision >= 1 && Precision <= SHORT_PRECISION_LIMIT);
    constexpr std::uint64_t LOW_HALF = 0xFFFFFFFF;
    constexpr std::uint64_t MULTIPLIER =
        ((LOW_HALF + 1) + POWER_OF_TEN[Precision] - 1) / POWER_OF_TEN[Precision];
    std::uint64_t digits = units * MULTIPLIER;
    to[0] = negative ? '-' : ' ';
    to[1] = static_cast<char>('0' + (digits >> 32));
    to[2] = '.';
    for (int i = 0; i < Precision; ++i) {
        digits = (digits & LOW_HALF) * 10;
        to[3 + i] = static_cast<char>('0' + (digits >> 32));
    }
}

template <int Precision>
CONIO_ALWAYS_INLINE char* write_short_fixed_with(char* to, const char* limit,
                                                 const conversion_spec& spec, double value) {
    static_assert(Precision >= 1 && Precision <= SHORT_PRECISION_LIMIT);
    const auto bits = bits_of(value);
    const std::uint64_t magnitude_bits = bits & ~(std::uint64_t{1} << 63);
    const int width = spec.width;
    if (!(double_of(magnitude_bits) < SHORT_FIELD_BOUNDS<Precision>.bound[1][width]) ||
        limit - to < width) [[unlikely]] {
        return write_quick_fixed_with<Precision>(to, limit, spec, value);
    }
    const int shift = 1075 - static_cast<int>(magnitude_bits >> 52);
    std::uint64_t units = 0;
    if (shift < 64) [[likely]] {
        const std::uint64_t significand =
            (magnitude_bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
        const std::uint64_t product = significand * POWER_OF_TEN[Precision];
        const std::uint64_t fraction = product << (64 - shift);  // the half bit on top
        // Undecided: below one half with all of the band's bits ones. One
        // comparison, and no branch on the half bit, which goes either way
        // at random.
        const int checked = 3 * (18 - width) < 63 ? 3 * (18 - width) : 63;
        if ((fraction >> (63 - checked)) == (std::uint64_t{1} << checked) - 1) [[unlikely]] {
            return write_quick_fixed_with<Precision>(to, limit, spec, value);
        }
        units = (product >> shift) + (fraction >> 63);
    }
    // Below the bound the value has at most `places` integer digits, and
    // its units at most places + Precision digits: a column with room for
    // one integer digit, a table's usual one, needs no count, and a narrow
    // one divides in 32 bits. (With the width a constant, as in a compiled
    // format, these choices are made when the program is compiled.)
    const int places = width - 2 - Precision;
    if (places == 1) {
        put_one_digit_field<Precision>(to, static_cast<std::uint32_t>(units), value < 0);
        return to + width;
    }
    constexpr std::uint64_t SCALE = POWER_OF_TEN[Precision];
    std::uint64_t whole = 0;
    std::uint32_t fraction = 0;
    if (places + Precision <= 9) {
        const auto narrow_units = static_cast<std::uint32_t>(units);
        whole = narrow_units / static_cast<std::uint32_t>(SCALE);
        fraction = narrow_units % static_cast<std::uint32_t>(SCALE);
    } else {
        whole = units / SCALE;
        fraction = static_cast<std::uint32_t>(units % SCALE);
    }
    const int whole_digits = places == 1 || whole < 10 ? 1 : digit_count(whole);
    // A zero of either sign shows no minus; any other negative value does.
    const int sign = value < 0 ? 1 : 0;
    const int length = sign + whole_digits + 1 + Precision;
    fill_blanks(to, static_cast<std::size_t>(width));
    to[width - length] = '-';
    char* const end = to + width;
    char* const point = put_exact_digits(end, fraction, Precision) - 1;
    *point = '.';
    if (places == 1) {
        point[-1] = static_cast<char>('0' + whole);
    } else {
        put_fixed_parts(point, whole, whole_digits, 0, 0, false);
    }
    return end;
}

template <int... Precisions>
constexpr auto quick_fixed_writers(std::integer_sequence<int, Precisions...>) {
    return std::array<quick_fixed_writer, sizeof...(Precisions)>{
        &write_quick_fixed_with<Precisions>...};
}

inline constexpr auto QUICK_FIXED_WRITERS =
    quick_fixed_writers(std::make_integer_sequence<int, QUICK_PRECISION + 1>{});

inline constexpr quick_fixed_writer SHORT_FIXED_WRITERS[SHORT_PRECISION_LIMIT + 1] = {
    nullptr, &write_short_fixed_with<1>, &write_short_fixed_with<2>, &write_short_fixed_with<3>};

// Writes a quick fixed conversion (is_quick_fixed) of `value` at `to`; see
// write_quick_fixed_with and write_short_fixed_with.
inline quick_fixed_writer quick_fixed_writer_for(const conversion_spec& spec) {
    if (is_short_fixed(spec)) return SHORT_FIXED_WRITERS[spec.precision];
    return QUICK_FIXED_WRITERS[static_cast<std::size_t>(spec.precision < 0 ? 6 : spec.precision)];
}

inline char* write_quick_fixed(char* to, const char* limit, const conversion_spec& spec,
                               double value) {
    return quick_fixed_writer_for(spec)(to, limit, spec, value);
}

}  // namespace CONIO_WIDE
}  // namespace conio::detail
