// Where the formatter's characters go: a caller's buffer that either cuts
// the text (snprintf-like) or is drained whenever it fills (console output).
// `total` always counts the whole text.
#pragma once

#include <cstddef>
#include <cstring>

namespace conio::detail {

// Copies a piece of text: short pieces, the common case, as two
// overlapping fixed-size copies instead of a call.
inline void copy_short(char* to, const char* text, std::size_t length) {
    if (length >= 8 && length <= 16) {
        std::memcpy(to, text, 8);
        std::memcpy(to + length - 8, text + length - 8, 8);
    } else if (length >= 4 && length < 8) {
        std::memcpy(to, text, 4);
        std::memcpy(to + length - 4, text + length - 4, 4);
    } else if (length < 4) {
        for (std::size_t i = 0; i < length; ++i) to[i] = text[i];
    } else {
        std::memcpy(to, text, length);
    }
}

struct format_sink {
    char* buffer;
    std::size_t capacity;  // characters the buffer holds (no room for NUL)
    std::size_t used;
    std::size_t total;
    void (*drain)(void* context, const char* text, std::size_t length);
    void* context;

    void put(char c) {
        if (used == capacity && !make_room()) {
            ++total;
            return;
        }
        buffer[used++] = c;
        ++total;
    }

    void fill(char c, std::size_t count) {
        if (count <= 16 && capacity - used >= count) {
            // A few padding characters, the common case, without a call.
            for (std::size_t i = 0; i < count; ++i) buffer[used + i] = c;
            used += count;
            total += count;
            return;
        }
        while (count != 0) {
            if (used == capacity && !make_room()) {
                total += count;
                return;
            }
            const std::size_t room = capacity - used;
            const std::size_t now = count < room ? count : room;
            std::memset(buffer + used, c, now);
            used += now;
            total += now;
            count -= now;
        }
    }

    void write(const char* text, std::size_t length) {
        if (length <= 16 && capacity - used >= length) {
            copy_short(buffer + used, text, length);
            used += length;
            total += length;
            return;
        }
        while (length != 0) {
            if (used == capacity && !make_room()) {
                total += length;
                return;
            }
            const std::size_t room = capacity - used;
            const std::size_t now = length < room ? length : room;
            std::memcpy(buffer + used, text, now);
            used += now;
            total += now;
            text += now;
            length -= now;
        }
    }

    void finish() {
        if (drain != nullptr && used != 0) {
            drain(context, buffer, used);
            used = 0;
        }
    }

private:
    bool make_room() {
        if (drain == nullptr || capacity == 0) return false;
        drain(context, buffer, used);
        used = 0;
        return true;
    }
};

}  // namespace conio::detail
