// Where an output goes: standard output, a device or FIFO written in place,
// or a regular file replaced whole. A regular file is written to a
// temporary file beside it, which is flushed, closed and checked and then
// renamed over the target; on any failure the temporary file is removed
// and the old file stays as it was. A symbolic link stays a link: the file
// it points to is the one replaced. Text goes through one fixed block.
#pragma once

#include <cstddef>
#include <cstdio>

#include "conio/conio.hpp"

namespace plan {

inline constexpr std::size_t PATH_SIZE = 4096;
inline constexpr std::size_t BLOCK_SIZE = 1 << 16;

struct output_file {
    std::FILE* stream = nullptr;
    bool to_standard_output = false;
    bool replacing = false;  // writing a temporary file to rename over target
    bool failed = false;
    int error = 0;                // errno of the first failure
    char target[PATH_SIZE] = {};  // the file (a link's target) to end up with the text
    char temporary[PATH_SIZE] = {};
    std::size_t used = 0;
    char block[BLOCK_SIZE];
};

// Opens the output named (nullptr or "-": standard output). False, with
// the error kept, when it cannot be opened.
bool output_open(output_file& out, const char* name);

// Writes the block out.
void output_flush(output_file& out);

// Finishes the output: flushes and closes, renames a temporary file over
// its target. False when anything failed since opening; then no temporary
// file is left.
bool output_close(output_file& out);

// Drops the output: a temporary file is removed, the target left as it was.
void output_abandon(output_file& out);

// Appends raw text.
void output_write(output_file& out, const char* text, std::size_t length);

// Appends one formatted text (a format text or a prepared format).
template <typename Format, typename... Args>
void output_print(output_file& out, const Format& format, const Args&... args) {
    std::size_t room = sizeof out.block - out.used;
    std::size_t length = 0;
    if constexpr (std::is_same_v<Format, conio::prepared_format>) {
        length = format.format(out.block + out.used, room, args...);
    } else {
        length = conio::format(out.block + out.used, room, format, args...);
    }
    if (length < room) {
        out.used += length;
        return;
    }
    output_flush(out);
    if constexpr (std::is_same_v<Format, conio::prepared_format>) {
        length = format.format(out.block, sizeof out.block, args...);
    } else {
        length = conio::format(out.block, sizeof out.block, format, args...);
    }
    if (length >= sizeof out.block) {  // longer than the block: never for these outputs
        out.failed = true;
        return;
    }
    out.used = length;
}

}  // namespace plan
