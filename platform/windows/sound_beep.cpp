// The system's beep at the emulated speaker's pitch. Beep takes a length
// and blocks, so the tone is played when the speaker is switched off, for
// as long as it was on.
#include <windows.h>

#include <chrono>
#include <cmath>

#include "platform/sound.hpp"

namespace platform {
namespace {

double pitch = 0;
std::chrono::steady_clock::time_point switched_on;

bool beep_open() { return true; }

void beep_start(double frequency) {
    pitch = frequency;
    switched_on = std::chrono::steady_clock::now();
}

void beep_stop() {
    const auto on_for = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - switched_on);
    // Beep takes 37 to 32767 Hz.
    if (pitch >= 37 && pitch <= 32767 && on_for.count() > 0) {
        Beep(static_cast<DWORD>(std::lround(pitch)), static_cast<DWORD>(on_for.count()));
    }
}

const sound_device SYSTEM_BEEP{"system beep", beep_open, beep_start, beep_stop};

}  // namespace

const sound_device* const SOUND_DEVICES[] = {&SYSTEM_BEEP, nullptr};

}  // namespace platform
