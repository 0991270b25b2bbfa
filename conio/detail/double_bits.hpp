// A double's bits and back, through memcpy: the same code as std::bit_cast
// (the compilers see through the copy), on every standard library, the
// older ones without <bit>'s bit_cast too.
#pragma once

#include <cstdint>
#include <cstring>

namespace conio::detail {

static_assert(sizeof(double) == sizeof(std::uint64_t), "a double is 64 bits");

inline std::uint64_t bits_of(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline double double_of(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace conio::detail
