#include "platform/key_decoder.hpp"

namespace platform {
namespace {

constexpr int ENTER = 13;
constexpr int ESCAPE = 27;
// The rest of a sequence that has begun arrives at once; a person takes
// longer than this to type the next key.
constexpr int SEQUENCE_GAP_MS = 30;

int continuation_bytes(int lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 3;
    if (lead >= 0xE0) return 2;
    if (lead >= 0xC0) return 1;
    return 0;
}

bool is_continuation(int byte) { return byte >= 0x80 && byte < 0xC0; }

void put_back(const byte_source& source, int byte) {
    if (byte >= 0 && source.unread != nullptr) source.unread(source.context, byte);
}

}  // namespace

int decode_terminal_key(const byte_source& source) {
    const int first = source.next(source.context, -1);
    if (first < 0 || first == '\r' || first == '\n') return ENTER;
    if (first == ESCAPE) {
        const int second = source.next(source.context, SEQUENCE_GAP_MS);
        if (second < 0) return ESCAPE;
        if (second == '[') {
            // A control sequence ends with a byte from '@' to '~'.
            for (;;) {
                const int byte = source.next(source.context, SEQUENCE_GAP_MS);
                if (byte < 0 || (byte >= 0x40 && byte <= 0x7E)) break;
            }
        } else if (second == 'O') {
            source.next(source.context, SEQUENCE_GAP_MS);
        }
        return 0;
    }
    for (int left = continuation_bytes(first); left > 0; --left) {
        const int byte = source.next(source.context, SEQUENCE_GAP_MS);
        if (!is_continuation(byte)) {
            put_back(source, byte);
            break;
        }
    }
    return first;
}

int decode_stream_key(const byte_source& source) {
    const int key = source.next(source.context, -1);
    if (key < 0 || key == '\n') return ENTER;
    if (key == '\r') {
        const int next = source.next(source.context, -1);
        if (next != '\n') put_back(source, next);
        return ENTER;
    }
    for (int left = continuation_bytes(key); left > 0; --left) {
        const int byte = source.next(source.context, -1);
        if (!is_continuation(byte)) {
            put_back(source, byte);
            break;
        }
    }
    const int after = source.next(source.context, -1);
    if (after == '\r') {
        const int next = source.next(source.context, -1);
        if (next != '\n') put_back(source, next);
    } else if (after != '\n') {
        put_back(source, after);
    }
    return key;
}

}  // namespace platform
