// The POSIX sound devices, each in its own file.
#pragma once

#include "platform/sound.hpp"

namespace platform {

extern const sound_device CONSOLE_TONE;
extern const sound_device PC_SPEAKER;
extern const sound_device ALSA_SQUARE_WAVE;
extern const sound_device TERMINAL_BELL;

}  // namespace platform
