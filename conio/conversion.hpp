// The flags of a parsed printf directive (conversion_spec, in the public
// header), shared by the formatter's parts.
#pragma once

#include "conio/conio.hpp"

namespace conio::detail {

enum : unsigned {
    FLAG_LEFT = 1,   // -
    FLAG_PLUS = 2,   // +
    FLAG_SPACE = 4,  // space
    FLAG_ALT = 8,    // #
    FLAG_ZERO = 16,  // 0
};

struct format_sink;

// Writes a floating-point conversion (f F e E g G) of `value`.
void put_floating(format_sink& sink, const conversion_spec& spec, double value);

}  // namespace conio::detail
