// The formatter's core: walks the format once, parses each directive into
// a conversion_spec and writes its argument through a format_sink.
#include <cstdint>
#include <cstring>

#include "conio/conio.hpp"
#include "conio/detail/compiler.hpp"
#include "conio/detail/float_text.hpp"
#include "conio/detail/format_parse.hpp"
#include "conio/detail/format_sink.hpp"

namespace conio::detail {
namespace {

std::uint64_t as_unsigned(const format_arg& arg) {
    if (arg.kind == format_arg::type::unsigned_integer) return arg.unsigned_value;
    const std::size_t bytes = arg.bytes < sizeof(int) ? sizeof(int) : arg.bytes;
    const auto bits = static_cast<std::uint64_t>(arg.signed_value);
    return bytes >= 8 ? bits : bits & ((std::uint64_t{1} << (8 * bytes)) - 1);
}

void put_mismatch(format_sink& sink, char letter) {
    sink.put('%');
    sink.put('!');
    sink.put(letter);
}

void put_integer(format_sink& sink, const conversion_spec& spec, const format_arg& arg) {
    bool negative = false;
    std::uint64_t magnitude = 0;
    const bool is_signed = spec.letter == 'd' || spec.letter == 'i';
    if (is_signed) {
        std::int64_t value = as_signed(arg);
        if (spec.length == length_modifier::h) value = static_cast<std::int16_t>(value);
        if (spec.length == length_modifier::hh) value = static_cast<std::int8_t>(value);
        negative = value < 0;
        magnitude =
            negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    } else {
        magnitude = as_unsigned(arg);
        if (spec.length == length_modifier::h) magnitude = static_cast<std::uint16_t>(magnitude);
        if (spec.length == length_modifier::hh) magnitude = static_cast<std::uint8_t>(magnitude);
    }

    const unsigned base = spec.letter == 'o'                           ? 8
                          : (spec.letter == 'x' || spec.letter == 'X') ? 16
                                                                       : 10;
    const char* digit_set = spec.letter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[24];
    int count = 0;
    for (std::uint64_t rest = magnitude; rest != 0; rest /= base) {
        digits[sizeof digits - 1 - count++] = digit_set[rest % base];
    }
    // The precision is the least number of digits; a zero shown with
    // precision 0 has none.
    std::size_t minimum = spec.precision < 0 ? 1 : static_cast<std::size_t>(spec.precision);
    const bool alternate = (spec.flags & FLAG_ALT) != 0;
    if (alternate && base == 8 && minimum <= static_cast<std::size_t>(count)) {
        minimum = static_cast<std::size_t>(count) + 1;
    }

    char prefix[2];
    std::size_t prefix_length = 0;
    if (negative) {
        prefix[prefix_length++] = '-';
    } else if (is_signed && (spec.flags & FLAG_PLUS) != 0) {
        prefix[prefix_length++] = '+';
    } else if (is_signed && (spec.flags & FLAG_SPACE) != 0) {
        prefix[prefix_length++] = ' ';
    } else if (alternate && base == 16 && magnitude != 0) {
        prefix[prefix_length++] = '0';
        prefix[prefix_length++] = spec.letter;
    }
    const auto shown = static_cast<std::size_t>(count);
    const std::size_t leading_zeros = minimum > shown ? minimum - shown : 0;
    put_padded(sink, spec, prefix, prefix_length, leading_zeros + shown, spec.precision < 0, [&] {
        sink.fill('0', leading_zeros);
        sink.write(digits + sizeof digits - count, shown);
    });
}

void put_string(format_sink& sink, const conversion_spec& spec, const char* text) {
    if (text == nullptr) text = "(null)";
    std::size_t length = 0;
    if (spec.precision < 0) {
        length = std::strlen(text);
    } else {
        const auto limit = static_cast<std::size_t>(spec.precision);
        while (length < limit && text[length] != '\0') ++length;
    }
    put_padded(sink, spec, "", 0, length, false, [&] { sink.write(text, length); });
}

void put_character(format_sink& sink, const conversion_spec& spec, char c) {
    put_padded(sink, spec, "", 0, 1, false, [&] { sink.put(c); });
}

bool put_quick_fixed(format_sink& sink, const conversion_spec& spec, double value) {
    char* const to = sink.buffer + sink.used;
    const char* const end = write_quick_fixed(to, sink.buffer + sink.capacity, spec, value);
    if (end == nullptr) return false;
    const auto length = static_cast<std::size_t>(end - to);
    sink.used += length;
    sink.total += length;
    return true;
}

void put_conversion(format_sink& sink, const conversion_spec& spec, const format_arg* arg) {
    // The usual case first: a fixed conversion of a floating value.
    if (arg != nullptr && arg->kind == format_arg::type::floating && is_quick_fixed(spec) &&
        put_quick_fixed(sink, spec, arg->floating_value)) {
        return;
    }
    switch (value_kind(spec.letter)) {
        case argument_kind::integer:
            if (!is_integer(arg)) return put_mismatch(sink, spec.letter);
            if (spec.letter == 'c') {
                return put_character(sink, spec, static_cast<char>(as_unsigned(*arg) & 0xFF));
            }
            return put_integer(sink, spec, *arg);
        case argument_kind::string:
            if (arg == nullptr || arg->kind != format_arg::type::string) {
                return put_mismatch(sink, spec.letter);
            }
            return put_string(sink, spec, arg->string_value);
        default:
            if (arg == nullptr || arg->kind != format_arg::type::floating) {
                return put_mismatch(sink, spec.letter);
            }
            return put_floating(sink, spec, arg->floating_value);
    }
}

CONIO_ALWAYS_INLINE void put_piece(format_sink& sink, const format_piece& piece,
                                   argument_list& arguments) {
    if (piece.kind == format_piece::type::literal) {
        sink.write(piece.text, piece.length);
    } else {
        put_conversion(sink, piece.spec, arguments.take());
    }
}

void format_into(format_sink& sink, const char* format, const format_arg* args, std::size_t count) {
    argument_list arguments{args, count, 0};
    for (const char* cursor = format; *cursor != '\0';) {
        put_piece(sink, next_piece(cursor, arguments), arguments);
    }
}

void drain_to_console(void*, const char* text, std::size_t length) { console_write(text, length); }

}  // namespace

void put_argument(format_sink& sink, const conversion_spec& spec, const format_arg* arg) {
    put_conversion(sink, spec, arg);
}

std::size_t vformat(char* out, std::size_t size, const char* format, const format_arg* args,
                    std::size_t count) {
    format_sink sink{out, size == 0 ? 0 : size - 1, 0, 0, nullptr, nullptr};
    format_into(sink, format, args, count);
    if (size != 0) out[sink.used] = '\0';
    return sink.total;
}

directive_place find_directive(const char* format) {
    argument_list none{nullptr, 0, 0};
    std::size_t printed = 0;
    const char* cursor = format;
    while (*cursor != '\0') {
        const char* start = cursor;
        const format_piece piece = next_piece(cursor, none);
        if (*start == '%' && start[1] != '%') {
            return {static_cast<std::size_t>(start - format),
                    static_cast<std::size_t>(cursor - format), printed};
        }
        printed += piece.length;
    }
    const auto end = static_cast<std::size_t>(cursor - format);
    return {end, end, printed};
}

void vprint(const char* format, const format_arg* args, std::size_t count) {
    char buffer[512];
    format_sink sink{buffer, sizeof buffer, 0, 0, drain_to_console, nullptr};
    format_into(sink, format, args, count);
    sink.finish();
}

}  // namespace conio::detail
