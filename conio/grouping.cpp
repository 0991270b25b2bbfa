#include "conio/detail/grouping.hpp"

#include <cstring>

namespace conio::detail {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool group_digits(char* text, std::size_t& length, std::size_t capacity, std::size_t number_start,
                  std::size_t number_end) {
    const std::size_t limit = number_end < length ? number_end : length;
    std::size_t first = number_start;
    while (first < limit && (text[first] == ' ' || text[first] == '+' || text[first] == '-')) {
        ++first;
    }
    std::size_t end = first;
    while (end < limit && is_digit(text[end])) ++end;
    const std::size_t digits = end - first;
    if (digits <= 3) return true;
    const std::size_t commas = (digits - 1) / 3;
    if (length + commas + 1 > capacity) return false;

    std::memmove(text + end + commas, text + end, length - end + 1);
    // Fill from the units digit leftwards, a comma after every third digit.
    std::size_t to = end + commas;
    std::size_t from = end;
    for (std::size_t placed = 0; from > first; ++placed) {
        if (placed != 0 && placed % 3 == 0) text[--to] = ',';
        text[--to] = text[--from];
    }
    length += commas;
    return true;
}

}  // namespace conio::detail
