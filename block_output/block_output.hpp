// An output written through one fixed block buffer: exact bytes or
// formatted text (a format text, or a conio::compiled_format), every
// failure remembered with its errno value. The file underneath is written
// all or nothing (platform/files.hpp): until close succeeds, an existing
// file stays whole. Used by groove for CUTPATH.OUT and by groove-plan for
// every format it writes.
#pragma once

#include <cstddef>
#include <type_traits>

#include "conio/conio.hpp"
#include "platform/files.hpp"

// Keeps a function out of line, or inlines it, where the compiler knows
// how.
#if defined(__GNUC__)
#define BLOCK_OUTPUT_OUT_OF_LINE [[gnu::noinline]]
#define BLOCK_OUTPUT_INLINE [[gnu::always_inline]] inline
#else
#define BLOCK_OUTPUT_OUT_OF_LINE
#define BLOCK_OUTPUT_INLINE inline
#endif

namespace block_output {

// 256 KiB: fewer, larger writes take the system less time per byte than
// blocks of 64 KiB did; larger blocks gained little more for their memory.
inline constexpr std::size_t BLOCK_SIZE = 1 << 18;

struct file {
    platform::output_file output;
    bool open = false;
    bool failed = false;
    int error = 0;  // the errno value of the first failure; 0: none
    std::size_t used = 0;
    char block[BLOCK_SIZE];
};

// Opens `name` as `request` says (platform/files.hpp); false, with `error`
// (and out.output.refused) set, when it cannot be written.
bool open(file& out, const char* name, const platform::output_request& request);
// The same with every other choice of the request at its default.
bool open(file& out, const char* name, platform::output_opening opening);

// Opens standard output, written in binary.
bool open_standard(file& out);

// Writes the block buffer out; the file stays open.
void flush(file& out);

// Appends exact bytes.
void write(file& out, const char* bytes, std::size_t length);

// Writes out what is left and puts the file in the target's place; false,
// with the target left as it was, when any write, the flush or the close
// failed since the file was opened.
bool close(file& out);

// Closes without a file: the target is left as it was.
void abandon(file& out);

namespace detail {

// A line longer than the whole block: never for the formats written here.
void mark_too_long(file& out);

// A conio::compiled_format: an object whose format() takes the arguments.
template <typename Format, typename... Args>
concept compiled = requires(const Format& format, char* text, std::size_t size,
                            const Args&... args) {
    format.format(text, size, args...);
};

template <typename... Args>
std::size_t format_into(char* text, std::size_t size, conio::format_text<Args...> format,
                        const Args&... args) {
    return conio::format(text, size, format, args...);
}

// Declared inline, as print_with is: with the format's writers inlined into
// them, the compiler's own weighing would leave them out of line, a call
// for every row of a table.
template <typename Format, typename... Args>
requires compiled<Format, Args...>
inline std::size_t format_into(char* text, std::size_t size, const Format& format,
                               const Args&... args) {
    return format.format(text, size, args...);
}

// The text that did not fit the room left in the block: written again at
// the start of an empty one. Out of line, so that the usual print, which
// has room, formats in one place.
template <typename Format, typename... Args>
BLOCK_OUTPUT_OUT_OF_LINE void print_after_flush(file& out, const Format& format,
                                                const Args&... args) {
    flush(out);
    const std::size_t length = format_into(out.block, sizeof out.block, format, args...);
    if (length >= sizeof out.block) {
        mark_too_long(out);
        return;
    }
    out.used = length;
}

// Appends one formatted text, either way print is given its format.
// Inline as a hint only, as format_into: the fronts below always are.
template <typename Format, typename... Args>
inline void print_with(file& out, const Format& format, const Args&... args) {
    const std::size_t room = sizeof out.block - out.used;
    const std::size_t length = format_into(out.block + out.used, room, format, args...);
    if (length >= room) [[unlikely]] {
        print_after_flush(out, format, args...);
        return;
    }
    out.used += length;
}

}  // namespace detail

// Appends one formatted text; the format carries its own line ends.
template <typename... Args>
BLOCK_OUTPUT_INLINE void print(file& out, conio::format_text<Args...> format, const Args&... args) {
    detail::print_with(out, format, args...);
}

// The same with a conio::compiled_format.
template <typename Format, typename... Args>
requires detail::compiled<Format, Args...> BLOCK_OUTPUT_INLINE void print(file& out,
                                                                          const Format& format,
                                                                          const Args&... args) {
    detail::print_with(out, format, args...);
}

}  // namespace block_output

#undef BLOCK_OUTPUT_OUT_OF_LINE
#undef BLOCK_OUTPUT_INLINE
