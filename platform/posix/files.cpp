// The output file on POSIX systems: a temporary file ".NAME.PID-N.tmp"
// beside the target, written, closed and renamed over it.
#include "platform/files.hpp"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/posix/signals.hpp"

namespace platform {
namespace {

static_assert(PATH_TEXT_SIZE >= PATH_MAX, "realpath needs PATH_MAX bytes");

// A name left by a run that was killed may hold the first choice.
constexpr int TEMPORARY_ATTEMPTS = 100;

// "<directory of target>/.<file name of target>.<process id>-<attempt>.tmp"
bool temporary_name(char* out, std::size_t size, const char* target, int attempt) {
    const char* slash = std::strrchr(target, '/');
    const int directory_length = slash == nullptr ? 0 : static_cast<int>(slash - target) + 1;
    const char* base = slash == nullptr ? target : slash + 1;
    const int length = std::snprintf(out, size, "%.*s.%s.%ld-%d.tmp", directory_length, target,
                                     base, static_cast<long>(getpid()), attempt);
    return length > 0 && static_cast<std::size_t>(length) < size;
}

// Creates the temporary file with the permissions of the file it replaces.
int create_temporary(output_file& file, mode_t permissions) {
    for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS; ++attempt) {
        if (!temporary_name(file.temporary, sizeof file.temporary, file.target, attempt)) break;
        // Prepared before the file exists, so that no moment is left in
        // which a signal would leave it behind.
        signals::remove_on_signal(file.temporary);
        const int descriptor =
            open(file.temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            if (fchmod(descriptor, permissions) == 0) return descriptor;
            close(descriptor);
            unlink(file.temporary);
            break;
        }
        if (errno != EEXIST) break;
    }
    signals::remove_on_signal(nullptr);
    return -1;
}

// A regular file: the target is where the link, if any, leads.
bool open_replacement(output_file& file, const char* name, mode_t permissions) {
    if (realpath(name, file.target) == nullptr) return false;
    const int descriptor = create_temporary(file, permissions);
    if (descriptor < 0) return false;
    file.handle = descriptor;
    file.replacing = true;
    return true;
}

}  // namespace

bool output_open(output_file& file, const char* name) {
    file.handle = -1;
    file.replacing = false;
    // Not cut: the old contents stay until they are replaced. O_NONBLOCK:
    // a FIFO without a reader fails at once (ENXIO) instead of waiting.
    const int descriptor = open(name, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0) return false;
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        close(descriptor);
        return false;
    }
    if (S_ISREG(status.st_mode)) {
        close(descriptor);
        return open_replacement(file, name, status.st_mode & 07777);
    }
    // A FIFO or a device takes the bytes directly, with writes that wait.
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(descriptor);
        return false;
    }
    file.handle = descriptor;
    return true;
}

bool output_write(output_file& file, const char* bytes, std::size_t length) {
    if (file.handle < 0) return false;
    const auto descriptor = static_cast<int>(file.handle);
    while (length > 0) {
        const ssize_t written = write(descriptor, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

bool output_commit(output_file& file) {
    if (file.handle < 0) return false;
    const auto descriptor = static_cast<int>(file.handle);
    file.handle = -1;
    if (!file.replacing) return close(descriptor) == 0;
    file.replacing = false;
    // The close reports a write that failed late (NFS, quotas); only then
    // does the name move.
    const bool replaced = close(descriptor) == 0 && rename(file.temporary, file.target) == 0;
    if (!replaced) unlink(file.temporary);
    signals::remove_on_signal(nullptr);
    return replaced;
}

void output_discard(output_file& file) {
    if (file.handle < 0) return;
    close(static_cast<int>(file.handle));
    file.handle = -1;
    if (file.replacing) unlink(file.temporary);
    file.replacing = false;
    signals::remove_on_signal(nullptr);
}

}  // namespace platform
