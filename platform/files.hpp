// The output file, written all or nothing. A regular file (or a name that
// does not exist yet) is never written in place: the bytes go to a new
// temporary file in the same directory, which replaces the file in one step
// when it is committed, so the old contents stay whole until then and no
// reader ever sees a part. A symbolic link stays a link: the file it names
// is the one replaced. Anything else (a FIFO, a device) is written straight,
// and so is standard output.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Room for a whole path, NUL included, on every system.
inline constexpr std::size_t PATH_TEXT_SIZE = 4096;

struct output_file {
    std::intptr_t handle = -1;  // where the bytes go (a descriptor, or a HANDLE)
    bool replacing = false;     // true: `temporary` replaces `target` at commit
    bool standard = false;      // true: standard output, left open at commit
    int error = 0;              // the errno value of the first failure; 0: none
    char target[PATH_TEXT_SIZE] = {};
    char temporary[PATH_TEXT_SIZE] = {};
};

// How the target is met when the output is opened.
enum class output_opening : std::uint8_t {
    // The target is opened now without cutting it (one that does not exist
    // is created empty), so a name that cannot be written is refused before
    // any work; a FIFO is opened without waiting for a reader.
    claim_now,
    // Nothing is made at the target before commit: a name that does not
    // exist stays absent when the output fails. A FIFO waits for a reader.
    replace_at_commit,
};

// Opens `name` for writing as `opening` says and, for a regular file or an
// absent one, creates the temporary file beside it. False, with nothing
// left open and `error` set, when the file or the temporary file cannot be
// opened. From here until commit or discard, a signal that ends the process
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT; Ctrl-C or a closed console on Windows)
// removes the temporary file; a file-size limit is a write failure.
bool output_open(output_file& file, const char* name, output_opening opening);

// Standard output, written straight and in binary (no line ends added).
bool output_open_standard(output_file& file);

// Writes all of `bytes`; false on any failure (a full disk, a file-size
// limit, a FIFO whose reader has gone), with `error` set.
bool output_write(output_file& file, const char* bytes, std::size_t length);

// Closes, then puts the temporary file in the target's place.
// False when any step failed; the temporary file is then removed and the
// target left as it was.
bool output_commit(output_file& file);

// Closes and removes the temporary file; the target is left as it was.
void output_discard(output_file& file);

}  // namespace platform
