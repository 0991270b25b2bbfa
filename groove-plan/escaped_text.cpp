#include "groove-plan/escaped_text.hpp"

#include <cstdio>

namespace plan {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence of a printable character that
// starts `text`, 0 when there is none (a control, a C1 control, a stray
// or overlong byte, a surrogate, a code point above U+10FFFF).
std::size_t printable_length(const unsigned char* text) {
    const unsigned char lead = text[0];
    if (lead >= 0x20 && lead < 0x7F) return 1;
    if (lead < 0xC2 || lead > 0xF4) return 0;
    if (lead < 0xE0) {
        // U+0080 to U+009F are the C1 controls.
        return is_continuation(text[1]) && !(lead == 0xC2 && text[1] < 0xA0) ? 2 : 0;
    }
    if (lead < 0xF0) {
        if (!is_continuation(text[1]) || !is_continuation(text[2])) return 0;
        if ((lead == 0xE0 && text[1] < 0xA0) || (lead == 0xED && text[1] >= 0xA0)) return 0;
        return 3;
    }
    if (!is_continuation(text[1]) || !is_continuation(text[2]) || !is_continuation(text[3])) {
        return 0;
    }
    if ((lead == 0xF0 && text[1] < 0x90) || (lead == 0xF4 && text[1] >= 0x90)) return 0;
    return 4;
}

}  // namespace

std::size_t escape_controls(char* out, std::size_t size, const char* text) {
    if (size == 0) return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t used = 0;
    while (*bytes != 0) {
        char piece[5];
        std::size_t length = printable_length(bytes);
        const char* from = reinterpret_cast<const char*>(bytes);
        if (length == 0) {
            const unsigned char byte = *bytes;
            length =
                byte == '\n' || byte == '\r' || byte == '\t'
                    ? static_cast<std::size_t>(std::snprintf(piece, sizeof piece, "\\%c",
                                                             byte == '\n'   ? 'n'
                                                             : byte == '\r' ? 'r'
                                                                            : 't'))
                    : static_cast<std::size_t>(std::snprintf(piece, sizeof piece, "\\x%02x", byte));
            from = piece;
            ++bytes;
        } else {
            bytes += length;
        }
        if (used + length >= size) break;
        for (std::size_t index = 0; index < length; ++index) out[used++] = from[index];
    }
    out[used] = '\0';
    return used;
}

}  // namespace plan
