// cf: the value kind of a conversion spec, told from the letters it holds.
#include <cstring>

#include "conio/conio.hpp"

namespace conio {
namespace {

bool holds_any(const char* spec, const char* letters) {
    return std::strpbrk(spec, letters) != nullptr;
}

}  // namespace

std::int8_t cf(const char* spec) {
    if (holds_any(spec, "c")) return VK_CHAR;
    if (holds_any(spec, "s")) return VK_STRING;
    int kind = VK_BAD;
    if (holds_any(spec, "di")) kind = VK_INT;
    if (holds_any(spec, "u")) kind = VK_UINT;
    if (holds_any(spec, "eEfFgG")) kind = VK_FLOAT;
    if (holds_any(spec, "h")) kind -= 2;
    if (holds_any(spec, "lL")) kind += kind == VK_FLOAT ? 1 : 2;
    if (kind < 0) console_write("cf ERROR\n");
    return static_cast<std::int8_t>(kind);
}

}  // namespace conio
