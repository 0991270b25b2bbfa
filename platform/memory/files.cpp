// The output file kept in memory: one buffer, which the last commit leaves
// for memory_output_bytes. Nothing reaches a disk, so nothing is refused.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/files.hpp"
#include "platform/memory_output.hpp"

namespace platform {

namespace {

std::string written;
bool open = false;

bool start(output_file& file, bool standard) {
    file = output_file{};
    file.handle = 0;
    file.standard = standard;
    written.clear();
    open = true;
    return true;
}

}  // namespace

bool output_open(output_file& file, const char* name, const output_request& /*request*/) {
    if (!start(file, false)) return false;
    std::snprintf(file.target, sizeof file.target, "%s", name);
    return true;
}

bool output_open_standard(output_file& file) { return start(file, true); }

bool output_write(output_file& file, const char* bytes, std::size_t length) {
    if (!open) {
        file.error = EBADF;
        return false;
    }
    written.append(bytes, length);
    return true;
}

bool output_commit(output_file& file) {
    file.handle = -1;
    open = false;
    return file.error == 0;
}

void output_discard(output_file& file) {
    file.handle = -1;
    open = false;
    written.clear();
}

const char* memory_output_bytes() { return written.data(); }
std::size_t memory_output_size() { return written.size(); }

}  // namespace platform
