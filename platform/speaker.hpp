// An emulation of the PC speaker's hardware: channel 2 of the 8253/8254
// interval timer (mode port 0x43, count port 0x42) and the system control
// port 0x61, whose bits 0 (timer gate) and 1 (speaker data) connect the
// timer's square wave to the speaker.
#pragma once

#include <cstdint>

#include "platform/hardware.hpp"
#include "platform/sound.hpp"

namespace platform {

inline constexpr std::uint16_t TIMER_COUNT_PORT = 0x42;
inline constexpr std::uint16_t TIMER_MODE_PORT = 0x43;
inline constexpr std::uint16_t CONTROL_PORT = 0x61;

class speaker_emulation {
public:
    explicit speaker_emulation(const sound_output& output) : output_(output) {}

    std::uint8_t in(std::uint16_t port) const;
    void out(std::uint16_t port, std::uint8_t value);

    std::uint16_t divisor() const { return divisor_; }
    bool sounding() const { return sounding_; }
    // The pitch of the timer's wave: TIMER_CLOCK_HZ / divisor, a divisor of 0
    // counting as 65536.
    double frequency() const;

private:
    void update_sound();

    sound_output output_;
    std::uint8_t access_ = 0;  // bits 4-5 of the last channel 2 mode byte
    bool high_byte_next_ = false;
    std::uint8_t low_byte_ = 0;
    std::uint16_t divisor_ = 0;
    std::uint8_t control_ = 0;
    bool sounding_ = false;
};

}  // namespace platform
