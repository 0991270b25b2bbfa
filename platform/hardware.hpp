// The PC's I/O ports and millisecond clock, as the alert tone uses them.
// By default the ports reach an emulation of interval timer channel 2 and
// the system control port, which drives the machine's real sound devices;
// tests install their own.
#pragma once

#include <cstdint>

namespace platform {

// The rate of the clock that feeds the interval timer: a divisor d loaded
// into channel 2 gives a square wave of TIMER_CLOCK_HZ / d hertz.
inline constexpr std::int32_t TIMER_CLOCK_HZ = 1193180;

std::uint8_t port_in(std::uint16_t port);
void port_out(std::uint16_t port, std::uint8_t value);

// Milliseconds since the program started (a monotonic clock), wrapping as
// a signed 32-bit integer.
std::int32_t clock_ms();

struct hardware_io {
    std::uint8_t (*port_in)(void* context, std::uint16_t port);
    void (*port_out)(void* context, std::uint16_t port, std::uint8_t value);
    std::int32_t (*clock_ms)(void* context);
    void* context;
};

// Installs `io` (which must outlive its use) or, with nullptr, the
// emulated devices and the real clock again.
void set_hardware(const hardware_io* io);

}  // namespace platform
