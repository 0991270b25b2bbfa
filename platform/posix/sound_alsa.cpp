// A square wave on the default ALSA playback device. The whole tone is
// queued at once (up to the buffer's second) and dropped the moment the
// speaker is switched off. The ALSA library is loaded only when a tone is
// first played, so a run that sounds nothing (every table written without
// a fault) neither maps it nor needs it installed.
#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <cstdint>

#include "platform/posix/sound_devices.hpp"

namespace platform {
namespace {

constexpr unsigned SAMPLE_RATE = 48000;
constexpr unsigned LATENCY_US = 1000000;  // the buffer holds one second
constexpr std::int16_t AMPLITUDE = 8000;
constexpr char ALSA_LIBRARY[] = "libasound.so.2";

// The few ALSA calls the tone makes, found in the loaded library.
struct alsa_calls {
    decltype(&snd_lib_error_set_handler) set_error_handler;
    decltype(&snd_pcm_open) open;
    decltype(&snd_pcm_set_params) set_params;
    decltype(&snd_pcm_close) close;
    decltype(&snd_pcm_drop) drop;
    decltype(&snd_pcm_prepare) prepare;
    decltype(&snd_pcm_writei) writei;
};

alsa_calls alsa{};
snd_pcm_t* playback = nullptr;
std::int16_t wave[SAMPLE_RATE];

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool load_alsa() {
    void* const library = dlopen(ALSA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    if (find(library, "snd_lib_error_set_handler", alsa.set_error_handler) &&
        find(library, "snd_pcm_open", alsa.open) &&
        find(library, "snd_pcm_set_params", alsa.set_params) &&
        find(library, "snd_pcm_close", alsa.close) && find(library, "snd_pcm_drop", alsa.drop) &&
        find(library, "snd_pcm_prepare", alsa.prepare) &&
        find(library, "snd_pcm_writei", alsa.writei)) {
        return true;
    }
    dlclose(library);
    return false;
}

// ALSA reports its errors on standard error unless told otherwise.
void silent(const char*, int, const char*, int, const char*, ...) {}

bool alsa_open() {
    if (!load_alsa()) return false;
    alsa.set_error_handler(silent);
    if (alsa.open(&playback, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        playback = nullptr;
        return false;
    }
    if (alsa.set_params(playback, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, SAMPLE_RATE,
                        1, LATENCY_US) < 0) {
        alsa.close(playback);
        playback = nullptr;
        return false;
    }
    return true;
}

void alsa_start(double frequency) {
    alsa.drop(playback);
    alsa.prepare(playback);
    fill_square_wave(wave, SAMPLE_RATE, frequency, SAMPLE_RATE, AMPLITUDE);
    alsa.writei(playback, wave, SAMPLE_RATE);
}

void alsa_stop() { alsa.drop(playback); }

}  // namespace

const sound_device ALSA_SQUARE_WAVE{"alsa square wave", alsa_open, alsa_start, alsa_stop};

}  // namespace platform
