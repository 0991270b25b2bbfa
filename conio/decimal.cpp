#include "conio/decimal.hpp"
#include "conio/digits.hpp"

#include <bit>
#include <cstddef>

namespace conio::detail {
namespace {

constexpr int MAX_POWER = 38;  // 10^38 < 2^128

struct power_table {
    uint128 value[MAX_POWER + 1];
    constexpr power_table() : value{} {
        value[0] = 1;
        for (int i = 1; i <= MAX_POWER; ++i) value[i] = value[i - 1] * 10;
    }
};
constexpr power_table POWERS_OF_TEN;

// Powers of ten as doubles, 10^-22 to 10^22, for a first guess of the
// decimal exponent (exact from 10^0 up; a wrong guess is caught below).
struct double_power_table {
    double value[45];
    constexpr double_power_table() : value{} {
        double power = 1;
        for (int i = 22; i < 45; ++i, power *= 10) value[i] = power;
        power = 1;
        for (int i = 22; i >= 0; --i, power *= 10) value[i] = 1 / power;
    }
};
constexpr double_power_table DOUBLE_POWERS;

struct binary_parts {
    std::uint64_t significand;  // value = significand x 2^exponent
    int exponent;
    bool normal;
};

binary_parts split(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) return {fraction, -1074, false};
    return {fraction | (std::uint64_t{1} << 52), biased - 1075, true};
}

// floor(significand x 2^exponent x 10^scale) in `integer`, and whether the
// dropped fraction is at least one half. False when 128 bits cannot hold
// the work exactly.
bool scale_exactly(std::uint64_t significand, int exponent, int scale, uint128& integer,
                   bool& half_or_more) {
    if (scale >= 0) {
        if (scale > 22) return false;  // 2^53 x 10^22 < 2^127
        const uint128 product = uint128{significand} * POWERS_OF_TEN.value[scale];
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
    if (exponent < 0 || exponent > 74 || -scale > MAX_POWER) return false;
    const uint128 whole = uint128{significand} << exponent;
    const uint128 divisor = POWERS_OF_TEN.value[-scale];
    integer = whole / divisor;
    const uint128 remainder = whole % divisor;
    half_or_more = remainder * 2 >= divisor;
    return true;
}

decimal16 carry_into(std::uint64_t digits, bool round_up, int exponent) {
    if (round_up) ++digits;
    if (digits == TEN_TO_16) return {TEN_TO_15, exponent + 1};
    return {digits, exponent};
}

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

decimal16 round_to_16_digits_exact(double magnitude) {
    const binary_parts parts = split(magnitude);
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

    // The first 17 digits: 16 kept and the first dropped one.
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

    const int exponent = total_digits - 1 - decimal_shift;
    return carry_into(leading / 10, leading % 10 >= 5, exponent);
}

decimal16 round_to_16_digits(double magnitude) {
    decimal16 quick{0, 0};
    if (round_to_16_digits_quick(magnitude, quick)) return quick;
    const binary_parts parts = split(magnitude);
    if (!parts.normal) return round_to_16_digits_exact(magnitude);
    // floor(log10(2^e)) for the leading bit's power e; the true decimal
    // exponent is that or one more.
    const int leading_bit = parts.exponent + 52;
    int exponent = (leading_bit * 78913) >> 18;
    if (exponent >= -23 && exponent <= 21 && magnitude >= DOUBLE_POWERS.value[exponent + 23]) {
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

}  // namespace conio::detail
