// A square wave on the default ALSA playback device. The whole tone is
// queued at once (up to the buffer's second) and dropped the moment the
// speaker is switched off.
#include <alsa/asoundlib.h>

#include <cstdint>

#include "platform/posix/sound_devices.hpp"

namespace platform {
namespace {

constexpr unsigned SAMPLE_RATE = 48000;
constexpr unsigned LATENCY_US = 1000000;  // the buffer holds one second
constexpr std::int16_t AMPLITUDE = 8000;

snd_pcm_t* playback = nullptr;
std::int16_t wave[SAMPLE_RATE];

// ALSA reports its errors on standard error unless told otherwise.
void silent(const char*, int, const char*, int, const char*, ...) {}

bool alsa_open() {
    snd_lib_error_set_handler(silent);
    if (snd_pcm_open(&playback, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        playback = nullptr;
        return false;
    }
    if (snd_pcm_set_params(playback, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                           SAMPLE_RATE, 1, LATENCY_US) < 0) {
        snd_pcm_close(playback);
        playback = nullptr;
        return false;
    }
    return true;
}

void alsa_start(double frequency) {
    snd_pcm_drop(playback);
    snd_pcm_prepare(playback);
    fill_square_wave(wave, SAMPLE_RATE, frequency, SAMPLE_RATE, AMPLITUDE);
    snd_pcm_writei(playback, wave, SAMPLE_RATE);
}

void alsa_stop() { snd_pcm_drop(playback); }

}  // namespace

const sound_device ALSA_SQUARE_WAVE{"alsa square wave", alsa_open, alsa_start, alsa_stop};

}  // namespace platform
