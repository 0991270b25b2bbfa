// vpr: one value shown by its spec, grouped, with an optional label.
#include <cstdint>
#include <cstring>

#include "conio/conio.hpp"
#include "conio/engineering.hpp"
#include "conio/float_kind.hpp"
#include "conio/grouping.hpp"
#include "conio/limits.hpp"

namespace conio {
namespace {

// The parts of a format spec around its one conversion.
struct directive_place {
    std::size_t start;          // the "%" of the conversion
    std::size_t end;            // just behind its conversion letter
    std::size_t printed_start;  // where its text starts in the printed text
};

directive_place find_directive(const char* format_text) {
    std::size_t printed = 0;
    std::size_t i = 0;
    while (format_text[i] != '\0') {
        if (format_text[i] != '%') {
            ++i;
            ++printed;
            continue;
        }
        if (format_text[i + 1] == '%') {
            i += 2;
            ++printed;
            continue;
        }
        const std::size_t start = i++;
        while (format_text[i] != '\0' && std::strchr("-+ #0123456789.*hlLqjzt", format_text[i])) {
            ++i;
        }
        if (format_text[i] != '\0') ++i;
        return {start, i, printed};
    }
    return {i, i, printed};
}

// How long the text behind the format's conversion prints.
std::size_t printed_suffix_length(const char* format_text) {
    char unused[1];
    return format(unused, sizeof unused, format_text + find_directive(format_text).end);
}

template <typename T>
T fetch(const void* address) {
    T value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

// Prints a value of an integer, character or string kind into `text`.
std::size_t print_plain(char* text, std::size_t capacity, const char* format_text,
                        const void* value, std::int8_t kind) {
    switch (kind) {
        case VK_CHAR: return format(text, capacity, format_text, int{fetch<char>(value)});
        case VK_STRING: return format(text, capacity, format_text, static_cast<const char*>(value));
        case VK_BYTE: return format(text, capacity, format_text, int{fetch<std::int8_t>(value)});
        case VK_UBYTE: return format(text, capacity, format_text, int{fetch<std::uint8_t>(value)});
        case VK_INT: return format(text, capacity, format_text, int{fetch<std::int16_t>(value)});
        case VK_UINT:
            return format(text, capacity, format_text, unsigned{fetch<std::uint16_t>(value)});
        case VK_LONG: return format(text, capacity, format_text, fetch<std::int32_t>(value));
        default: return format(text, capacity, format_text, fetch<std::uint32_t>(value));
    }
}

void refuse() { console_write("vpr ERROR\n"); }

// Writes the format "%.<decimals>[l]<letter><trailing>" that shows a bare
// spec with `decimals` (0 to 10); false when it does not fit `size`.
bool rebuild_bare_format(char* out, std::size_t size, int decimals, bool double_kind,
                         const char* letter) {
    const std::size_t trailing_length = std::strlen(letter + 1);
    const std::size_t length =
        2 + (decimals >= 10 ? 2 : 1) + (double_kind ? 1 : 0) + 1 + trailing_length;
    if (length >= size) return false;
    std::size_t at = 0;
    out[at++] = '%';
    out[at++] = '.';
    if (decimals >= 10) out[at++] = static_cast<char>('0' + decimals / 10);
    out[at++] = static_cast<char>('0' + decimals % 10);
    if (double_kind) out[at++] = 'l';
    std::memcpy(out + at, letter, trailing_length + 2);  // the letter, the text, its NUL
    return true;
}

}  // namespace

void vpr(const char* label, const void* value, const char* spec) {
    const std::int8_t kind = cf(spec);
    if (kind < VK_CHAR || kind > VK_DOUBLE) return refuse();

    const bool format_spec = std::strchr(spec, '%') != nullptr;
    const std::size_t spec_length = std::strlen(spec);
    char format_text[detail::FORMAT_SIZE];
    if (!detail::spec_fits(spec)) return refuse();
    if (format_spec) {
        std::memcpy(format_text, spec, spec_length + 1);
    } else {
        format_text[0] = '%';
        std::memcpy(format_text + 1, spec, spec_length + 1);
    }
    const directive_place place = format_spec ? find_directive(spec) : directive_place{0, 0, 0};

    char text[detail::VALUE_TEXT_SIZE];
    std::size_t length = 0;
    std::size_t number_end = 0;  // where the number's text ends
    if (kind != VK_FLOAT && kind != VK_DOUBLE) {
        length = print_plain(text, sizeof text, format_text, value, kind);
        if (length >= sizeof text) return refuse();
        number_end = length - printed_suffix_length(format_text);
    } else {
        const double number = read_floating(value, kind);
        detail::surrounding_text around{spec, place.start, spec + place.end,
                                        spec_length - place.end};
        if (!format_spec) {
            // Rebuilt around the conversion letter with the fewest exact
            // decimals; flags, width, precision and h/l/L are dropped.
            const char* letter = std::strpbrk(spec, "eEfFgG");
            around = {"", 0, letter + 1, std::strlen(letter + 1)};
            if (!rebuild_bare_format(format_text, sizeof format_text, ndec(value, spec),
                                     kind == VK_DOUBLE, letter)) {
                return refuse();
            }
        }
        length = format(text, sizeof text, format_text, number);
        if (length >= sizeof text) return refuse();
        number_end = length - printed_suffix_length(format_text);
        if (std::strpbrk(text, "eE") != nullptr) {
            if (!detail::engineering_text(number, kind, around, text, sizeof text, length)) {
                return refuse();
            }
            number_end = length;  // the mantissa ends at its blank
        }
    }

    if (kind >= VK_INT &&
        !detail::group_digits(text, length, sizeof text, place.printed_start, number_end)) {
        return refuse();
    }
    if (label[0] != '\0') {
        console_write(label);
        console_write(" = ");
    }
    console_write(text, length);
    if (std::strchr(spec, '\n') != nullptr && std::memchr(text, '\n', length) == nullptr) {
        console_write("\n");
    }
}

}  // namespace conio
