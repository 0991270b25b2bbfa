// The names of the output's temporary files, the same on every back end:
// "<lead><file name>.<host>-<pid>-<attempt>.groove-tmp" beside the target,
// or the short form "<lead><host>-<pid>-<attempt>.groove-tmp" in the same
// directory for a file name too long to carry the rest. `lead` is "." on
// POSIX (a hidden file) and "" on Windows. The host and the process id in
// the name let a later run tell that a leftover's process is gone.
#pragma once

#include <cstddef>

namespace platform::temporary_name {

// Room for a host's name as it appears in a temporary file's name.
inline constexpr std::size_t HOST_TEXT_SIZE = 65;

// Copies `host` for use in a name: at most HOST_TEXT_SIZE - 1 bytes, every
// byte other than a letter, a digit, '-', '.' or '_' made '_'.
void host_for_names(char (&out)[HOST_TEXT_SIZE], const char* host);

// The temporary name for `target` (a path whose directory ends at the last
// of `separators`) into `out`; false when it does not fit.
bool compose(char* out, std::size_t size, const char* target, const char* separators,
             const char* lead, bool short_form, const char* host, unsigned long pid, int attempt);

// The process id of a temporary file of this host's from its name within
// the directory; 0 when `entry` is not such a name.
unsigned long leftover_pid(const char* entry, const char* lead, const char* host);

}  // namespace platform::temporary_name
