// The output file on Windows: a temporary file "NAME.PID-N.tmp" beside the
// target, written, closed and moved over it with MoveFileEx.
#include <windows.h>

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

bool open_replacement(output_file& file, const char* name) {
    const DWORD length = GetFullPathNameA(name, sizeof file.target, file.target, nullptr);
    if (length == 0 || length >= sizeof file.target) return false;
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
    prepare_removal(nullptr);
    return false;
}

}  // namespace

bool output_open(output_file& file, const char* name) {
    file.handle = -1;
    file.replacing = false;
    // OPEN_ALWAYS: an existing file is not cut; a missing one is created.
    const HANDLE target =
        CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) return false;
    if (GetFileType(target) != FILE_TYPE_DISK) {
        // A device or a pipe takes the bytes directly.
        file.handle = reinterpret_cast<std::intptr_t>(target);
        return true;
    }
    CloseHandle(target);
    return open_replacement(file, name);
}

bool output_write(output_file& file, const char* bytes, std::size_t length) {
    if (file.handle == -1) return false;
    while (length > 0) {
        const DWORD chunk = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length);
        DWORD written = 0;
        if (WriteFile(handle_of(file), bytes, chunk, &written, nullptr) == 0 || written == 0) {
            return false;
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
    if (!file.replacing) return CloseHandle(handle) != 0;
    file.replacing = false;
    const bool replaced = CloseHandle(handle) != 0 &&
                          MoveFileExA(file.temporary, file.target,
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!replaced) DeleteFileA(file.temporary);
    prepare_removal(nullptr);
    return replaced;
}

void output_discard(output_file& file) {
    if (file.handle == -1) return;
    CloseHandle(handle_of(file));
    file.handle = -1;
    if (file.replacing) DeleteFileA(file.temporary);
    file.replacing = false;
    prepare_removal(nullptr);
}

}  // namespace platform
