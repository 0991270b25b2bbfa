// Built where ALSA is not installed: the device never opens.
#include "platform/posix/sound_devices.hpp"

namespace platform {
namespace {

bool absent_open() { return false; }
void absent_start(double) {}
void absent_stop() {}

}  // namespace

const sound_device ALSA_SQUARE_WAVE{"alsa square wave (not built)", absent_open, absent_start,
                                    absent_stop};

}  // namespace platform
