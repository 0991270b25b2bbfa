// The memory back end of files.hpp (platform/memory/files.cpp), for a build
// with no file system to write to, such as the browser page: every output,
// a named file's and standard output's alike, goes into one buffer, whose
// bytes are kept once the output is committed.
#pragma once

#include <cstddef>

namespace platform {

// The bytes of the last output committed (empty after a discard), valid
// until the next output is opened.
const char* memory_output_bytes();
std::size_t memory_output_size();

}  // namespace platform
