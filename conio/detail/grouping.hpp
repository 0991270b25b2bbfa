// Digit grouping: commas between groups of three integer digits of the
// number in a finished value text.
#pragma once

#include <cstddef>

namespace conio::detail {

// The number lies in [number_start, number_end) (padding blanks and a
// sign included); its integer digits are the run of digits at its start,
// and only that run gets commas, whatever digits or points the text
// around it holds.
// `text` is NUL-terminated, `length` long, in a buffer of `capacity` bytes.
// Updates `length`; false when the grouped text would not fit (the text
// is then unchanged).
bool group_digits(char* text, std::size_t& length, std::size_t capacity, std::size_t number_start,
                  std::size_t number_end);

}  // namespace conio::detail
