// The formatter's inside: the sink its characters go to (a caller's buffer
// that either cuts the text, snprintf-like, or is drained whenever it
// fills, for console output), the padding around a converted field, and
// where a format's directive stands (for vpr). `total` always counts the
// whole text.
#pragma once

#include <cstddef>
#include <cstring>

#include "conio/detail/format_args.hpp"
#include "conio/detail/format_pieces.hpp"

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
    } else if (length >= 2 && length < 4) {
        std::memcpy(to, text, 2);
        std::memcpy(to + length - 2, text + length - 2, 2);
    } else if (length == 1) {
        to[0] = text[0];
    } else if (length != 0) {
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
        put_in_pieces(count, [c](char* to, std::size_t now) { std::memset(to, c, now); });
    }

    void write(const char* text, std::size_t length) {
        if (length <= 16 && capacity - used >= length) {
            copy_short(buffer + used, text, length);
            used += length;
            total += length;
            return;
        }
        put_in_pieces(length, [&text](char* to, std::size_t now) {
            std::memcpy(to, text, now);
            text += now;
        });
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

    // `count` characters, as many at a time as the buffer has room for,
    // draining it between; `copy` writes the next `now` of them at `to`.
    // Past a full buffer that cannot drain only `total` grows.
    template <typename Copy>
    void put_in_pieces(std::size_t count, const Copy& copy) {
        while (count != 0) {
            if (used == capacity && !make_room()) {
                total += count;
                return;
            }
            const std::size_t room = capacity - used;
            const std::size_t now = count < room ? count : room;
            copy(buffer + used, now);
            used += now;
            total += now;
            count -= now;
        }
    }
};

// Writes a field: the padding that `spec`'s width asks for (blanks on the
// left, or on the right with '-', or zeros after the prefix with '0' when
// `zero_fill` allows it), the prefix (a sign or "0x") and the body.
template <typename Body>
void put_padded(format_sink& sink, const conversion_spec& spec, const char* prefix,
                std::size_t prefix_length, std::size_t body_length, bool zero_fill,
                const Body& put_body) {
    const std::size_t length = prefix_length + body_length;
    const std::size_t width = static_cast<std::size_t>(spec.width);
    const std::size_t pad = width > length ? width - length : 0;
    const bool left = (spec.flags & FLAG_LEFT) != 0;
    const bool zeros = !left && zero_fill && (spec.flags & FLAG_ZERO) != 0;
    if (!left && !zeros) sink.fill(' ', pad);
    sink.write(prefix, prefix_length);
    if (zeros) sink.fill('0', pad);
    put_body();
    if (left) sink.fill(' ', pad);
}

// Writes a floating-point conversion (f F e E g G) of `value`.
void put_floating(format_sink& sink, const conversion_spec& spec, double value);

// Writes one conversion of `arg` (nullptr: none was given) as the
// formatter does, "%!" and the letter for an argument of another class.
void put_argument(format_sink& sink, const conversion_spec& spec, const format_arg* arg);

// Where the first directive of a format stands (the first "%" that is
// not "%%"), as the formatter reads it: its "%", just behind it (behind
// its conversion letter, or behind the character that leaves it unknown),
// and where its text starts in the printed text ("%%" in front of it
// prints as one character). Without a directive, all three are the end of
// the format.
struct directive_place {
    std::size_t start;
    std::size_t end;
    std::size_t printed_start;
};
directive_place find_directive(const char* format);

}  // namespace conio::detail
