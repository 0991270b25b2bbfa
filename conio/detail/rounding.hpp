// The system's one rounding rule for a double shown in decimal, in two
// steps:
//  1. the exact value is rounded to 16 significant digits, half up
//     (round_to_16_digits);
//  2. those 16 digits are rounded at the last shown place, half up: a
//     first dropped digit of 5 or more raises the last kept one
//     (round_at_place, and fixed_units and significant_digits over it).
// Digits past the 16th significant one show as 0.
//
// Two quick paths decide the usual cases from one 64 x 64-bit product and
// prove that they agree with the two steps (see each); where they cannot
// prove it they say so and the caller takes the steps.
#pragma once

#include <cstdint>

#include "conio/detail/compiler.hpp"
#include "conio/detail/decimal_expansion.hpp"
#include "conio/detail/digits.hpp"
#include "conio/detail/powers_of_ten.hpp"
#include "conio/detail/wide_integer.hpp"

namespace conio::detail {
inline namespace CONIO_WIDE {

inline constexpr int SIGNIFICANT_DIGITS = 16;
inline constexpr std::uint64_t TEN_TO_15 = 1'000'000'000'000'000ULL;
inline constexpr std::uint64_t TEN_TO_16 = 10'000'000'000'000'000ULL;

// value = digits x 10^(exponent - 15), with TEN_TO_15 <= digits < TEN_TO_16
// (digits 0 for zero): `exponent` is the decimal exponent of the first
// significant digit.
struct decimal16 {
    std::uint64_t digits;
    int exponent;
};

// ---- Step 1: 16 significant digits, half up ----

// `magnitude` must be finite and greater than zero. Exact for every double:
// the quick path below, then 128-bit integers where they hold the work,
// then the full expansion (subnormals and far exponents).
decimal16 round_to_16_digits(double magnitude);

// Step 1 by the full expansion alone, for every finite positive double
// (what the other paths are checked against).
decimal16 round_to_16_digits_exact(double magnitude);

// Step 1 in one pass for a normal double from 2^-14 up to 2^52, for which
// one 64 x 64-bit product with 10^(15 - exponent) is exact and the half-up
// decision is the first dropped bit: the same digits as step 1 by
// construction. False when the exponent guess leaves the 16-digit range
// (round_to_16_digits then decides). Inline: it is the formatter's hot path.
inline bool round_to_16_digits_quick(double magnitude, decimal16& result) {
    const binary_parts parts = split_double(magnitude);
    if (parts.exponent < -66 || parts.exponent >= 0) return false;
    const int shift = -parts.exponent;  // magnitude = significand / 2^shift, shift 1 to 66
    int exponent = floor_log10_of_power_of_two(parts.exponent + 52);
    if (magnitude >= double_power_of_ten(exponent + 1)) ++exponent;
    const int scale = SIGNIFICANT_DIGITS - 1 - exponent;
    if (scale > 19) return false;
    const uint128 product = uint128{parts.significand} * POWER_OF_TEN[scale];
    std::uint64_t digits = static_cast<std::uint64_t>(product >> shift);
    if (digits < TEN_TO_15 || digits >= TEN_TO_16) return false;
    digits += static_cast<std::uint64_t>(product >> (shift - 1)) & 1;
    if (digits == TEN_TO_16) {
        digits = TEN_TO_15;
        ++exponent;
    }
    result = {digits, exponent};
    return true;
}

// ---- Step 2: half up at the last shown place ----

// `digits` (16 of them) rounded to `keep` (1 to 16) significant digits,
// half up. The result may be 10^keep when the rounding carries.
inline std::uint64_t round_at_place(std::uint64_t digits, int keep) {
    if (keep >= SIGNIFICANT_DIGITS) return digits;
    const int dropped = SIGNIFICANT_DIGITS - keep;
    const std::uint64_t kept = divide_by_power_of_ten(digits, dropped);
    const std::uint64_t rest = digits - kept * POWER_OF_TEN[dropped];
    return rest >= POWER_OF_TEN[dropped] / 2 ? kept + 1 : kept;
}

// The value printed in fixed notation with `precision` decimals, as an
// integer count of 10^-precision: `units` followed by `zeros` zeros.
struct fixed_value {
    std::uint64_t units;
    std::int64_t zeros;
};

inline fixed_value fixed_units(const decimal16& value, std::int64_t precision) {
    if (value.digits == 0) return {0, 0};
    const std::int64_t kept = value.exponent + precision + 1;
    if (kept >= SIGNIFICANT_DIGITS) return {value.digits, kept - SIGNIFICANT_DIGITS};
    if (kept >= 1) return {round_at_place(value.digits, static_cast<int>(kept)), 0};
    if (kept == 0) return {value.digits >= 5 * TEN_TO_15 ? 1U : 0U, 0};
    return {0, 0};
}

// The value with `count` (at least 1) significant digits, as an exponent
// conversion shows it: `digits` followed by `zeros` zeros, the first of
// them at decimal exponent `exponent` (a carry to the next power moves
// it). Zero gives no digits and `count` zeros.
struct significant_value {
    std::uint64_t digits;
    std::int64_t zeros;
    int exponent;
};

inline significant_value significant_digits(const decimal16& value, std::int64_t count) {
    if (value.digits == 0) return {0, count, value.exponent};
    if (count > SIGNIFICANT_DIGITS)
        return {value.digits, count - SIGNIFICANT_DIGITS, value.exponent};
    const std::uint64_t rounded = round_at_place(value.digits, static_cast<int>(count));
    if (rounded == POWER_OF_TEN[count]) return {POWER_OF_TEN[count - 1], 0, value.exponent + 1};
    return {rounded, 0, value.exponent};
}

// ---- Both steps at once, for the usual fixed conversion ----

// The value printed in fixed notation with `precision` decimals, as a
// count of 10^-precision, in one product for the usual cases.
//
// Why it agrees with the two steps: with x = magnitude, N = floor(x * 10^p)
// and f the fraction dropped, when the 16th significant digit lies below
// the p-th decimal, the half-way point (N + 0.5) / 10^p is itself a
// 16-digit value, so rounding to 16 digits and then to p decimals gives
// N + 1 exactly when f >= 0.5 - 0.5 * 10^-k, k = 15 - floor(log10 x) - p.
// Below one half, that needs the 3k bits after the half bit all ones
// (10^-k <= 8^-k), with k from an upper bound of the exponent: such a
// fraction is not decided here. False when it cannot prove the answer
// (the caller then takes round_to_16_digits and fixed_units).
inline bool fixed_units_quick(double magnitude, int precision, std::uint64_t& units) {
    const binary_parts parts = split_double(magnitude);
    // shift from 1 to 116: below 2^52 and with the product's bits in reach.
    if (parts.exponent < -116 || parts.exponent >= 0 || precision > 19) return false;
    const int shift = -parts.exponent;
    // floor(log10 2^(b + 1)) for magnitude < 2^(b + 1); never too small.
    const int exponent_bound = floor_log10_of_power_of_two(parts.exponent + 53);
    const int k = SIGNIFICANT_DIGITS - 1 - exponent_bound - precision;
    if (k < 1) return false;
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;  // the fraction's first 64 bits, the half bit on top
    if (precision <= 3) {
        // significand x 10^precision < 2^53 x 2^10: the product fits 64 bits.
        const std::uint64_t product = parts.significand * POWER_OF_TEN[precision];
        if (shift < 64) {
            whole = product >> shift;
            fraction = product << (64 - shift);
        } else {
            fraction = product >> (shift - 64);
        }
    } else {
        const uint128 product = uint128{parts.significand} * POWER_OF_TEN[precision];
        whole = static_cast<std::uint64_t>(product >> shift);
        fraction = static_cast<std::uint64_t>((product << (128 - shift)) >> 64);
    }
    // Half or more rounds up, whatever the first rounding does; the
    // decision is made without a branch, as it goes either way at random.
    const std::uint64_t up = fraction >> 63;
    const int checked = 3 * k < 63 ? 3 * k : 63;
    const bool below_band = (~(fraction << 1) >> (64 - checked)) != 0;
    if (up == 0 && !below_band) return false;
    units = whole + up;
    return true;
}

}  // namespace CONIO_WIDE
}  // namespace conio::detail
