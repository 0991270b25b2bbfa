// The PC speaker input device of the pcspkr driver: an event device that
// takes EV_SND / SND_TONE events with the pitch in Hz.
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "platform/posix/sound_devices.hpp"

namespace platform {
namespace {

int speaker_device = -1;

bool plays_tones(int descriptor) {
    unsigned long sound_bits = 0;
    if (ioctl(descriptor, EVIOCGBIT(EV_SND, sizeof sound_bits), &sound_bits) < 0) return false;
    return (sound_bits & (1UL << SND_TONE)) != 0;
}

bool pcspkr_open() {
    char path[32];
    for (int number = 0; number < 32; ++number) {
        std::snprintf(path, sizeof path, "/dev/input/event%d", number);
        const int descriptor = open(path, O_WRONLY | O_CLOEXEC);
        if (descriptor < 0) continue;
        if (plays_tones(descriptor)) {
            speaker_device = descriptor;
            return true;
        }
        close(descriptor);
    }
    return false;
}

void send_tone(int hertz) {
    struct input_event event {};
    event.type = EV_SND;
    event.code = SND_TONE;
    event.value = hertz;
    [[maybe_unused]] const ssize_t written = write(speaker_device, &event, sizeof event);
}

void pcspkr_start(double frequency) { send_tone(static_cast<int>(std::lround(frequency))); }
void pcspkr_stop() { send_tone(0); }

}  // namespace

const sound_device PC_SPEAKER{"pc speaker", pcspkr_open, pcspkr_start, pcspkr_stop};

}  // namespace platform
