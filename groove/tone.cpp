// The alert tone, driving the interval timer and speaker ports directly.
#include "groove/tone.hpp"

#include "platform/hardware.hpp"

namespace groove {

namespace {

constexpr std::uint8_t CHANNEL_2_SQUARE_WAVE = 0xB6;  // channel 2, low then high byte, mode 3
constexpr std::uint16_t TIMER_COUNT = 0x42;
constexpr std::uint16_t TIMER_MODE = 0x43;
constexpr std::uint16_t SYSTEM_CONTROL = 0x61;
constexpr std::uint8_t SPEAKER_ON = 0x03;  // timer gate and speaker data

}  // namespace

void tone(std::int16_t frequency, std::int32_t duration) {
    // A frequency of 0 has no divisor: nothing is programmed, nothing sounds.
    if (frequency == 0) return;
    // The low 16 bits of the truncated quotient, as the timer takes them.
    const auto divisor =
        static_cast<std::uint16_t>(platform::TIMER_CLOCK_HZ / std::int32_t{frequency});
    platform::port_out(TIMER_MODE, CHANNEL_2_SQUARE_WAVE);
    platform::port_out(TIMER_COUNT, static_cast<std::uint8_t>(divisor & 0xFF));
    platform::port_out(TIMER_COUNT, static_cast<std::uint8_t>(divisor >> 8));
    const std::int32_t start = platform::clock_ms();
    platform::port_out(SYSTEM_CONTROL, platform::port_in(SYSTEM_CONTROL) | SPEAKER_ON);
    // A busy wait: the clock is polled without sleeping or yielding.
    std::int32_t elapsed = 0;
    do {
        elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(platform::clock_ms()) -
                                            static_cast<std::uint32_t>(start));
    } while (elapsed < duration);
    platform::port_out(SYSTEM_CONTROL,
                       platform::port_in(SYSTEM_CONTROL) & static_cast<std::uint8_t>(~SPEAKER_ON));
}

}  // namespace groove
