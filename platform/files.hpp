// What the program needs to know of its open files beyond the C library.
#pragma once

#include <cstdio>

namespace platform {

// False when the open file no longer has a name in any directory (it, or
// the directory holding it, was removed while it was open).
bool file_is_linked(std::FILE* file);

}  // namespace platform
