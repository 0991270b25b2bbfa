// The first step of the rounding rule: the exact value of a double rounded
// to 16 significant decimal digits, half up.
#pragma once

#include <bit>
#include <cstdint>

namespace conio::detail {

inline constexpr int SIGNIFICANT_DIGITS = 16;
inline constexpr std::uint64_t TEN_TO_15 = 1'000'000'000'000'000ULL;
inline constexpr std::uint64_t TEN_TO_16 = 10'000'000'000'000'000ULL;

// value = digits x 10^(exponent - 15), with TEN_TO_15 <= digits < TEN_TO_16:
// `exponent` is the decimal exponent of the first significant digit.
struct decimal16 {
    std::uint64_t digits;
    int exponent;
};

__extension__ typedef unsigned __int128 uint128;

// 10^0 to 10^19, every power of ten a 64-bit integer holds.
inline constexpr std::uint64_t POWER_OF_TEN[] = {
    1ULL,
    10ULL,
    100ULL,
    1'000ULL,
    10'000ULL,
    100'000ULL,
    1'000'000ULL,
    10'000'000ULL,
    100'000'000ULL,
    1'000'000'000ULL,
    10'000'000'000ULL,
    100'000'000'000ULL,
    1'000'000'000'000ULL,
    10'000'000'000'000ULL,
    100'000'000'000'000ULL,
    1'000'000'000'000'000ULL,
    10'000'000'000'000'000ULL,
    100'000'000'000'000'000ULL,
    1'000'000'000'000'000'000ULL,
    10'000'000'000'000'000'000ULL,
};

// Powers of ten as doubles, 10^-5 to 10^16, for a first guess of the
// decimal exponent (a wrong guess is caught by the range check).
inline constexpr double GUESS_POWERS[] = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2,
                                          1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9, 1e10,
                                          1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
inline constexpr int GUESS_OFFSET = 5;

// The usual case in one pass: a normal double from 2^-14 up to 2^52, for
// which one 64 x 64 bit product with 10^(15 - exponent) is exact and the
// half-up decision is the first dropped bit. False when it cannot prove
// its answer (round_to_16_digits then decides). Inline: it is the
// formatter's hot path.
inline bool round_to_16_digits_quick(double magnitude, decimal16& result) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    if (biased < 1023 - 14 || biased >= 1023 + 52) return false;
    const std::uint64_t significand =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int shift = 1075 - biased;  // magnitude = significand / 2^shift, shift 1 to 66
    int exponent = ((biased - 1023) * 78913) >> 18;  // floor(log10(2^leading bit))
    if (magnitude >= GUESS_POWERS[exponent + 1 + GUESS_OFFSET]) ++exponent;
    const int scale = SIGNIFICANT_DIGITS - 1 - exponent;
    if (scale > 19) return false;
    const uint128 product = uint128{significand} * POWER_OF_TEN[scale];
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

// The value printed in fixed notation with `precision` decimals, as a
// count of 10^-precision, in one product for the usual cases.
//
// With x = magnitude, N = floor(x * 10^p) and f the fraction dropped:
// when the 16th significant digit lies below the p-th decimal, the
// half-way point (N + 0.5) / 10^p is itself a 16-digit value, so rounding
// to 16 digits and then to p decimals gives N + 1 exactly when
// f >= 0.5 - 0.5 * 10^-k, k = 15 - floor(log10 x) - p. Below one half,
// that needs the 3k bits after the half bit all ones (10^-k <= 8^-k), with
// k from an upper bound of the exponent: such a fraction is not decided
// here. False when it cannot prove the answer (fixed_units then decides).
inline bool fixed_units_quick(double magnitude, int precision, std::uint64_t& units) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    // shift from 1 to 116: below 2^52 and with the product's bits in reach.
    if (biased < 1075 - 116 || biased >= 1075 || precision > 19) return false;
    const int shift = 1075 - biased;
    // floor(log10 2^(b + 1)) for magnitude < 2^(b + 1); never too small.
    const int exponent_bound = ((biased - 1022) * 78913) >> 18;
    const int k = SIGNIFICANT_DIGITS - 1 - exponent_bound - precision;
    if (k < 1) return false;
    const std::uint64_t significand =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const uint128 product = uint128{significand} * POWER_OF_TEN[precision];
    const auto whole = static_cast<std::uint64_t>(product >> shift);
    // The fraction's first 64 bits, the half bit on top. Half or more
    // rounds up, whatever the first rounding does; the decision is made
    // without a branch, as it goes either way at random.
    const auto fraction = static_cast<std::uint64_t>((product << (128 - shift)) >> 64);
    const std::uint64_t up = fraction >> 63;
    const int checked = 3 * k < 63 ? 3 * k : 63;
    const bool below_band = (~(fraction << 1) >> (64 - checked)) != 0;
    if (up == 0 && !below_band) return false;
    units = whole + up;
    return true;
}

// `magnitude` must be finite and greater than zero. Exact for every double:
// the quick path above, then 128-bit integers where they hold the work,
// then the full expansion (subnormals and far exponents).
decimal16 round_to_16_digits(double magnitude);

// The full decimal expansion path alone, for every finite positive double.
decimal16 round_to_16_digits_exact(double magnitude);

// The value printed in fixed notation with `precision` decimals, as an
// integer count of 10^-precision: `units` followed by `zeros` zeros.
struct fixed_value {
    std::uint64_t units;
    std::int64_t zeros;
};
fixed_value fixed_units(const decimal16& value, std::int64_t precision);

}  // namespace conio::detail
