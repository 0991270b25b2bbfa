// Decimal digits of integers: division by a power of ten as a multiply,
// the digit count, and digits written two at a time from a table, right
// to left.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "conio/detail/compiler.hpp"
#include "conio/detail/powers_of_ten.hpp"
#include "conio/detail/wide_integer.hpp"

namespace conio::detail {
inline namespace CONIO_WIDE {

// n / 10^j as a multiplication, exact for every n below 2^63: with
// c = ceil(log2 10^j), k = 63 + c and m = ceil(2^k / 10^j) (below 2^64),
// n / 10^j is the high half of n x m shifted right by c - 1.
struct reciprocal {
    std::uint64_t multiplier;
    int shift;
};

struct reciprocal_table {
    reciprocal entry[20];
    constexpr reciprocal_table() : entry{} {
        for (int j = 1; j < 20; ++j) {
            const std::uint64_t divisor = POWER_OF_TEN[j];
            int bits = 0;
            while (bits < 64 && (std::uint64_t{1} << bits) < divisor) ++bits;
            const uint128 power = uint128{1} << (63 + bits);
            entry[j] = {static_cast<std::uint64_t>((power + divisor - 1) / divisor), bits - 1};
        }
    }
};
inline constexpr reciprocal_table RECIPROCALS;

// n / 10^j for 1 <= j <= 19 and n < 2^63.
inline std::uint64_t divide_by_power_of_ten(std::uint64_t n, int j) {
    const reciprocal& r = RECIPROCALS.entry[j];
    return static_cast<std::uint64_t>((uint128{n} * r.multiplier) >> 64) >> r.shift;
}

// The number of decimal digits of `value`, at least one.
inline int digit_count(std::uint64_t value) {
    value |= 1;  // zero shows one digit; no other count changes
    const int guess =
        static_cast<int>((std::bit_width(value) * 1233) >> 12);  // floor(log10) or one less
    return guess + (value >= POWER_OF_TEN[guess] ? 1 : 0);
}

inline constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes exactly `count` digits of `value` (below 10^count) ending at
// `end`, two at a time from the right; gives where they start.
template <typename Unsigned>
CONIO_ALWAYS_INLINE char* put_digit_pairs(char* end, Unsigned value, std::int64_t count) {
    for (; count >= 2; count -= 2) {
        end -= 2;
        std::memcpy(end, DIGIT_PAIRS + 2 * (value % 100), 2);
        value /= 100;
    }
    if (count != 0) *--end = static_cast<char>('0' + value);
    return end;
}

// Writes exactly `count` digits of `value` (below 10^count) ending at `end`;
// gives where they start. Past four digits the last four are split off
// first, so that two shorter chains of divisions make the digits in
// place of one long one. 32-bit arithmetic where the value allows: its
// divisions are cheaper.
template <typename Unsigned>
CONIO_ALWAYS_INLINE char* put_exact_digits(char* end, Unsigned value, std::int64_t count) {
    if (count > 4) {
        const Unsigned high = value / 10000;
        put_digit_pairs(end, static_cast<Unsigned>(value - high * 10000), 4);
        return put_digit_pairs(end - 4, high, count - 4);
    }
    return put_digit_pairs(end, value, count);
}

// Writes the `count` digits of `value` (count its exact digit count)
// ending at `end`. Below 100 without a branch: the first digit of the
// pair goes first, and for a one-digit value the second lands on it.
template <typename Unsigned>
CONIO_ALWAYS_INLINE void put_counted_digits(char* end, Unsigned value, int count) {
    if (value < 100) {
        const char* pair = DIGIT_PAIRS + 2 * value;
        end[-count] = pair[0];
        end[-1] = pair[1];
        return;
    }
    put_exact_digits(end, value, count);
}

}  // namespace CONIO_WIDE
}  // namespace conio::detail
