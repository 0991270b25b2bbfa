#include "platform/posix/controlling_terminal.hpp"

#include <fcntl.h>

namespace platform {

int controlling_terminal() {
    static const int descriptor = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    return descriptor;
}

}  // namespace platform
