// The alert tone over a recording port layer and a scripted clock, the
// emulated speaker, and the square wave that plays it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "console_capture.hpp"
#include "groove/groove.hpp"
#include "groove/tone.hpp"
#include "platform/hardware.hpp"
#include "platform/sound.hpp"
#include "platform/speaker.hpp"

namespace {

struct operation {
    char kind;  // 'i' port read, 'o' port write, 'c' clock read
    std::uint16_t port;
    std::uint8_t value;
    bool operator==(const operation&) const = default;
};

// Ports that remember what was written, and a clock that steps by a
// fixed amount every `reads_per_step` readings.
class recording_hardware {
public:
    recording_hardware(std::int32_t step_ms, int reads_per_step, std::uint8_t control)
        : step_(step_ms), reads_per_step_(reads_per_step), control_(control) {
        io_ = {in, out, clock, this};
        platform::set_hardware(&io_);
    }
    ~recording_hardware() { platform::set_hardware(nullptr); }
    recording_hardware(const recording_hardware&) = delete;
    recording_hardware& operator=(const recording_hardware&) = delete;

    std::vector<operation> log;
    std::int32_t now = 1000;  // the clock need not start at 0

private:
    static std::uint8_t in(void* context, std::uint16_t port) {
        auto* self = static_cast<recording_hardware*>(context);
        const std::uint8_t value = port == 0x61 ? self->control_ : 0;
        self->log.push_back({'i', port, value});
        return value;
    }
    static void out(void* context, std::uint16_t port, std::uint8_t value) {
        auto* self = static_cast<recording_hardware*>(context);
        if (port == 0x61) self->control_ = value;
        self->log.push_back({'o', port, value});
    }
    static std::int32_t clock(void* context) {
        auto* self = static_cast<recording_hardware*>(context);
        self->log.push_back({'c', 0, 0});
        const std::int32_t reading = self->now;
        if (++self->reads_ % self->reads_per_step_ == 0) self->now += self->step_;
        return reading;
    }

    platform::hardware_io io_{};
    std::int32_t step_;
    int reads_per_step_;
    std::uint8_t control_;
    int reads_ = 0;
};

std::uint16_t loaded_divisor(const std::vector<operation>& log) {
    std::vector<std::uint8_t> counts;
    for (const operation& op : log) {
        if (op.kind == 'o' && op.port == 0x42) counts.push_back(op.value);
    }
    return counts.size() == 2 ? static_cast<std::uint16_t>(counts[0] | (counts[1] << 8)) : 0;
}

TEST(Tone, PortSequenceFor440Hz) {
    recording_hardware hardware(1, 1, 0xA4);  // bits 2-7 set in a pattern
    groove::tone(440, 3);
    const std::vector<operation> start(hardware.log.begin(), hardware.log.begin() + 6);
    const std::vector<operation> expected_start = {
        {'o', 0x43, 0xB6}, {'o', 0x42, 0x97}, {'o', 0x42, 0x0A},
        {'c', 0, 0},       {'i', 0x61, 0xA4}, {'o', 0x61, 0xA7},
    };
    EXPECT_EQ(start, expected_start);
    const std::vector<operation> end(hardware.log.end() - 2, hardware.log.end());
    const std::vector<operation> expected_end = {{'i', 0x61, 0xA7}, {'o', 0x61, 0xA4}};
    EXPECT_EQ(end, expected_end);
}

// The port accesses alone, whenever the clock is read between them: the
// timer programmed (0xB6 to 0x43, the divisor's low then high byte to
// 0x42), bits 0 and 1 of 0x61 set with the other bits as read, nothing
// touched while the tone sounds, the two bits cleared the same way.
TEST(Tone, PortAccessesAreTheTimerAndTheSpeakerGate) {
    const struct {
        std::int16_t frequency;
        std::int32_t duration;
        std::uint8_t control;  // port 0x61 as the tone finds it
        std::uint8_t low, high;
    } cases[] = {
        {440, 100, 0x00, 0x97, 0x0A}, {440, 100, 0xFC, 0x97, 0x0A}, {440, 3, 0xA4, 0x97, 0x0A},
        {440, 100, 0x03, 0x97, 0x0A}, {19, 50, 0x5A, 0x4E, 0xF5},   {1000, 1, 0x10, 0xA9, 0x04},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frequency << " Hz, 0x61 = " << int{c.control});
        recording_hardware hardware(1, 1, c.control);
        groove::tone(c.frequency, c.duration);
        std::vector<operation> ports;
        for (const operation& op : hardware.log) {
            if (op.kind != 'c') ports.push_back(op);
        }
        const auto on = static_cast<std::uint8_t>(c.control | 0x03);
        const auto off = static_cast<std::uint8_t>(c.control & 0xFC);
        const std::vector<operation> expected = {
            {'o', 0x43, 0xB6}, {'o', 0x42, c.low}, {'o', 0x42, c.high}, {'i', 0x61, c.control},
            {'o', 0x61, on},   {'i', 0x61, on},    {'o', 0x61, off},
        };
        EXPECT_EQ(ports, expected);
    }
}

TEST(Tone, DivisorIsTheQuotientsLow16Bits) {
    const struct {
        std::int16_t frequency;
        std::uint16_t divisor;
    } rows[] = {{440, 2711}, {19, 62798}, {18, 751}, {1, 13532}, {-440, 62825}, {32767, 36}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frequency);
        recording_hardware hardware(1, 1, 0);
        groove::tone(row.frequency, 1);
        EXPECT_EQ(loaded_divisor(hardware.log), row.divisor);
    }
}

TEST(Tone, ShortDurationsSwitchOnReadOnceAndOff) {
    for (std::int32_t duration : {0, -5, INT32_MIN}) {
        SCOPED_TRACE(duration);
        recording_hardware hardware(1, 1, 0);
        groove::tone(440, duration);
        const std::vector<operation> tail(hardware.log.begin() + 3, hardware.log.end());
        const std::vector<operation> expected = {
            {'c', 0, 0}, {'i', 0x61, 0}, {'o', 0x61, 3},
            {'c', 0, 0}, {'i', 0x61, 3}, {'o', 0x61, 0},
        };
        EXPECT_EQ(tail, expected);
    }
}

TEST(Tone, LastsUntilTheClockHasAdvancedByTheDuration) {
    // A clock of 55 ms steps (a step every 4 readings): 100 ms is two steps.
    recording_hardware hardware(55, 4, 0);
    const std::int32_t started = hardware.now;
    groove::tone(440, 100);
    EXPECT_EQ(hardware.now - started, 110);
    EXPECT_EQ(hardware.log.back(), (operation{'o', 0x61, 0}));
}

TEST(Tone, FrequencyZeroSoundsNothing) {
    recording_hardware hardware(1, 1, 0);
    groove::tone(0, 100);
    EXPECT_TRUE(hardware.log.empty());
}

struct recorded_sound {
    std::vector<std::string> events;
    static void start(void* context, double frequency) {
        char text[32];
        std::snprintf(text, sizeof text, "start %.1f", frequency);
        static_cast<recorded_sound*>(context)->events.emplace_back(text);
    }
    static void stop(void* context) {
        static_cast<recorded_sound*>(context)->events.emplace_back("stop");
    }
};

TEST(SpeakerEmulation, BothBitsSoundAtTheTimersPitch) {
    recorded_sound sound;
    platform::speaker_emulation speaker({recorded_sound::start, recorded_sound::stop, &sound});
    speaker.out(0x43, 0xB6);
    speaker.out(0x42, 0x97);
    speaker.out(0x42, 0x0A);
    EXPECT_EQ(speaker.divisor(), 2711);
    EXPECT_NEAR(speaker.frequency(), 440.1, 0.05);
    speaker.out(0x61, 0xF1);  // gate only
    EXPECT_TRUE(sound.events.empty());
    speaker.out(0x61, speaker.in(0x61) | 0x03);
    EXPECT_EQ(speaker.in(0x61), 0xF3);  // bits 2 to 7 kept as written
    speaker.out(0x61, speaker.in(0x61) & 0xFD);
    speaker.out(0x61, 0x03);
    speaker.out(0x61, 0x00);
    const std::vector<std::string> expected = {"start 440.1", "stop", "start 440.1", "stop"};
    EXPECT_EQ(sound.events, expected);

    speaker.out(0x43, 0xB6);
    speaker.out(0x42, 0);
    speaker.out(0x42, 0);
    EXPECT_NEAR(speaker.frequency(), 1193180.0 / 65536, 1e-9);  // a divisor of 0 is 65536
    speaker.out(0x43, 0x36);                                    // channel 0: not the speaker's
    speaker.out(0x42, 0x10);
    EXPECT_EQ(speaker.divisor(), 0);
}

TEST(SquareWave, FrequencyAndLengthFromTheSamples) {
    const struct {
        double frequency;
        unsigned rate;
        std::size_t count;
    } rows[] = {{440.1, 48000, 4800}, {1000, 48000, 48000}, {18.2, 8000, 8000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frequency);
        std::vector<std::int16_t> samples(row.count);
        platform::fill_square_wave(samples.data(), samples.size(), row.frequency, row.rate, 1000);
        int rising = 0;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            ASSERT_TRUE(samples[i] == 1000 || samples[i] == -1000);
            if (samples[i] > samples[i - 1]) ++rising;
        }
        const double seconds = static_cast<double>(row.count) / row.rate;
        EXPECT_NEAR(rising, row.frequency * seconds, 1.0);
    }
}

TEST(GrooveAlert, OpenFailureSoundsTheToneThenEndsWithStatusOne) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/groove-tone-XXXXXX";
    const fs::path directory = mkdtemp(pattern);
    const fs::path previous = fs::current_path();
    fs::create_directory(directory / "CUTPATH.OUT");
    fs::current_path(directory);
    int status = 0;
    std::vector<operation> log;
    std::string output;
    {
        console_capture console;
        recording_hardware hardware(1, 1, 0);
        status = groove::groove_run();
        log = hardware.log;
        output = console.take();
    }
    fs::current_path(previous);
    fs::remove_all(directory);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(
        output,
        "INCREMENTAL CUTTING OF A U-SHAPED GROOVE\n\nFAILED TO OPEN OUTPUT FILE: CUTPATH.OUT\n");
    EXPECT_EQ(loaded_divisor(log), 2711);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back(), (operation{'o', 0x61, 0}));
}

}  // namespace
