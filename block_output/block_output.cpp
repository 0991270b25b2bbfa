#include "block_output/block_output.hpp"

#include <cerrno>
#include <cstring>

namespace block_output {
namespace {

bool started(file& out, bool opened) {
    out.failed = !opened;
    out.error = opened ? 0 : out.output.error;
    out.used = 0;
    out.open = opened;
    return opened;
}

void fail(file& out, int error) {
    if (!out.failed) out.error = error != 0 ? error : EIO;
    out.failed = true;
}

}  // namespace

bool open(file& out, const char* name, const platform::output_request& request) {
    return started(out, platform::output_open(out.output, name, request));
}

bool open(file& out, const char* name, platform::output_opening opening) {
    platform::output_request request;
    request.opening = opening;
    return open(out, name, request);
}

bool open_standard(file& out) { return started(out, platform::output_open_standard(out.output)); }

void flush(file& out) {
    if (out.used != 0 && !platform::output_write(out.output, out.block, out.used)) {
        fail(out, out.output.error);
    }
    out.used = 0;
}

void write(file& out, const char* bytes, std::size_t length) {
    while (length > 0) {
        if (out.used == sizeof out.block) flush(out);
        std::size_t part = sizeof out.block - out.used;
        if (part > length) part = length;
        std::memcpy(out.block + out.used, bytes, part);
        out.used += part;
        bytes += part;
        length -= part;
    }
}

bool close(file& out) {
    if (!out.open) return !out.failed;
    out.open = false;
    flush(out);
    if (out.failed) {
        platform::output_discard(out.output);
        return false;
    }
    if (!platform::output_commit(out.output)) fail(out, out.output.error);
    return !out.failed;
}

void abandon(file& out) {
    if (!out.open) return;
    out.open = false;
    out.used = 0;
    platform::output_discard(out.output);
}

void detail::mark_too_long(file& out) { fail(out, EOVERFLOW); }

}  // namespace block_output
