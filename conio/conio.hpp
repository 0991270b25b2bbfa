// conio: asking for and showing values on a text console.
//
// The library keeps no state between calls (apart from the console seam
// below), allocates nothing on the heap and works in fixed-size buffers on
// the stack. It never fails towards its caller: a spec it cannot use is
// reported by fixed lines on the console and the call returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "conio/detail/format_args.hpp"
#include "conio/detail/format_check.hpp"

namespace conio {

// ---------------------------------------------------------------------------
// Value kinds: what a conversion spec says about the variable behind a value.
// ---------------------------------------------------------------------------
inline constexpr std::int8_t VK_CHAR = 0;    // one 8-bit character
inline constexpr std::int8_t VK_STRING = 1;  // NUL-terminated byte string
inline constexpr std::int8_t VK_BYTE = 2;    // std::int8_t
inline constexpr std::int8_t VK_UBYTE = 3;   // std::uint8_t
inline constexpr std::int8_t VK_INT = 4;     // std::int16_t
inline constexpr std::int8_t VK_UINT = 5;    // std::uint16_t
inline constexpr std::int8_t VK_LONG = 6;    // std::int32_t
inline constexpr std::int8_t VK_ULONG = 7;   // std::uint32_t
inline constexpr std::int8_t VK_FLOAT = 8;   // 32-bit IEEE single
inline constexpr std::int8_t VK_DOUBLE = 9;  // 64-bit IEEE double
inline constexpr std::int8_t VK_BAD = -1;    // spec not classified (also -3)

// Classifies a conversion spec by the letters it holds. A negative result
// means the spec cannot be used; "cf ERROR" has then been printed as a line.
std::int8_t cf(const char* spec);

// The fewest decimals, 0 to 9, with which the float or double at `value`
// prints under the conversion letter of `spec` so that the text reads back
// within 1e-9 of the value; 10 when none does, 0 for infinities and NaN.
// `spec` is a bare spec ("lf", "f", "le", ...); with kind VK_FLOAT the value
// is read as a float, otherwise as a double.
int ndec(const void* value, const char* spec);

// Prints "label = " (only for a non-empty label) and the value at `value`,
// whose variable has the kind of `spec`: fewest exact decimals for a bare
// floating-point spec, commas between groups of three integer digits,
// engineering notation for floating-point text that carries an exponent.
// A line end follows only when the spec holds one. A spec that cannot be
// classified, or whose text would not fit the library's buffers, prints
// "vpr ERROR" as a line instead (after "cf ERROR" when unclassified).
void vpr(const char* label, const void* value, const char* spec);

// Asks for one value: prints "label [default units] ? ", reads one reply
// line and stores the value it holds, or the default converted to the
// variable's kind when it holds none. For VK_STRING the variable's current
// text is the default and its buffer must hold at least 40 bytes. Only the
// variable's own bytes are ever written.
void vin(const char* label, void* variable, const char* spec, double default_value,
         const char* units);

// The most characters of a reply line that vin reads (its buffer holds
// them and a NUL); the rest of a longer line is consumed and dropped.
inline constexpr std::size_t REPLY_LENGTH = 39;

// ---------------------------------------------------------------------------
// The console seam: where the library's text goes and where replies come
// from. By default standard output and standard input; tests and programs
// may install their own. Output is flushed before every read.
// ---------------------------------------------------------------------------
inline constexpr int CONSOLE_END = -1;    // read_char: end of input
inline constexpr int CONSOLE_ERROR = -2;  // read_char: read error

struct console_io {
    void (*write)(void* context, const char* text, std::size_t length);
    void (*flush)(void* context);
    // The next input byte (0 to 255), CONSOLE_END or CONSOLE_ERROR.
    int (*read_char)(void* context);
    void* context;
};

// Installs `io` (which must outlive its use) or, with nullptr, the standard
// streams again.
void set_console(const console_io* io);
// The io installed now (the standard streams' io when none was).
const console_io* installed_console();

// True once a read has met the end of the input or a read error.
bool input_ended();

// One byte of input (0 to 255), CONSOLE_END or CONSOLE_ERROR, after
// flushing the output; and one byte put back for the next read.
int read_char();
void unread_char(int byte);

// Writes text to the console (no formatting, no line end added).
void console_write(const char* text, std::size_t length);
void console_write(const char* text);
void console_flush();

// Reads one reply line: the whole line is consumed, its first
// `size` - 1 characters are stored NUL-terminated (the rest of the line is
// dropped), "\n", "\r\n" or a lone "\r" ends it. End of input before any character, or
// a read error, gives an empty reply.
void read_reply(char* reply, std::size_t size);

// ---------------------------------------------------------------------------
// The formatter: printf-style, with the system's one rounding rule for
// floating-point numbers. The exact value of the double is rounded to 16
// significant decimal digits (half up); that digit string is rounded at the
// last shown place (a first dropped digit of 5 or more raises the last kept
// one); digits past the 16th significant one print as 0. A zero of either
// sign prints without a minus sign; a negative value that rounds to zero
// keeps it.
//
// Conversions: c s d i u o x X f F e E g G %%, flags - + space # 0, width and
// precision (digits or *), length letters hh h l ll q L j z t (accepted; h and
// hh narrow an integer as C does). inf and nan print as inf, -inf, nan
// (INF, -INF, NAN for F E G).
//
// Arguments keep their C++ types. The format is checked against them when
// the program is compiled (see format_text below): as many as its
// conversions and '*'s take, each of the kind its conversion takes (an
// integer for d i u o x X c and '*', a floating value for f F e E g G, a C
// string for s); a mismatch does not compile. A format known only when the
// program runs is passed as runtime_format(text) and is not checked: there
// a conversion whose argument is missing or of another class prints the
// text "%!" followed by the conversion letter, such as "%!d", and takes
// that argument (if any) as used, and arguments beyond the conversions are
// ignored. An unknown conversion, or a "%" at the end of the format,
// prints the directive's own text unchanged.
// ---------------------------------------------------------------------------

// A format that is data, known only when the program runs.
struct runtime_format_text {
    const char* text;
};
constexpr runtime_format_text runtime_format(const char* text) { return {text}; }

// A format text as a template argument: a string literal or a constexpr
// character array, with its NUL.
template <std::size_t Size>
struct format_string {
    char text[Size]{};

    // Implicit, so that a template argument takes the literal itself.
    constexpr format_string(const char (&literal)[Size]) {  // NOLINT(google-explicit-constructor)
        for (std::size_t i = 0; i < Size; ++i) text[i] = literal[i];
    }
};

// One of two constant formats, chosen when the program runs:
// either<First, Second>(first). Both are checked.
template <format_string First, format_string Second>
struct format_choice {
    bool first;
};
template <format_string First, format_string Second>
constexpr format_choice<First, Second> either(bool first) {
    return {first};
}

// The format of a call with arguments of the types Args: a string literal
// or a constant text, checked by its constructor when the program is
// compiled; a choice of two such; or runtime_format(text).
template <typename... Args>
class basic_format_text {
public:
    // Implicit, so that a call takes the literal itself.
    // NOLINTNEXTLINE(google-explicit-constructor)
    consteval basic_format_text(const char* text) : text_(text) {
        detail::check_format<Args...>(text);
    }
    template <format_string First, format_string Second>
    // NOLINTNEXTLINE(google-explicit-constructor)
    constexpr basic_format_text(format_choice<First, Second> choice)
        : text_(choice.first ? First.text : Second.text) {
        detail::check_format<Args...>(First.text);
        detail::check_format<Args...>(Second.text);
    }
    // NOLINTNEXTLINE(google-explicit-constructor)
    constexpr basic_format_text(runtime_format_text text) : text_(text.text) {}

    constexpr const char* text() const { return text_; }

private:
    const char* text_;
};

// The type of a format parameter beside arguments `const Args&...`: the
// arguments alone decide Args, and only their kinds count, so that
// format_text<const char*> is also the format of a call with a string
// literal, and format_text<int> that of one with a long.
template <typename... Args>
using format_text = basic_format_text<detail::checked_as<Args>...>;

// snprintf-like: writes at most size - 1 characters and a NUL (nothing when
// size is 0) and returns the length of the whole text. For one format
// applied to many values, conio/compiled_format.hpp also writes each piece
// by code chosen for it when the program is compiled.
template <typename... Args>
std::size_t format(char* out, std::size_t size, format_text<Args...> text, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return detail::vformat(out, size, text.text(), nullptr, 0);
    } else {
        const detail::format_arg packed[] = {detail::make_format_arg(args)...};
        return detail::vformat(out, size, text.text(), packed, sizeof...(Args));
    }
}

// Formats straight onto the console, however long the text.
template <typename... Args>
void print(format_text<Args...> text, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        detail::vprint(text.text(), nullptr, 0);
    } else {
        const detail::format_arg packed[] = {detail::make_format_arg(args)...};
        detail::vprint(text.text(), packed, sizeof...(Args));
    }
}

}  // namespace conio

// conio's compiler switches stay inside conio.
#include "conio/detail/compiler_end.hpp"
