#include "platform/temporary_name.hpp"

#include <cstdio>
#include <cstring>

namespace platform::temporary_name {
namespace {

constexpr char SUFFIX[] = ".groove-tmp";
constexpr std::size_t SUFFIX_LENGTH = sizeof SUFFIX - 1;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool kept_in_names(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
           c == '.' || c == '_';
}

// The position of the '-' before the run of digits that ends at `end`
// (exclusive); 0 when the run is empty or no '-' precedes it.
std::size_t dash_before_digits(const char* text, std::size_t end) {
    std::size_t start = end;
    while (start > 0 && is_digit(text[start - 1])) --start;
    if (start == end || start == 0 || text[start - 1] != '-') return 0;
    return start - 1;
}

}  // namespace

void host_for_names(char (&out)[HOST_TEXT_SIZE], const char* host) {
    std::size_t length = 0;
    for (; host[length] != '\0' && length + 1 < sizeof out; ++length) {
        out[length] = kept_in_names(host[length]) ? host[length] : '_';
    }
    out[length] = '\0';
}

bool compose(char* out, std::size_t size, const char* target, const char* separators,
             const char* lead, bool short_form, const char* host, unsigned long pid, int attempt) {
    std::size_t directory_length = 0;
    for (std::size_t index = 0; target[index] != '\0'; ++index) {
        if (std::strchr(separators, target[index]) != nullptr) directory_length = index + 1;
    }
    const char* base = target + directory_length;
    const int length =
        short_form
            ? std::snprintf(out, size, "%.*s%s%s-%lu-%d%s", static_cast<int>(directory_length),
                            target, lead, host, pid, attempt, SUFFIX)
            : std::snprintf(out, size, "%.*s%s%s.%s-%lu-%d%s", static_cast<int>(directory_length),
                            target, lead, base, host, pid, attempt, SUFFIX);
    return length > 0 && static_cast<std::size_t>(length) < size;
}

unsigned long leftover_pid(const char* entry, const char* lead, const char* host) {
    const std::size_t length = std::strlen(entry);
    const std::size_t lead_length = std::strlen(lead);
    const std::size_t host_length = std::strlen(host);
    if (length <= SUFFIX_LENGTH || std::strcmp(entry + length - SUFFIX_LENGTH, SUFFIX) != 0 ||
        std::strncmp(entry, lead, lead_length) != 0) {
        return 0;
    }
    const std::size_t attempt_dash = dash_before_digits(entry, length - SUFFIX_LENGTH);
    const std::size_t pid_dash = attempt_dash == 0 ? 0 : dash_before_digits(entry, attempt_dash);
    if (pid_dash < lead_length + host_length) return 0;
    // The host closes either the short form's lead or the long form's
    // "<file name>.".
    const std::size_t host_start = pid_dash - host_length;
    if (std::strncmp(entry + host_start, host, host_length) != 0) return 0;
    const bool short_form = host_start == lead_length;
    if (!short_form && (host_start < lead_length + 2 || entry[host_start - 1] != '.')) return 0;
    unsigned long pid = 0;
    for (std::size_t index = pid_dash + 1; index < attempt_dash; ++index) {
        if (pid > 999999999UL) return 0;
        pid = pid * 10 + static_cast<unsigned long>(entry[index] - '0');
    }
    return pid;
}

}  // namespace platform::temporary_name
