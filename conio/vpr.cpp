// vpr: one value shown by its spec, grouped, with an optional label.
#include <cstdint>
#include <cstring>

#include "conio/conio.hpp"
#include "conio/detail/engineering.hpp"
#include "conio/detail/float_kind.hpp"
#include "conio/detail/format_sink.hpp"
#include "conio/detail/grouping.hpp"
#include "conio/detail/limits.hpp"

namespace conio {
namespace {

// The value text, and where its number lies in it: from its conversion's
// first character to the end of what that conversion printed.
struct value_text {
    char text[detail::VALUE_TEXT_SIZE];
    std::size_t length;
    std::size_t number_start;
    std::size_t number_end;
};

// How long the text behind the format's conversion prints.
std::size_t printed_suffix_length(const char* format_text) {
    char unused[1];
    return format(unused, sizeof unused,
                  runtime_format(format_text + detail::find_directive(format_text).end));
}

template <typename T>
T fetch(const void* address) {
    T value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

// Prints a value of an integer, character or string kind into `text`.
std::size_t print_plain_value(char* text, std::size_t capacity, const char* format_text,
                              const void* value, std::int8_t kind) {
    const runtime_format_text format_of_spec = runtime_format(format_text);
    switch (kind) {
        case VK_CHAR: return format(text, capacity, format_of_spec, int{fetch<char>(value)});
        case VK_STRING:
            return format(text, capacity, format_of_spec, static_cast<const char*>(value));
        case VK_BYTE: return format(text, capacity, format_of_spec, int{fetch<std::int8_t>(value)});
        case VK_UBYTE:
            return format(text, capacity, format_of_spec, int{fetch<std::uint8_t>(value)});
        case VK_INT: return format(text, capacity, format_of_spec, int{fetch<std::int16_t>(value)});
        case VK_UINT:
            return format(text, capacity, format_of_spec, unsigned{fetch<std::uint16_t>(value)});
        case VK_LONG: return format(text, capacity, format_of_spec, fetch<std::int32_t>(value));
        default: return format(text, capacity, format_of_spec, fetch<std::uint32_t>(value));
    }
}

// Writes the format "%.<decimals>[l]<letter><trailing>" that shows a bare
// spec with `decimals` (0 to 10); false when it does not fit `size`.
bool rebuild_bare_format(char* out, std::size_t size, int decimals, bool double_kind,
                         const char* letter) {
    char head[detail::longest_decimals_format(true)];
    const std::size_t head_length =
        detail::put_decimals_format(head, decimals, double_kind, *letter);
    const std::size_t trailing_length = std::strlen(letter + 1);
    if (head_length + trailing_length >= size) return false;
    std::memcpy(out, head, head_length);
    std::memcpy(out + head_length, letter + 1, trailing_length + 1);  // the text and its NUL
    return true;
}

// The format: a format spec verbatim, a bare spec with "%" in front.
void make_format(char* format_text, const char* spec) {
    const std::size_t spec_length = std::strlen(spec);
    if (std::strchr(spec, '%') != nullptr) {
        std::memcpy(format_text, spec, spec_length + 1);
    } else {
        format_text[0] = '%';
        std::memcpy(format_text + 1, spec, spec_length + 1);
    }
}

// The value text of the integer, character and string kinds.
bool print_plain(value_text& shown, const char* format_text, const void* value, std::int8_t kind) {
    shown.length = print_plain_value(shown.text, sizeof shown.text, format_text, value, kind);
    if (shown.length >= sizeof shown.text) return false;
    shown.number_start = detail::find_directive(format_text).printed_start;
    shown.number_end = shown.length - printed_suffix_length(format_text);
    return true;
}

// The value text of VK_FLOAT and VK_DOUBLE: a bare spec rebuilt with the fewest
// exact decimals (flags, width, precision and h/l/L dropped), and a text
// that holds an exponent rewritten in engineering notation.
bool print_floating(value_text& shown, char* format_text, std::size_t format_size,
                    const void* value, const char* spec, std::int8_t kind) {
    // A bare spec's conversion starts the text; a format spec's directive
    // is found.
    detail::directive_place place{0, 0, 0};
    detail::surrounding_text around{};
    if (std::strchr(spec, '%') == nullptr) {
        const char* letter = std::strpbrk(spec, "eEfFgG");
        around = {"", 0, letter + 1, std::strlen(letter + 1)};
        if (!rebuild_bare_format(format_text, format_size, ndec(value, spec), kind == VK_DOUBLE,
                                 letter)) {
            return false;
        }
    } else {
        place = detail::find_directive(format_text);
        around = {spec, place.start, spec + place.end, std::strlen(spec) - place.end};
    }
    const double number = detail::read_floating(value, kind);
    shown.length = format(shown.text, sizeof shown.text, runtime_format(format_text), number);
    if (shown.length >= sizeof shown.text) return false;
    shown.number_start = place.printed_start;
    shown.number_end = shown.length - printed_suffix_length(format_text);
    if (std::strpbrk(shown.text, "eE") != nullptr) {
        if (!detail::engineering_text(number, kind, around, shown.text, sizeof shown.text,
                                      shown.length)) {
            return false;
        }
        shown.number_end = shown.length;  // the mantissa ends at its blank
    }
    return true;
}

// The label, the value text, and a line end when the spec
// holds one that the value text lost.
void put_shown(const char* label, const value_text& shown, const char* spec) {
    if (label[0] != '\0') {
        console_write(label);
        console_write(" = ");
    }
    console_write(shown.text, shown.length);
    if (std::strchr(spec, '\n') != nullptr &&
        std::memchr(shown.text, '\n', shown.length) == nullptr) {
        console_write("\n");
    }
}

void refuse() { console_write("vpr ERROR\n"); }

}  // namespace

void vpr(const char* label, const void* value, const char* spec) {
    const std::int8_t kind = cf(spec);
    if (kind < VK_CHAR || kind > VK_DOUBLE || !detail::spec_fits(spec)) return refuse();

    char format_text[detail::FORMAT_SIZE];
    make_format(format_text, spec);
    value_text shown;  // filled by the print step; left unset, as it is large
    const bool printed =
        kind == VK_FLOAT || kind == VK_DOUBLE
            ? print_floating(shown, format_text, sizeof format_text, value, spec, kind)
            : print_plain(shown, format_text, value, kind);
    if (!printed) return refuse();
    // The value text is printed as a text: it ends at a NUL character that
    // a %c of code 0 put into it.
    shown.length = std::strlen(shown.text);

    // Commas, for the 16- and 32-bit integers and the floating kinds.
    if (kind >= VK_INT && !detail::group_digits(shown.text, shown.length, sizeof shown.text,
                                                shown.number_start, shown.number_end)) {
        return refuse();
    }
    put_shown(label, shown, spec);
}

}  // namespace conio
