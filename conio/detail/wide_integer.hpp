// A 128-bit unsigned integer for the exact decimal arithmetic: the
// compiler's own where it has one, otherwise a pair of 64-bit halves whose
// products are built from 32-bit pieces. Both give the same results; the
// portable one is slower, and is built and tested on Linux with
// CONIO_PORTABLE_MULTIPLY.
#pragma once

#include <cstdint>

#include "conio/detail/compiler.hpp"

namespace conio::detail {
inline namespace CONIO_WIDE {

// The full product of two 64-bit integers, high half and low half.
struct wide_product {
    std::uint64_t high;
    std::uint64_t low;
};

constexpr wide_product multiply_64x64(std::uint64_t left, std::uint64_t right) {
    constexpr std::uint64_t LOW_32 = 0xFFFF'FFFFULL;
    const std::uint64_t left_low = left & LOW_32;
    const std::uint64_t left_high = left >> 32;
    const std::uint64_t right_low = right & LOW_32;
    const std::uint64_t right_high = right >> 32;
    const std::uint64_t low_low = left_low * right_low;
    const std::uint64_t high_low = left_high * right_low;
    const std::uint64_t low_high = left_low * right_high;
    const std::uint64_t high_high = left_high * right_high;
    // The middle column: three terms below 2^32 each, so no carry is lost.
    const std::uint64_t middle = (low_low >> 32) + (high_low & LOW_32) + (low_high & LOW_32);
    return {high_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32),
            (middle << 32) | (low_low & LOW_32)};
}

// The operations the decimal arithmetic uses, on two 64-bit halves. Shift
// counts are 0 to 127; division by zero is the caller's to avoid.
class portable_uint128 {
public:
    constexpr portable_uint128() = default;
    constexpr portable_uint128(std::uint64_t value)
        : high_(0), low_(value) {}  // converts as the native type does
    constexpr portable_uint128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    constexpr explicit operator std::uint64_t() const { return low_; }
    constexpr std::uint64_t high() const { return high_; }
    constexpr std::uint64_t low() const { return low_; }

    friend constexpr portable_uint128 operator+(portable_uint128 left, portable_uint128 right) {
        const std::uint64_t low = left.low_ + right.low_;
        return {left.high_ + right.high_ + (low < left.low_ ? 1U : 0U), low};
    }
    friend constexpr portable_uint128 operator-(portable_uint128 left, portable_uint128 right) {
        return {left.high_ - right.high_ - (left.low_ < right.low_ ? 1U : 0U),
                left.low_ - right.low_};
    }
    // The low 128 bits of the product.
    friend constexpr portable_uint128 operator*(portable_uint128 left, portable_uint128 right) {
        const wide_product low = multiply_64x64(left.low_, right.low_);
        return {low.high + left.high_ * right.low_ + left.low_ * right.high_, low.low};
    }
    friend constexpr portable_uint128 operator&(portable_uint128 left, portable_uint128 right) {
        return {left.high_ & right.high_, left.low_ & right.low_};
    }
    friend constexpr portable_uint128 operator<<(portable_uint128 value, int shift) {
        if (shift == 0) return value;
        if (shift >= 64) return {value.low_ << (shift - 64), 0};
        return {(value.high_ << shift) | (value.low_ >> (64 - shift)), value.low_ << shift};
    }
    friend constexpr portable_uint128 operator>>(portable_uint128 value, int shift) {
        if (shift == 0) return value;
        if (shift >= 64) return {0, value.high_ >> (shift - 64)};
        return {value.high_ >> shift, (value.low_ >> shift) | (value.high_ << (64 - shift))};
    }
    friend constexpr bool operator==(portable_uint128 left, portable_uint128 right) {
        return left.high_ == right.high_ && left.low_ == right.low_;
    }
    friend constexpr bool operator<(portable_uint128 left, portable_uint128 right) {
        return left.high_ < right.high_ || (left.high_ == right.high_ && left.low_ < right.low_);
    }
    friend constexpr bool operator!=(portable_uint128 left, portable_uint128 right) {
        return !(left == right);
    }
    friend constexpr bool operator>(portable_uint128 left, portable_uint128 right) {
        return right < left;
    }
    friend constexpr bool operator<=(portable_uint128 left, portable_uint128 right) {
        return !(right < left);
    }
    friend constexpr bool operator>=(portable_uint128 left, portable_uint128 right) {
        return !(left < right);
    }
    // Quotient and remainder by shifting and subtracting, one bit a step.
    friend constexpr portable_uint128 operator/(portable_uint128 dividend,
                                                portable_uint128 divisor) {
        portable_uint128 quotient;
        portable_uint128 remainder;
        divide(dividend, divisor, quotient, remainder);
        return quotient;
    }
    friend constexpr portable_uint128 operator%(portable_uint128 dividend,
                                                portable_uint128 divisor) {
        portable_uint128 quotient;
        portable_uint128 remainder;
        divide(dividend, divisor, quotient, remainder);
        return remainder;
    }

private:
    static constexpr void divide(portable_uint128 dividend, portable_uint128 divisor,
                                 portable_uint128& quotient, portable_uint128& remainder) {
        quotient = 0;
        remainder = 0;
        for (int bit = 127; bit >= 0; --bit) {
            remainder = (remainder << 1) | ((dividend >> bit).low_ & 1U);
            if (remainder >= divisor) {
                remainder = remainder - divisor;
                quotient = quotient | (portable_uint128{1} << bit);
            }
        }
    }
    friend constexpr portable_uint128 operator|(portable_uint128 left, portable_uint128 right) {
        return {left.high_ | right.high_, left.low_ | right.low_};
    }

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

#if CONIO_NATIVE_UINT128
__extension__ typedef unsigned __int128 uint128;
#else
using uint128 = portable_uint128;
#endif

}  // namespace CONIO_WIDE
}  // namespace conio::detail
