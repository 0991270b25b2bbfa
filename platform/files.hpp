// The output file, written all or nothing. A regular file (or a name that
// does not exist yet) is never written in place: the bytes go to a new
// temporary file in the same directory, which replaces the file in one step
// when it is committed, so the old contents stay whole until then and no
// reader ever sees a part. A symbolic link stays a link: the file it names
// is the one replaced. Anything else (a FIFO, a device) is written straight.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Room for a whole path, NUL included, on every system.
inline constexpr std::size_t PATH_TEXT_SIZE = 4096;

struct output_file {
    std::intptr_t handle = -1;  // where the bytes go (a descriptor, or a HANDLE)
    bool replacing = false;     // true: `temporary` replaces `target` at commit
    char target[PATH_TEXT_SIZE] = {};
    char temporary[PATH_TEXT_SIZE] = {};
};

// Opens `name` for writing without cutting it (one that does not exist is
// created empty) and, for a regular file, creates the temporary file beside
// it. A FIFO is opened without waiting for a reader. False, with nothing
// left open, when the file or the temporary file cannot be opened. From
// here until commit or discard, a signal that ends the process removes the
// temporary file.
bool output_open(output_file& file, const char* name);

// Writes all of `bytes`; false on any failure (a full disk, a file-size
// limit, a FIFO whose reader has gone).
bool output_write(output_file& file, const char* bytes, std::size_t length);

// Closes, then puts the temporary file in the target's place.
// False when any step failed; the temporary file is then removed and the
// target left as it was.
bool output_commit(output_file& file);

// Closes and removes the temporary file; the target is left as it was.
void output_discard(output_file& file);

}  // namespace platform
