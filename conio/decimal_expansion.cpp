#include "conio/detail/decimal_expansion.hpp"

#include <cstddef>

#include "conio/detail/digits.hpp"
#include "conio/detail/powers_of_ten.hpp"

namespace conio::detail {
inline namespace CONIO_WIDE {
namespace {

// ---- The full expansion: a big integer in base 10^9 limbs. ----

constexpr std::uint32_t LIMB_BASE = 1'000'000'000;
// 2^53 x 5^1074 has 767 decimal digits: 86 limbs.
constexpr std::size_t MAX_LIMBS = 90;

struct big_integer {
    std::uint32_t limb[MAX_LIMBS];  // least significant first
    std::size_t count;

    explicit big_integer(std::uint64_t value) : limb{}, count(0) {
        do {
            limb[count++] = static_cast<std::uint32_t>(value % LIMB_BASE);
            value /= LIMB_BASE;
        } while (value != 0);
    }

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t product = std::uint64_t{limb[i]} * factor + carry;
            limb[i] = static_cast<std::uint32_t>(product % LIMB_BASE);
            carry = product / LIMB_BASE;
        }
        while (carry != 0 && count < MAX_LIMBS) {
            limb[count++] = static_cast<std::uint32_t>(carry % LIMB_BASE);
            carry /= LIMB_BASE;
        }
    }
};

}  // namespace

bool scale_exactly(std::uint64_t significand, int exponent, int scale, uint128& integer,
                   bool& half_or_more) {
    if (scale >= 0) {
        if (scale > 22) return false;  // 2^53 x 10^22 < 2^127
        const uint128 product = uint128{significand} * WIDE_POWER_OF_TEN.value[scale];
        if (exponent >= 0) {
            if (exponent > 127 || (product >> (127 - exponent)) != 0) return false;
            integer = product << exponent;
            half_or_more = false;
            return true;
        }
        const int shift = -exponent;
        if (shift >= 128) return false;
        integer = product >> shift;
        const uint128 remainder = product & ((uint128{1} << shift) - 1);
        half_or_more = remainder >= (uint128{1} << (shift - 1));
        return true;
    }
    if (exponent < 0 || exponent > 74 || -scale > WIDE_POWER_LIMIT) return false;
    const uint128 whole = uint128{significand} << exponent;
    const uint128 divisor = WIDE_POWER_OF_TEN.value[-scale];
    integer = whole / divisor;
    const uint128 remainder = whole % divisor;
    half_or_more = remainder * 2 >= divisor;
    return true;
}

leading_digits expand_leading_digits(double magnitude) {
    const binary_parts parts = split_double(magnitude);
    big_integer number(parts.significand);
    int decimal_shift = 0;  // magnitude = number x 10^(-decimal_shift)
    if (parts.exponent >= 0) {
        int remaining = parts.exponent;
        for (; remaining >= 31; remaining -= 31) number.multiply(std::uint32_t{1} << 31);
        if (remaining > 0) number.multiply(std::uint32_t{1} << remaining);
    } else {
        // m x 2^-s = m x 5^s / 10^s
        int remaining = -parts.exponent;
        decimal_shift = remaining;
        constexpr std::uint32_t FIVE_TO_13 = 1'220'703'125;
        for (; remaining >= 13; remaining -= 13) number.multiply(FIVE_TO_13);
        std::uint32_t rest = 1;
        for (; remaining > 0; --remaining) rest *= 5;
        if (rest != 1) number.multiply(rest);
    }

    // The first 17 digits, from the top limb down; zeros past the end.
    const std::uint32_t top = number.limb[number.count - 1];
    const int top_digits = digit_count(top);
    const int total_digits = top_digits + 9 * static_cast<int>(number.count - 1);
    std::uint64_t leading = 0;
    int taken = 0;
    std::uint32_t divisor = 1;
    for (int i = 1; i < top_digits; ++i) divisor *= 10;
    for (std::size_t index = number.count; index-- > 0 && taken < 17;) {
        const std::uint32_t value = number.limb[index];
        for (; divisor != 0 && taken < 17; divisor /= 10, ++taken) {
            leading = leading * 10 + (value / divisor) % 10;
        }
        divisor = LIMB_BASE / 10;
    }
    for (; taken < 17; ++taken) leading *= 10;
    return {leading, total_digits - 1 - decimal_shift};
}

}  // namespace CONIO_WIDE
}  // namespace conio::detail
