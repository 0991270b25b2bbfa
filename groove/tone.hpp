// The alert tone on the PC speaker.
#pragma once

#include <cstdint>

namespace groove {

// Sounds the speaker at `frequency` Hz for `duration` ms of the program's
// clock and returns with it silent.
void tone(std::int16_t frequency, std::int32_t duration);

}  // namespace groove
