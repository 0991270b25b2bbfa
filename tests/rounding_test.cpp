// The rounding rule on its own: step 1 (16 significant digits, half up)
// against the simple reference and on known answers, step 2 (half up at
// the shown place) on ties and carries, the quick paths against the full
// expansion, and the 128-bit arithmetic under both.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "conio/detail/rounding.hpp"
#include "conio/detail/wide_integer.hpp"
#include "reference_rule.hpp"

namespace {

using conio::detail::decimal16;

TEST(RoundingFirstStep, KnownAnswersOnEveryPath) {
    const struct {
        double value;
        std::uint64_t digits;
        int exponent;
    } rows[] = {
        // the one-product path
        {0.1, 1000000000000000, -1},
        {0.3, 3000000000000000, -1},  // 0.299999999999999988897...
        {0.0625, 6250000000000000, -2},
        {4503599627370494.5, 4503599627370495, 15},  // a 17th digit of exactly 5
        // 128-bit integers
        {1e23, 9999999999999999, 22},  // 9.9999999999999991611...e22
        {1e24, 1000000000000000, 24},  // 9.9999999999999998322...e23 carries
        {1e-6, 1000000000000000, -6},  // 9.9999999999999995474...e-7 carries
        // the full expansion
        {1e-305, 1000000000000000, -305},  // 9.9999999999999999628...e-306 carries
        {4.9406564584124654e-324, 4940656458412465, -324},
        {2.2250738585072014e-308, 2225073858507201, -308},
        {DBL_MAX, 1797693134862316, 308},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.value));
        const decimal16 rounded = conio::detail::round_to_16_digits(row.value);
        EXPECT_EQ(rounded.digits, row.digits);
        EXPECT_EQ(rounded.exponent, row.exponent);
        const decimal16 exact = conio::detail::round_to_16_digits_exact(row.value);
        EXPECT_EQ(exact.digits, row.digits);
        EXPECT_EQ(exact.exponent, row.exponent);
    }
}

// The reference's 16 digits as a number (padded with zeros).
std::uint64_t reference_digits(const reference::decimal& value) {
    std::uint64_t digits = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        digits = digits * 10 + (i < value.digits.size() ? value.digits[i] - '0' : 0);
    }
    return digits;
}

TEST(RoundingFirstStep, AgreesWithTheReferenceOverTheWholeRange) {
    std::mt19937_64 random(20261224);
    for (int i = 0; i < 20000; ++i) {
        const double value = std::bit_cast<double>(random() & 0x7FFFFFFFFFFFFFFFULL);
        if (!std::isfinite(value) || value == 0) continue;
        const reference::decimal expected = reference::round_sixteen(reference::expand(value));
        const decimal16 rounded = conio::detail::round_to_16_digits(value);
        ASSERT_EQ(rounded.digits, reference_digits(expected)) << std::hexfloat << value;
        ASSERT_EQ(rounded.exponent, expected.exponent) << std::hexfloat << value;
    }
}

TEST(RoundingSecondStep, HalvesRoundUpAndCarry) {
    const struct {
        std::uint64_t digits;
        int keep;
        std::uint64_t rounded;
    } rows[] = {
        {6250000000000000, 2, 63},    // 0.0625 shown with 3 decimals
        {8125000000000000, 3, 813},   // 0.8125 shown with 3 decimals
        {1234499999999999, 4, 1234},  // just below one half
        {1234500000000000, 4, 1235},
        {4500000000000000, 1, 5},
        {9500000000000000, 1, 10},  // carries to 10^keep
        {9999999999999999, 15, 1000000000000000},
        {9999999999999999, 16, 9999999999999999},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.digits) + " to " + std::to_string(row.keep));
        EXPECT_EQ(conio::detail::round_at_place(row.digits, row.keep), row.rounded);
    }
}

TEST(RoundingSecondStep, FixedPlaces) {
    const struct {
        decimal16 value;
        std::int64_t precision;
        std::uint64_t units;
        std::int64_t zeros;
    } rows[] = {
        {{6250000000000000, -2}, 3, 63, 0},                // 0.0625 -> 0.063
        {{1000000000000000, 22}, 2, 1000000000000000, 9},  // 1e22: zeros past 16 digits
        {{4000000000000000, -4}, 3, 0, 0},                 // 0.0004 rounds to zero
        {{5000000000000000, -4}, 3, 1, 0},                 // 0.0005 -> 0.001
        {{9000000000000000, -5}, 3, 0, 0},                 // two places below the shown one
        {{0, 0}, 5, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.value.digits) + "e" + std::to_string(row.value.exponent));
        const conio::detail::fixed_value fixed =
            conio::detail::fixed_units(row.value, row.precision);
        EXPECT_EQ(fixed.units, row.units);
        EXPECT_EQ(fixed.zeros, row.zeros);
    }
}

TEST(RoundingSecondStep, SignificantPlaces) {
    const struct {
        decimal16 value;
        std::int64_t count;
        std::uint64_t digits;
        std::int64_t zeros;
        int exponent;
    } rows[] = {
        {{9999600000000000, 0}, 4, 1000, 0, 1},  // 9.9996 -> 1.000e+01
        {{1000000000000000, -1}, 20, 1000000000000000, 4, -1},
        {{1234567890123456, 3}, 3, 123, 0, 3},
        {{0, 0}, 3, 0, 3, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.value.digits) + " to " + std::to_string(row.count));
        const conio::detail::significant_value shown =
            conio::detail::significant_digits(row.value, row.count);
        EXPECT_EQ(shown.digits, row.digits);
        EXPECT_EQ(shown.zeros, row.zeros);
        EXPECT_EQ(shown.exponent, row.exponent);
    }
}

TEST(RoundingQuickPaths, FirstStepAgreesWithFullExpansion) {
    std::mt19937_64 random(20261222);
    for (int i = 0; i < 200000; ++i) {
        double value = std::bit_cast<double>(random() & 0x7FFFFFFFFFFFFFFFULL);
        if (!std::isfinite(value) || value == 0) continue;
        if (i % 2 == 0)
            value = std::ldexp(1.0 + std::ldexp(static_cast<double>(random() >> 12), -52),
                               static_cast<int>(random() % 260) - 130);
        const auto fast = conio::detail::round_to_16_digits(value);
        const auto exact = conio::detail::round_to_16_digits_exact(value);
        ASSERT_EQ(fast.digits, exact.digits) << value;
        ASSERT_EQ(fast.exponent, exact.exponent) << value;
    }
}

// Values whose digits just below the `precision`-th decimal are 4999...:
// the first rounding, at the 16th digit, decides the second.
double near_double_rounding(std::mt19937_64& random, int precision) {
    char text[64];
    const int nines = static_cast<int>(random() % 18);
    std::snprintf(
        text, sizeof text, "%llu.%0*llu4%.*s%llu", static_cast<unsigned long long>(random() % 1000),
        precision,
        static_cast<unsigned long long>(random() % conio::detail::POWER_OF_TEN[precision]), nines,
        "999999999999999999", static_cast<unsigned long long>(random() % 10));
    return std::strtod(text, nullptr);
}

TEST(RoundingQuickPaths, OneProductFixedPathAgreesWithFullExpansion) {
    std::mt19937_64 random(20261223);
    long decided = 0;
    for (int i = 0; i < 400000; ++i) {
        int precision = static_cast<int>(random() % 20);
        double value = 0;
        switch (i % 3) {
            case 0: value = std::bit_cast<double>(random() & 0x7FFFFFFFFFFFFFFFULL); break;
            case 1:
                value = std::ldexp(static_cast<double>(random() >> 11),
                                   static_cast<int>(random() % 90) - 100);
                break;
            default:
                precision %= 10;
                value = near_double_rounding(random, precision);
                break;
        }
        if (!std::isfinite(value) || value == 0) continue;
        std::uint64_t units = 0;
        if (!conio::detail::fixed_units_quick(value, precision, units)) continue;
        ++decided;
        const auto exact =
            conio::detail::fixed_units(conio::detail::round_to_16_digits_exact(value), precision);
        ASSERT_EQ(exact.zeros, 0) << value << " " << precision;
        ASSERT_EQ(units, exact.units) << value << " " << precision;
    }
    EXPECT_GT(decided, 100000);  // the path is really taken
    // Exact ties at the shown place round up; a tie reached only by the
    // first rounding is left to the full path.
    std::uint64_t units = 0;
    ASSERT_TRUE(conio::detail::fixed_units_quick(0.0625, 3, units));
    EXPECT_EQ(units, 63U);
    EXPECT_FALSE(conio::detail::fixed_units_quick(0.12344999999999999, 4, units));
}

#if defined(__SIZEOF_INT128__)
// The portable 128-bit integer against the compiler's own, on operands of
// every size (the portable one is what builds without __int128 use).
TEST(WideInteger, PortableAgreesWithNative) {
    using conio::detail::portable_uint128;
    __extension__ typedef unsigned __int128 native;
    const auto portable_of = [](native value) {
        return portable_uint128(static_cast<std::uint64_t>(value >> 64),
                                static_cast<std::uint64_t>(value));
    };
    const auto native_of = [](portable_uint128 value) {
        return (native{value.high()} << 64) | value.low();
    };
    std::mt19937_64 random(128);
    const auto operand = [&random] {
        const native value = (native{random()} << 64) | random();
        return value >> (random() % 128);
    };
    for (int i = 0; i < 20000; ++i) {
        const native left = operand();
        const native right = operand() | 1;  // never a division by zero
        const int shift = static_cast<int>(random() % 128);
        const std::uint64_t small_left = random() >> (random() % 64);
        const std::uint64_t small_right = random() >> (random() % 64);
        SCOPED_TRACE(i);
        const portable_uint128 a = portable_of(left);
        const portable_uint128 b = portable_of(right);
        const conio::detail::wide_product product =
            conio::detail::multiply_64x64(small_left, small_right);
        ASSERT_EQ((native{product.high} << 64) | product.low, native{small_left} * small_right);
        ASSERT_EQ(native_of(a * b), left * right);
        ASSERT_EQ(native_of(a + b), left + right);
        ASSERT_EQ(native_of(a - b), left - right);
        ASSERT_EQ(native_of(a & b), left & right);
        ASSERT_EQ(native_of(a << shift), left << shift);
        ASSERT_EQ(native_of(a >> shift), left >> shift);
        ASSERT_EQ(native_of(a / b), left / right);
        ASSERT_EQ(native_of(a % b), left % right);
        ASSERT_EQ(a < b, left < right);
        ASSERT_EQ(a >= b, left >= right);
        ASSERT_EQ(a == b, left == right);
        ASSERT_EQ(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(left));
    }
}
#endif

}  // namespace
