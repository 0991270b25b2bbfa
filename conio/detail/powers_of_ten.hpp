// Powers of ten, each kind once: as 64-bit integers (every one that a
// 64-bit integer holds), as 128-bit integers up to 10^38, and as doubles
// from 10^-22 to 10^22 (exact from 10^0 up, the nearest double below).
#pragma once

#include <cstdint>

#include "conio/detail/compiler.hpp"
#include "conio/detail/wide_integer.hpp"

namespace conio::detail {
inline namespace CONIO_WIDE {

// 10^0 to 10^19.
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

inline constexpr int WIDE_POWER_LIMIT = 38;  // 10^38 < 2^128

// 10^0 to 10^WIDE_POWER_LIMIT.
struct wide_power_table {
    uint128 value[WIDE_POWER_LIMIT + 1];
    constexpr wide_power_table() : value{} {
        value[0] = 1;
        for (int i = 1; i <= WIDE_POWER_LIMIT; ++i) value[i] = value[i - 1] * 10;
    }
};
inline constexpr wide_power_table WIDE_POWER_OF_TEN;

inline constexpr int DOUBLE_POWER_LIMIT = 22;  // 10^22 is the last exact double

// 10^-22 to 10^22: 10^k exact, 10^-k the correctly rounded 1 / 10^k (the
// nearest double to 10^-k, as the literal 1e-k gives).
struct double_power_table {
    double value[2 * DOUBLE_POWER_LIMIT + 1];
    constexpr double_power_table() : value{} {
        double power = 1;
        for (int i = DOUBLE_POWER_LIMIT; i <= 2 * DOUBLE_POWER_LIMIT; ++i, power *= 10) {
            value[i] = power;
        }
        power = 1;
        for (int i = DOUBLE_POWER_LIMIT; i >= 0; --i, power *= 10) value[i] = 1 / power;
    }
};
inline constexpr double_power_table DOUBLE_POWERS;

// 10^exponent as a double, -DOUBLE_POWER_LIMIT <= exponent <= DOUBLE_POWER_LIMIT.
constexpr double double_power_of_ten(int exponent) {
    return DOUBLE_POWERS.value[exponent + DOUBLE_POWER_LIMIT];
}
static_assert(double_power_of_ten(-5) == 1e-5 && double_power_of_ten(-1) == 1e-1);

}  // namespace CONIO_WIDE
}  // namespace conio::detail
