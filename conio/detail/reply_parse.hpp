// Reading a value out of a reply text, with a defined result for every
// reply: the scanf forms of the value entry, without scanf's undefined
// overflow.
#pragma once

#include <cstdint>

namespace conio::detail {

// A decimal integer after optional blanks and a sign ("%d" and its kin,
// "%u" included, which takes a sign too). Holds the low 64 bits of the
// number's two's complement; the caller keeps the low bits it needs.
// False, with `low_bits` left as it was, when the text does not begin
// with one.
bool parse_integer(const char* text, std::uint64_t& low_bits);

// A floating-point number after optional blanks (the forms of strtod:
// decimal, hexadecimal, inf, nan). Out-of-range numbers give infinity or
// zero with the right sign. False, with `value` left as it was, when the
// text does not begin with a number.
bool parse_double(const char* text, double& value);
bool parse_float(const char* text, float& value);

}  // namespace conio::detail
