// Nothing to prepare on Windows: a closed standard stream already fails
// its writes, and there is no SIGPIPE.
#include "platform/terminal.hpp"

namespace platform {

void console_setup() {}

}  // namespace platform
