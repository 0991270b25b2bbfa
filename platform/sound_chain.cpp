// The first sound device that works here plays every tone.
#include "platform/sound.hpp"

namespace platform {
namespace {

const sound_device* chosen = nullptr;
bool searched = false;

const sound_device* device() {
    if (!searched) {
        searched = true;
        for (const sound_device* const* candidate = SOUND_DEVICES; *candidate != nullptr;
             ++candidate) {
            if ((*candidate)->open()) {
                chosen = *candidate;
                break;
            }
        }
    }
    return chosen;
}

void chain_start(void*, double frequency) {
    if (const sound_device* working = device()) working->start(frequency);
}

void chain_stop(void*) {
    if (const sound_device* working = device()) working->stop();
}

}  // namespace

sound_output system_sound_output() { return {chain_start, chain_stop, nullptr}; }

}  // namespace platform
