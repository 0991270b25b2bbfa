// cf: the value kind of a conversion spec, told from the letters it holds.
#include <cstdint>

#include "conio/conio.hpp"

namespace conio {
namespace {

// The letters that decide the kind, each with its own bit; every other
// byte has none. One walk over the spec collects the bits of all the
// letters it holds.
enum : std::uint8_t {
    HOLDS_C = 1,
    HOLDS_S = 2,
    HOLDS_DI = 4,
    HOLDS_U = 8,
    HOLDS_FLOATING = 16,  // e E f F g G
    HOLDS_H = 32,
    HOLDS_L = 64,  // l L
};

struct letter_bits {
    std::uint8_t bits[256];
    constexpr letter_bits() : bits{} {
        const struct {
            const char* letters;
            std::uint8_t bit;
        } classes[] = {{"c", HOLDS_C},
                       {"s", HOLDS_S},
                       {"di", HOLDS_DI},
                       {"u", HOLDS_U},
                       {"eEfFgG", HOLDS_FLOATING},
                       {"h", HOLDS_H},
                       {"lL", HOLDS_L}};
        for (const auto& letter_class : classes) {
            for (const char* letter = letter_class.letters; *letter != '\0'; ++letter) {
                bits[static_cast<unsigned char>(*letter)] = letter_class.bit;
            }
        }
    }
};
constexpr letter_bits LETTER_BITS;

unsigned letters_held(const char* spec) {
    unsigned held = 0;
    for (; *spec != '\0'; ++spec) held |= LETTER_BITS.bits[static_cast<unsigned char>(*spec)];
    return held;
}

}  // namespace

std::int8_t cf(const char* spec) {
    const unsigned held = letters_held(spec);
    if ((held & HOLDS_C) != 0) return VK_CHAR;
    if ((held & HOLDS_S) != 0) return VK_STRING;
    int kind = VK_BAD;
    if ((held & HOLDS_DI) != 0) kind = VK_INT;
    if ((held & HOLDS_U) != 0) kind = VK_UINT;
    if ((held & HOLDS_FLOATING) != 0) kind = VK_FLOAT;
    if ((held & HOLDS_H) != 0) kind -= 2;
    if ((held & HOLDS_L) != 0) kind += kind == VK_FLOAT ? 1 : 2;
    if (kind < 0) console_write("cf ERROR\n");
    return static_cast<std::int8_t>(kind);
}

}  // namespace conio
