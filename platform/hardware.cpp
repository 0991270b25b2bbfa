// The default hardware: the emulated speaker and the program's clock.
#include "platform/hardware.hpp"

#include <chrono>

#include "platform/speaker.hpp"

namespace platform {
namespace {

const auto program_start = std::chrono::steady_clock::now();

speaker_emulation& emulated_speaker() {
    static speaker_emulation speaker(system_sound_output());
    return speaker;
}

std::uint8_t emulated_in(void*, std::uint16_t port) { return emulated_speaker().in(port); }
void emulated_out(void*, std::uint16_t port, std::uint8_t value) {
    emulated_speaker().out(port, value);
}

std::int32_t steady_clock_ms(void*) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - program_start);
    // Wraps like the PC's 32-bit counter.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsed.count()));
}

const hardware_io EMULATED{emulated_in, emulated_out, steady_clock_ms, nullptr};
const hardware_io* current = &EMULATED;

}  // namespace

void set_hardware(const hardware_io* io) { current = io != nullptr ? io : &EMULATED; }

std::uint8_t port_in(std::uint16_t port) { return current->port_in(current->context, port); }

void port_out(std::uint16_t port, std::uint8_t value) {
    current->port_out(current->context, port, value);
}

std::int32_t clock_ms() { return current->clock_ms(current->context); }

}  // namespace platform
