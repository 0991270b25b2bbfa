// Text from the command line or the file system made safe to show on one
// line of a terminal: control characters are written as escapes.
#pragma once

#include <cstddef>

namespace plan {

// Copies `text` into `out` (NUL-terminated, cut short at an escape's
// boundary when it does not fit) with every control character escaped:
// \n, \r and \t by name, the other C0 controls, DEL, the C1 controls
// (U+0080 to U+009F, as UTF-8 or as single bytes) and every byte that is
// not part of valid UTF-8 as \xNN. Printable UTF-8 is copied as it is.
// Gives the length written.
std::size_t escape_controls(char* out, std::size_t size, const char* text);

}  // namespace plan
