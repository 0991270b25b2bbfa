#include "conio/reply_parse.hpp"

#include <cerrno>
#include <cstdlib>

namespace conio::detail {
namespace {

bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

const char* skip_blanks(const char* text) {
    while (is_blank(*text)) ++text;
    return text;
}

}  // namespace

bool parse_integer(const char* text, std::uint64_t& low_bits) {
    const char* cursor = skip_blanks(text);
    const bool negative = *cursor == '-';
    if (*cursor == '-' || *cursor == '+') ++cursor;
    if (*cursor < '0' || *cursor > '9') return false;
    std::uint64_t value = 0;  // arithmetic modulo 2^64: the exact low bits
    for (; *cursor >= '0' && *cursor <= '9'; ++cursor) {
        value = value * 10 + static_cast<std::uint64_t>(*cursor - '0');
    }
    low_bits = negative ? 0 - value : value;
    return true;
}

bool parse_double(const char* text, double& value) {
    const char* start = skip_blanks(text);
    char* end = nullptr;
    const int saved = errno;
    const double parsed = std::strtod(start, &end);
    errno = saved;
    if (end == start) return false;
    value = parsed;
    return true;
}

bool parse_float(const char* text, float& value) {
    const char* start = skip_blanks(text);
    char* end = nullptr;
    const int saved = errno;
    const float parsed = std::strtof(start, &end);
    errno = saved;
    if (end == start) return false;
    value = parsed;
    return true;
}

}  // namespace conio::detail
