// The first step of the rounding rule: the exact value of a double rounded
// to 16 significant decimal digits, half up.
#pragma once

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

// `magnitude` must be finite and greater than zero. Exact for every double:
// a fast path in 128-bit integers covers the usual magnitudes and proves its
// answer; subnormals and far exponents take the full expansion.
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
