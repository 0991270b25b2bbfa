#include "platform/speaker.hpp"

namespace platform {
namespace {

constexpr std::uint8_t CHANNEL_2 = 0x80;  // bits 6-7 of the mode byte: 10
constexpr std::uint8_t CHANNEL_BITS = 0xC0;
constexpr std::uint8_t ACCESS_LOW = 0x10;
constexpr std::uint8_t ACCESS_HIGH = 0x20;
constexpr std::uint8_t ACCESS_BOTH = 0x30;
constexpr std::uint8_t SPEAKER_BITS = 0x03;  // timer gate and speaker data

}  // namespace

double speaker_emulation::frequency() const {
    return static_cast<double>(TIMER_CLOCK_HZ) /
           (divisor_ == 0 ? 65536.0 : static_cast<double>(divisor_));
}

std::uint8_t speaker_emulation::in(std::uint16_t port) const {
    if (port == CONTROL_PORT) return control_;
    if (port == TIMER_COUNT_PORT) return static_cast<std::uint8_t>(divisor_ & 0xFF);
    return 0xFF;  // nothing else is emulated: an open bus reads all ones
}

void speaker_emulation::out(std::uint16_t port, std::uint8_t value) {
    if (port == TIMER_MODE_PORT) {
        if ((value & CHANNEL_BITS) != CHANNEL_2) return;
        access_ = value & ACCESS_BOTH;
        high_byte_next_ = access_ == ACCESS_HIGH;
        return;
    }
    if (port == TIMER_COUNT_PORT) {
        if (access_ == ACCESS_LOW) {
            divisor_ = value;
        } else if (access_ == ACCESS_HIGH) {
            divisor_ = static_cast<std::uint16_t>(value << 8);
        } else if (!high_byte_next_) {
            low_byte_ = value;
            high_byte_next_ = true;
            return;  // the count loads once both bytes are in
        } else {
            divisor_ = static_cast<std::uint16_t>(low_byte_ | (value << 8));
            high_byte_next_ = false;
        }
        if (sounding_) output_.start(output_.context, frequency());
        return;
    }
    if (port == CONTROL_PORT) {
        control_ = value;
        update_sound();
    }
}

void speaker_emulation::update_sound() {
    const bool on = (control_ & SPEAKER_BITS) == SPEAKER_BITS;
    if (on == sounding_) return;
    sounding_ = on;
    if (on) {
        output_.start(output_.context, frequency());
    } else {
        output_.stop(output_.context);
    }
}

}  // namespace platform
