// The output table file: bytes written exactly as given (CR LF included),
// through one fixed block buffer, every failure remembered. The file is
// replaced all or nothing (platform/files.hpp): until table_close succeeds,
// an existing table stays whole.
#pragma once

#include <cstddef>

#include "conio/conio.hpp"
#include "platform/files.hpp"

struct table_file {
    platform::output_file output;
    bool open = false;
    bool failed = false;
    std::size_t used = 0;
    char block[1 << 16];
};

// Opens the file for its table without cutting it (creating it empty when
// it does not exist); false when it cannot be written.
bool table_open(table_file& file, const char* name);

// Writes the block buffer out; the file stays open.
void table_flush(table_file& file);

// Writes out what is left and puts the table in the file's place; false,
// with the file left as it was, when any write, the flush or the close
// failed since the file was opened.
bool table_close(table_file& file);

// Closes without a table: the file is left as it was.
void table_abandon(table_file& file);

template <typename... Args>
std::size_t format_line(char* out, std::size_t size, const char* format_text, const Args&... args) {
    return conio::format(out, size, format_text, args...);
}

template <typename... Args>
std::size_t format_line(char* out, std::size_t size, const conio::prepared_format& format,
                        const Args&... args) {
    return format.format(out, size, args...);
}

// Appends one formatted line (the format, a text or a prepared format,
// carries its own line end).
template <typename Format, typename... Args>
void table_print(table_file& file, const Format& format, const Args&... args) {
    std::size_t room = sizeof file.block - file.used;
    std::size_t length = format_line(file.block + file.used, room, format, args...);
    if (length >= room) {
        table_flush(file);
        room = sizeof file.block;
        length = format_line(file.block, room, format, args...);
        if (length >= room) {  // a line longer than the block: never for the table's formats
            file.failed = true;
            return;
        }
    }
    file.used += length;
}
