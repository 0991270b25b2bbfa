// The decimal expansion of a double's exact binary value: its binary
// parts, the decimal exponent of a power of two, the value scaled by a
// power of ten in 128-bit integers, and its leading digits from a full
// expansion (for every finite double, subnormals and far exponents too).
// The rounding rule (rounding.hpp) rounds what these give.
#pragma once

#include <cstdint>

#include "conio/detail/compiler.hpp"
#include "conio/detail/double_bits.hpp"
#include "conio/detail/wide_integer.hpp"

namespace conio::detail {
inline namespace CONIO_WIDE {

// value = significand x 2^exponent; `normal` false for a subnormal.
struct binary_parts {
    std::uint64_t significand;
    int exponent;
    bool normal;
};

// The parts of a finite, non-negative double.
inline binary_parts split_double(double magnitude) {
    const auto bits = bits_of(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) return {fraction, -1074, false};
    return {fraction | (std::uint64_t{1} << 52), biased - 1075, true};
}

// floor(log10(2^power)), for -1650 <= power <= 1650.
constexpr int floor_log10_of_power_of_two(int power) { return (power * 78913) >> 18; }

// floor(significand x 2^exponent x 10^scale) in `integer`, and whether the
// dropped fraction is at least one half. False when 128 bits cannot hold
// the work exactly.
bool scale_exactly(std::uint64_t significand, int exponent, int scale, uint128& integer,
                   bool& half_or_more);

// The first 17 significant digits of a finite double above zero,
// truncated (digits below 10^17, at least 10^16), and the decimal
// exponent of the first: value ~ digits x 10^(exponent - 16).
struct leading_digits {
    std::uint64_t digits;
    int exponent;
};
leading_digits expand_leading_digits(double magnitude);

}  // namespace CONIO_WIDE
}  // namespace conio::detail
