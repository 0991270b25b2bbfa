#include "platform/files.hpp"

#include <io.h>
#include <windows.h>

namespace platform {

bool file_is_linked(std::FILE* file) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(handle, &information) == 0) return true;  // cannot tell
    return information.nNumberOfLinks > 0;
}

}  // namespace platform
