#include "conio/detail/rounding.hpp"

namespace conio::detail {
inline namespace CONIO_WIDE {
namespace {

decimal16 carry_into(std::uint64_t digits, bool round_up, int exponent) {
    if (round_up) ++digits;
    if (digits == TEN_TO_16) return {TEN_TO_15, exponent + 1};
    return {digits, exponent};
}

}  // namespace

decimal16 round_to_16_digits_exact(double magnitude) {
    const leading_digits leading = expand_leading_digits(magnitude);
    return carry_into(leading.digits / 10, leading.digits % 10 >= 5, leading.exponent);
}

decimal16 round_to_16_digits(double magnitude) {
    decimal16 quick{0, 0};
    if (round_to_16_digits_quick(magnitude, quick)) return quick;
    const binary_parts parts = split_double(magnitude);
    if (!parts.normal) return round_to_16_digits_exact(magnitude);
    // floor(log10(2^e)) for the leading bit's power e; the true decimal
    // exponent is that or one more.
    int exponent = floor_log10_of_power_of_two(parts.exponent + 52);
    if (exponent >= -23 && exponent <= 21 && magnitude >= double_power_of_ten(exponent + 1)) {
        ++exponent;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        uint128 integer = 0;
        bool half_or_more = false;
        if (!scale_exactly(parts.significand, parts.exponent, 15 - exponent, integer,
                           half_or_more)) {
            break;
        }
        if (integer >= TEN_TO_16) {
            ++exponent;
        } else if (integer < TEN_TO_15) {
            --exponent;
        } else {
            return carry_into(static_cast<std::uint64_t>(integer), half_or_more, exponent);
        }
    }
    return round_to_16_digits_exact(magnitude);
}

}  // namespace CONIO_WIDE
}  // namespace conio::detail
