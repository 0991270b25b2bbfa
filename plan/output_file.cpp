#include "plan/output_file.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace plan {

namespace {

void keep_error(output_file& out) {
    if (!out.failed) out.error = errno != 0 ? errno : EIO;
    out.failed = true;
}

bool copy_path(char (&to)[PATH_SIZE], const char* from) {
    const std::size_t length = std::strlen(from);
    if (length >= PATH_SIZE) return false;
    std::memcpy(to, from, length + 1);
    return true;
}

// Opens a new temporary file beside the target.
bool open_temporary(output_file& out) {
    const char* suffix = ".tmp-XXXXXX";
    const std::size_t length = std::strlen(out.target);
    if (length + std::strlen(suffix) >= PATH_SIZE) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(out.temporary, out.target, length);
    std::memcpy(out.temporary + length, suffix, std::strlen(suffix) + 1);
#ifdef _WIN32
    // No mkstemp: the name is made unique by trying the suffix's counter.
    for (int attempt = 0; attempt < 100 && out.stream == nullptr; ++attempt) {
        std::snprintf(out.temporary + length, PATH_SIZE - length, ".tmp-%06d", attempt);
        std::FILE* existing = std::fopen(out.temporary, "rb");
        if (existing != nullptr) {
            std::fclose(existing);
            continue;
        }
        out.stream = std::fopen(out.temporary, "wb");
    }
    return out.stream != nullptr;
#else
    const int descriptor = mkstemp(out.temporary);
    if (descriptor < 0) return false;
    // The new file gets the mode the target had, or the usual one.
    struct stat existing {};
    mode_t mode = 0;
    if (stat(out.target, &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(descriptor, mode) != 0) {
        close(descriptor);
        std::remove(out.temporary);
        return false;
    }
    out.stream = fdopen(descriptor, "wb");
    if (out.stream == nullptr) {
        close(descriptor);
        std::remove(out.temporary);
        return false;
    }
    return true;
#endif
}

}  // namespace

bool output_open(output_file& out, const char* name) {
    out.stream = nullptr;
    out.to_standard_output = false;
    out.replacing = false;
    out.failed = false;
    out.error = 0;
    out.used = 0;
    out.temporary[0] = '\0';
    errno = 0;
    if (name == nullptr || std::strcmp(name, "-") == 0) {
        out.to_standard_output = true;
        out.stream = stdout;
#ifdef _WIN32
        // The bytes as written: CR LF where a format asks for it, nothing added.
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        copy_path(out.target, "-");
        return true;
    }
    if (!copy_path(out.target, name)) {
        out.error = ENAMETOOLONG;
        out.failed = true;
        return false;
    }
#ifndef _WIN32
    // A link stays a link: the file it points to is replaced.
    struct stat link {};
    if (lstat(name, &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_SIZE];
        if (realpath(name, resolved) != nullptr) copy_path(out.target, resolved);
    }
#endif
    struct stat existing {};
    if (stat(out.target, &existing) == 0 && !S_ISREG(existing.st_mode)) {
        // A FIFO or a device: written in place.
        out.stream = std::fopen(out.target, "wb");
    } else {
        out.replacing = open_temporary(out);
    }
    if (out.stream == nullptr) {
        keep_error(out);
        return false;
    }
    return true;
}

void output_flush(output_file& out) {
    if (out.used != 0 && std::fwrite(out.block, 1, out.used, out.stream) != out.used) {
        keep_error(out);
    }
    out.used = 0;
}

void output_write(output_file& out, const char* text, std::size_t length) {
    while (length > 0) {
        if (out.used == sizeof out.block) output_flush(out);
        std::size_t part = sizeof out.block - out.used;
        if (part > length) part = length;
        std::memcpy(out.block + out.used, text, part);
        out.used += part;
        text += part;
        length -= part;
    }
}

bool output_close(output_file& out) {
    if (out.stream == nullptr) return !out.failed;
    output_flush(out);
    errno = 0;
    if (std::fflush(out.stream) != 0 || std::ferror(out.stream) != 0) keep_error(out);
    if (!out.to_standard_output && std::fclose(out.stream) != 0) keep_error(out);
    out.stream = nullptr;
    if (out.replacing) {
        if (!out.failed) {
#ifdef _WIN32
            // Windows' rename does not replace: the old file goes first.
            std::remove(out.target);
#endif
            if (std::rename(out.temporary, out.target) != 0) keep_error(out);
        }
        if (out.failed) std::remove(out.temporary);
    }
    return !out.failed;
}

void output_abandon(output_file& out) {
    if (out.stream != nullptr && !out.to_standard_output) std::fclose(out.stream);
    out.stream = nullptr;
    if (out.replacing) std::remove(out.temporary);
}

}  // namespace plan
