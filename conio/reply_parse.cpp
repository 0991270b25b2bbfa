#include "conio/detail/reply_parse.hpp"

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

namespace {

// strtod or strtof after the blanks; errno is left as it was.
template <typename Number>
bool parse_floating(const char* text, Number& value, Number (*convert)(const char*, char**)) {
    const char* start = skip_blanks(text);
    char* end = nullptr;
    const int saved = errno;
    const Number parsed = convert(start, &end);
    errno = saved;
    if (end == start) return false;
    value = parsed;
    return true;
}

}  // namespace

bool parse_double(const char* text, double& value) {
    return parse_floating(text, value, std::strtod);
}

bool parse_float(const char* text, float& value) {
    return parse_floating(text, value, std::strtof);
}

}  // namespace conio::detail
