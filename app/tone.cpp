#include "app/tone.hpp"

void tone(std::int16_t, std::int32_t) {}
