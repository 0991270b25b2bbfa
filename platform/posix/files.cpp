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

// Keeps the first failure's errno for the caller's message; always false.
bool failed(output_file& file) {
    if (file.error == 0) file.error = errno != 0 ? errno : EIO;
    return false;
}

// The handlers that remove the temporary file, and SIGXFSZ ignored, before
// the first file is opened; a second installation changes nothing.
void prepare_signals() {
    static bool installed = false;
    if (!installed) signals::install_ending_handlers();
    installed = true;
}

void start(output_file& file) {
    file.handle = -1;
    file.replacing = false;
    file.standard = false;
    file.error = 0;
    errno = 0;
    prepare_signals();
}

// "<directory of target>/.<file name of target>.<process id>-<attempt>.tmp"
bool temporary_name(char* out, std::size_t size, const char* target, int attempt) {
    const char* slash = std::strrchr(target, '/');
    const int directory_length = slash == nullptr ? 0 : static_cast<int>(slash - target) + 1;
    const char* base = slash == nullptr ? target : slash + 1;
    const int length = std::snprintf(out, size, "%.*s.%s.%ld-%d.tmp", directory_length, target,
                                     base, static_cast<long>(getpid()), attempt);
    return length > 0 && static_cast<std::size_t>(length) < size;
}

// Creates the temporary file with the permissions of the file it replaces,
// or (`keep_permissions` false) with the usual ones a new file gets.
int create_temporary(output_file& file, bool keep_permissions, mode_t permissions) {
    for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS; ++attempt) {
        if (!temporary_name(file.temporary, sizeof file.temporary, file.target, attempt)) {
            errno = ENAMETOOLONG;
            break;
        }
        // Prepared before the file exists, so that no moment is left in
        // which a signal would leave it behind.
        signals::remove_on_signal(file.temporary);
        const int descriptor =
            open(file.temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                 keep_permissions ? 0600 : 0666);
        if (descriptor >= 0) {
            if (!keep_permissions || fchmod(descriptor, permissions) == 0) return descriptor;
            const int saved_errno = errno;
            close(descriptor);
            unlink(file.temporary);
            errno = saved_errno;
            break;
        }
        if (errno != EEXIST) break;
    }
    failed(file);
    signals::remove_on_signal(nullptr);
    return -1;
}

bool start_replacement(output_file& file, bool keep_permissions, mode_t permissions) {
    const int descriptor = create_temporary(file, keep_permissions, permissions);
    if (descriptor < 0) return false;
    file.handle = descriptor;
    file.replacing = true;
    return true;
}

// A regular file: the target is where the link, if any, leads.
bool open_replacement(output_file& file, const char* name, mode_t permissions) {
    if (realpath(name, file.target) == nullptr) return failed(file);
    return start_replacement(file, true, permissions);
}

// A name that does not exist yet: the new file is made under that name.
bool open_absent(output_file& file, const char* name) {
    const std::size_t length = std::strlen(name);
    if (length >= sizeof file.target) {
        errno = ENAMETOOLONG;
        return failed(file);
    }
    std::memcpy(file.target, name, length + 1);
    return start_replacement(file, false, 0);
}

// A FIFO or a device takes the bytes directly, with writes that wait.
bool keep_straight(output_file& file, int descriptor) {
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        failed(file);
        close(descriptor);
        return false;
    }
    file.handle = descriptor;
    return true;
}

bool claim_now(output_file& file, const char* name) {
    // Not cut: the old contents stay until they are replaced. O_NONBLOCK:
    // a FIFO without a reader fails at once (ENXIO) instead of waiting.
    const int descriptor = open(name, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0) return failed(file);
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        failed(file);
        close(descriptor);
        return false;
    }
    if (S_ISREG(status.st_mode)) {
        close(descriptor);
        return open_replacement(file, name, status.st_mode & 07777);
    }
    return keep_straight(file, descriptor);
}

bool replace_at_commit(output_file& file, const char* name) {
    struct stat status {};
    if (stat(name, &status) != 0) {
        if (errno == ENOENT) return open_absent(file, name);
        return failed(file);
    }
    if (S_ISREG(status.st_mode)) return open_replacement(file, name, status.st_mode & 07777);
    int descriptor = -1;
    do {
        descriptor = open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return failed(file);
    return keep_straight(file, descriptor);
}

}  // namespace

bool output_open(output_file& file, const char* name, output_opening opening) {
    start(file);
    return opening == output_opening::claim_now ? claim_now(file, name)
                                                : replace_at_commit(file, name);
}

bool output_open_standard(output_file& file) {
    start(file);
    file.handle = STDOUT_FILENO;
    file.standard = true;
    return true;
}

bool output_write(output_file& file, const char* bytes, std::size_t length) {
    if (file.handle < 0) return false;
    const auto descriptor = static_cast<int>(file.handle);
    while (length > 0) {
        errno = 0;
        const ssize_t written = write(descriptor, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return failed(file);
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

bool output_commit(output_file& file) {
    if (file.handle < 0) return false;
    const auto descriptor = static_cast<int>(file.handle);
    file.handle = -1;
    if (file.standard) {
        file.standard = false;
        return true;
    }
    if (!file.replacing) return close(descriptor) == 0 || failed(file);
    file.replacing = false;
    // The close reports a write that failed late (NFS, quotas); only then
    // does the name move.
    const bool replaced = close(descriptor) == 0 && rename(file.temporary, file.target) == 0;
    if (!replaced) {
        failed(file);
        unlink(file.temporary);
    }
    signals::remove_on_signal(nullptr);
    return replaced;
}

void output_discard(output_file& file) {
    if (file.handle < 0) return;
    if (!file.standard) close(static_cast<int>(file.handle));
    file.handle = -1;
    file.standard = false;
    if (file.replacing) unlink(file.temporary);
    file.replacing = false;
    signals::remove_on_signal(nullptr);
}

}  // namespace platform
