// The output file on Windows: a temporary file beside the target
// (platform/temporary_name.hpp), written, flushed, closed and moved over it
// with MoveFileEx.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.hpp"
#include "platform/temporary_name.hpp"

namespace platform {
namespace {

constexpr int TEMPORARY_ATTEMPTS = 100;
constexpr char LEAD[] = "";
constexpr char SEPARATORS[] = "\\/:";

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

void start(output_file& file, bool sync) {
    file.handle = -1;
    file.replacing = false;
    file.standard = false;
    file.sync = sync;
    file.keep_read_only = false;
    file.error = 0;
    file.refused = output_refusal::none;
}

const char* this_host() {
    static char host[temporary_name::HOST_TEXT_SIZE] = {};
    static bool known = false;
    if (!known) {
        char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
        DWORD size = sizeof name;
        if (GetComputerNameA(name, &size) == 0) name[0] = '\0';
        temporary_name::host_for_names(host, name);
        known = true;
    }
    return host;
}

// Whether process `pid` has ended (or never was). One that cannot be
// opened for want of rights is alive.
bool process_gone(unsigned long pid) {
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

// Removes the temporary files of this host in the target's directory whose
// process is gone: killed outright, or before a power cut. This process is
// alive: its own temporary files may still be open.
void remove_leftovers(const char* target) {
    char path[PATH_TEXT_SIZE];
    std::size_t directory_length = 0;
    for (std::size_t index = 0; target[index] != '\0'; ++index) {
        if (std::strchr(SEPARATORS, target[index]) != nullptr) directory_length = index + 1;
    }
    const int length = std::snprintf(path, sizeof path, "%.*s*.groove-tmp",
                                     static_cast<int>(directory_length), target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const unsigned long pid = temporary_name::leftover_pid(found.cFileName, LEAD, this_host());
        if (pid == 0 || !process_gone(pid)) continue;
        const std::size_t name_length = std::strlen(found.cFileName);
        if (directory_length + name_length >= sizeof path) continue;
        std::memcpy(path + directory_length, found.cFileName, name_length + 1);
        DeleteFileA(path);
    } while (FindNextFileA(search, &found) != 0);
    FindClose(search);
}

// A name the system finds too long, whichever way it says so.
bool too_long(DWORD code) {
    return code == ERROR_FILENAME_EXCED_RANGE || code == ERROR_INVALID_NAME ||
           code == ERROR_PATH_NOT_FOUND;
}

bool open_replacement(output_file& file, const char* name, bool read_only) {
    const DWORD length = GetFullPathNameA(name, sizeof file.target, file.target, nullptr);
    if (length == 0) return failed(file);
    if (length >= sizeof file.target) {
        file.error = ENAMETOOLONG;
        return false;
    }
    static bool handler_installed = false;
    if (!handler_installed) handler_installed = SetConsoleCtrlHandler(remove_on_break, TRUE) != 0;
    remove_leftovers(file.target);
    bool short_form = false;
    for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS; ++attempt) {
        if (!temporary_name::compose(file.temporary, sizeof file.temporary, file.target, SEPARATORS,
                                     LEAD, short_form, this_host(), GetCurrentProcessId(),
                                     attempt)) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            if (short_form) break;
            short_form = true;
            --attempt;
            continue;
        }
        prepare_removal(file.temporary);
        const HANDLE temporary = CreateFileA(file.temporary, GENERIC_WRITE, FILE_SHARE_DELETE,
                                             nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (temporary != INVALID_HANDLE_VALUE) {
            file.handle = reinterpret_cast<std::intptr_t>(temporary);
            file.replacing = true;
            file.keep_read_only = read_only;
            return true;
        }
        const DWORD code = GetLastError();
        if (!short_form && too_long(code)) {
            short_form = true;
            --attempt;
            continue;
        }
        if (code != ERROR_FILE_EXISTS) break;
    }
    failed(file);
    prepare_removal(nullptr);
    return false;
}

// Moves the temporary file over the target. A read-only target (replaced
// as asked) takes the move only without its mark, which the new file then
// gets back.
bool move_into_place(const output_file& file) {
    if (file.keep_read_only) {
        const DWORD attributes = GetFileAttributesA(file.target);
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            SetFileAttributesA(file.target, attributes & ~FILE_ATTRIBUTE_READONLY);
        }
    }
    if (MoveFileExA(file.temporary, file.target,
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        return false;
    }
    if (file.keep_read_only) {
        const DWORD attributes = GetFileAttributesA(file.target);
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            SetFileAttributesA(file.target, attributes | FILE_ATTRIBUTE_READONLY);
        }
    }
    return true;
}

}  // namespace

bool output_open(output_file& file, const char* name, const output_request& request) {
    start(file, request.sync);
    // A read-only file cannot be opened for writing: it is known by its
    // mark, and refused unless it is to be replaced all the same.
    const DWORD attributes = GetFileAttributesA(name);
    const bool read_only = attributes != INVALID_FILE_ATTRIBUTES &&
                           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                           (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (read_only) {
        if (!request.replace_read_only) {
            file.refused = output_refusal::read_only;
            file.error = EACCES;
            return false;
        }
        return open_replacement(file, name, true);
    }
    // OPEN_ALWAYS: an existing file is not cut; a missing one is created.
    // OPEN_EXISTING: nothing is made at the target before commit.
    const DWORD disposition =
        request.opening == output_opening::claim_now ? OPEN_ALWAYS : OPEN_EXISTING;
    const HANDLE target =
        CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (request.opening == output_opening::replace_at_commit && code == ERROR_FILE_NOT_FOUND) {
            return open_replacement(file, name, false);
        }
        return failed(file);
    }
    if (GetFileType(target) != FILE_TYPE_DISK) {
        // A device or a pipe takes the bytes directly.
        file.handle = reinterpret_cast<std::intptr_t>(target);
        return true;
    }
    CloseHandle(target);
    return open_replacement(file, name, false);
}

bool output_open_standard(output_file& file) {
    start(file, false);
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
    const bool flushed = !file.sync || FlushFileBuffers(handle) != 0;
    const bool closed = CloseHandle(handle) != 0;
    const bool replaced = flushed && closed && move_into_place(file);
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
