// The last resort: the terminal bell, rung on the controlling terminal
// (never on standard output). It has no pitch and no length of its own.
#include <unistd.h>

#include "platform/posix/controlling_terminal.hpp"
#include "platform/posix/sound_devices.hpp"

namespace platform {
namespace {

bool bell_open() { return controlling_terminal() >= 0; }

void bell_start(double) {
    [[maybe_unused]] const ssize_t written = write(controlling_terminal(), "\a", 1);
}

void bell_stop() {}

}  // namespace

const sound_device TERMINAL_BELL{"terminal bell", bell_open, bell_start, bell_stop};

}  // namespace platform
