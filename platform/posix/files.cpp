#include "platform/files.hpp"

#include <sys/stat.h>

namespace platform {

bool file_is_linked(std::FILE* file) {
    struct stat status {};
    if (fstat(fileno(file), &status) != 0) return true;  // cannot tell: assume it is
    return status.st_nlink > 0;
}

}  // namespace platform
