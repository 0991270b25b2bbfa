#include "platform/posix/sound_devices.hpp"

namespace platform {

// Best first: the console's own tone and the PC speaker sound like the
// original; a square wave through ALSA comes next; the bell has no pitch.
const sound_device* const SOUND_DEVICES[] = {&CONSOLE_TONE, &PC_SPEAKER, &ALSA_SQUARE_WAVE,
                                             &TERMINAL_BELL, nullptr};

}  // namespace platform
