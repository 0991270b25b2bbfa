// The console's own tone: KIOCSOUND on the controlling terminal when it is
// a Linux virtual console. The request takes the timer's divisor.
#include <linux/kd.h>
#include <sys/ioctl.h>

#include <cmath>

#include "platform/hardware.hpp"
#include "platform/posix/controlling_terminal.hpp"
#include "platform/posix/sound_devices.hpp"

namespace platform {
namespace {

bool console_open() {
    int mode = 0;
    const int terminal = controlling_terminal();
    return terminal >= 0 && ioctl(terminal, KDGETMODE, &mode) == 0;
}

void console_start(double frequency) {
    const auto divisor = static_cast<unsigned long>(std::lround(TIMER_CLOCK_HZ / frequency));
    ioctl(controlling_terminal(), KIOCSOUND, divisor);
}

void console_stop() { ioctl(controlling_terminal(), KIOCSOUND, 0UL); }

}  // namespace

const sound_device CONSOLE_TONE{"console tone", console_open, console_start, console_stop};

}  // namespace platform
