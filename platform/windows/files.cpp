// The output file on Windows: a temporary file "NAME.PID-N.tmp" beside the
// target, written, closed and moved over it with MoveFileEx.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "platform/files.hpp"

namespace platform {
namespace {

constexpr int TEMPORARY_ATTEMPTS = 100;

// The console's break handler runs on a thread of its own: it sees the
// name only while `removal_prepared` is set.
char removal_path[PATH_TEXT_SIZE];
volatile LONG removal_prepared = 0;

// Ctrl-C, Ctrl-Break or a closed console window: the temporary file goes
// (it is open with FILE_SHARE_DELETE, so it vanishes when the process
// ends), then the next handler ends the process as usual.
BOOL WINAPI remove_on_break(DWORD) {
    if (removal_prepared != 0) DeleteFileA(removal_path);
    return FALSE;
}

void prepare_removal(const char* path) {
    removal_prepared = 0;
    if (path == nullptr) return;
    std::snprintf(removal_path, sizeof removal_path, "%s", path);
    removal_prepared = 1;
}

HANDLE handle_of(const output_file& file) { return reinterpret_cast<HANDLE>(file.handle); }

// The system's error as the errno value that names it in a message.
int error_number(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_WRITE_PROTECT: return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA: return EPIPE;
        default: return EIO;
    }
}

// Keeps the first failure for the caller's message; always false.
bool failed(output_file& file) {
    if (file.error == 0) file.error = error_number(GetLastError());
    return false;
}

void start(output_file& file) {
    file.handle = -1;
    file.replacing = false;
    file.standard = false;
    file.error = 0;
}

bool open_replacement(output_file& file, const char* name) {
    const DWORD length = GetFullPathNameA(name, sizeof file.target, file.target, nullptr);
    if (length == 0) return failed(file);
    if (length >= sizeof file.target) {
        file.error = ENAMETOOLONG;
        return false;
    }
    static bool handler_installed = false;
    if (!handler_installed) handler_installed = SetConsoleCtrlHandler(remove_on_break, TRUE) != 0;
    for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS; ++attempt) {
        const int written = std::snprintf(file.temporary, sizeof file.temporary, "%s.%lu-%d.tmp",
                                          file.target, GetCurrentProcessId(), attempt);
        if (written <= 0 || static_cast<std::size_t>(written) >= sizeof file.temporary) break;
        prepare_removal(file.temporary);
        const HANDLE temporary = CreateFileA(file.temporary, GENERIC_WRITE, FILE_SHARE_DELETE,
                                             nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (temporary != INVALID_HANDLE_VALUE) {
            file.handle = reinterpret_cast<std::intptr_t>(temporary);
            file.replacing = true;
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    failed(file);
    prepare_removal(nullptr);
    return false;
}

}  // namespace

bool output_open(output_file& file, const char* name, output_opening opening) {
    start(file);
    // OPEN_ALWAYS: an existing file is not cut; a missing one is created.
    // OPEN_EXISTING: nothing is made at the target before commit.
    const DWORD disposition = opening == output_opening::claim_now ? OPEN_ALWAYS : OPEN_EXISTING;
    const HANDLE target =
        CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (opening == output_opening::replace_at_commit && code == ERROR_FILE_NOT_FOUND) {
            return open_replacement(file, name);
        }
        return failed(file);
    }
    if (GetFileType(target) != FILE_TYPE_DISK) {
        // A device or a pipe takes the bytes directly.
        file.handle = reinterpret_cast<std::intptr_t>(target);
        return true;
    }
    CloseHandle(target);
    return open_replacement(file, name);
}

bool output_open_standard(output_file& file) {
    start(file);
    // The bytes as written: CR LF where a format asks for it, nothing added.
    _setmode(_fileno(stdout), _O_BINARY);
    const HANDLE standard = GetStdHandle(STD_OUTPUT_HANDLE);
    if (standard == INVALID_HANDLE_VALUE || standard == nullptr) {
        file.error = EBADF;
        return false;
    }
    file.handle = reinterpret_cast<std::intptr_t>(standard);
    file.standard = true;
    return true;
}

bool output_write(output_file& file, const char* bytes, std::size_t length) {
    if (file.handle == -1) return false;
    while (length > 0) {
        const DWORD chunk = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length);
        DWORD written = 0;
        if (WriteFile(handle_of(file), bytes, chunk, &written, nullptr) == 0 || written == 0) {
            return failed(file);
        }
        bytes += written;
        length -= written;
    }
    return true;
}

bool output_commit(output_file& file) {
    if (file.handle == -1) return false;
    const HANDLE handle = handle_of(file);
    file.handle = -1;
    if (file.standard) {
        file.standard = false;
        return true;
    }
    if (!file.replacing) return CloseHandle(handle) != 0 || failed(file);
    file.replacing = false;
    const bool replaced = CloseHandle(handle) != 0 &&
                          MoveFileExA(file.temporary, file.target,
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!replaced) {
        failed(file);
        DeleteFileA(file.temporary);
    }
    prepare_removal(nullptr);
    return replaced;
}

void output_discard(output_file& file) {
    if (file.handle == -1) return;
    if (!file.standard) CloseHandle(handle_of(file));
    file.handle = -1;
    file.standard = false;
    if (file.replacing) DeleteFileA(file.temporary);
    file.replacing = false;
    prepare_removal(nullptr);
}

}  // namespace platform
