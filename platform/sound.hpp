// Sound devices that can play the emulated speaker's square wave.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Start and stop of a tone, as the emulated speaker gives them.
struct sound_output {
    void (*start)(void* context, double frequency);
    void (*stop)(void* context);
    void* context;
};

// One way of making a sound. `open` tells whether it works here (and
// prepares it); every failure is silent: nothing is written to standard
// output or standard error.
struct sound_device {
    const char* name;
    bool (*open)();
    void (*start)(double frequency);
    void (*stop)();
};

// The devices of this system, best first, ending in a null entry.
extern const sound_device* const SOUND_DEVICES[];

// Plays through the first device of SOUND_DEVICES that opens.
sound_output system_sound_output();

// Fills `samples` with a square wave of `frequency` Hz at `rate` samples
// a second, starting high at `amplitude`; gives the next phase (in
// samples) so that a wave can be continued.
double fill_square_wave(std::int16_t* samples, std::size_t count, double frequency, unsigned rate,
                        std::int16_t amplitude, double phase = 0);

}  // namespace platform
