#include <cmath>

#include "platform/sound.hpp"

namespace platform {

double fill_square_wave(std::int16_t* samples, std::size_t count, double frequency, unsigned rate,
                        std::int16_t amplitude, double phase) {
    const double period = static_cast<double>(rate) / frequency;  // samples per cycle
    const auto low = static_cast<std::int16_t>(-amplitude);
    for (std::size_t i = 0; i < count; ++i) {
        const double position = std::fmod(phase + static_cast<double>(i), period);
        samples[i] = position < period / 2 ? amplitude : low;
    }
    return std::fmod(phase + static_cast<double>(count), period);
}

}  // namespace platform
