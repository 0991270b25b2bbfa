// Buffer sizes of the display and entry routines, sized so that no number
// is ever cut.
#pragma once

#include <cstddef>
#include <cstring>

namespace conio::detail {

// The longest fixed-point text of a double with up to 10 decimals:
// a sign, 309 integer digits, the point and 10 decimals.
inline constexpr std::size_t LONGEST_FIXED_TEXT = 1 + 309 + 1 + 10;

// ndec's trial text: one fixed, exponent or general print with 0 to 9
// decimals of any double, and its NUL.
inline constexpr std::size_t TRIAL_TEXT_SIZE = LONGEST_FIXED_TEXT + 1;

// vpr's format: the spec as a format, or rebuilt around the conversion
// letter, or the engineering format; a longer one is refused.
inline constexpr std::size_t FORMAT_SIZE = 64;

// True when a spec fits vpr's format buffer, as a format spec or as a bare
// spec with its "%" in front.
inline bool spec_fits(const char* spec) { return std::strlen(spec) + 2 <= FORMAT_SIZE; }

// vpr's value text, commas included: the longest fixed text with a comma
// per three integer digits (103) and a trailing text from a format of
// FORMAT_SIZE, with room to spare for widths in format specs. A text that
// still does not fit is refused, never cut.
inline constexpr std::size_t VALUE_TEXT_SIZE = 1024;

// vin's reply: at most 39 characters and the NUL.
inline constexpr std::size_t REPLY_SIZE = 40;

}  // namespace conio::detail
