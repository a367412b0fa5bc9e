// Headless sound output: a device that mixes only when a test or tool asks.
#include "platform/headless/headless_audio.h"

#include <algorithm>
#include <cstring>

#include "platform/common/backend.h"
#include "platform/common/mixer.h"

namespace {

plat_audio* open_device = nullptr;           // the device headless_audio_mix reads
int32_t next_rate = MIXER_DEFAULT_RATE;      // output rate given to the next device
bool opens_fail = false;                     // refuse devices, as with no sound card
bool creates_fail = false;                   // refuse buffers

}  // namespace

int32_t backend_audio_open(plat_audio* audio) {
    if (opens_fail) return PLAT_ERR_NO_DEVICE;
    audio->output_rate = next_rate;
    open_device = audio;
    return PLAT_OK;
}

void backend_audio_close(plat_audio* audio) {
    if (open_device == audio) open_device = nullptr;
}

bool backend_audio_accepts_buffer(plat_audio*, uint32_t) { return !creates_fail; }

void headless_audio_reset() {
    next_rate = MIXER_DEFAULT_RATE;
    opens_fail = false;
    creates_fail = false;
}

void headless_audio_set_output_rate(int32_t rate) { next_rate = std::clamp(rate, 8000, 192000); }

int32_t headless_audio_output_rate() { return open_device ? open_device->output_rate : next_rate; }

bool headless_audio_mix(int16_t* stereo_out, int32_t frames) {
    if (!stereo_out || frames <= 0) return open_device != nullptr;
    if (!open_device) {
        std::memset(stereo_out, 0, sizeof(int16_t) * 2 * static_cast<size_t>(frames));
        return false;
    }
    mixer_mix(open_device, stereo_out, frames);
    return true;
}

plat_audio* headless_audio_device() { return open_device; }

int32_t headless_audio_buffer_count() {
    return open_device ? static_cast<int32_t>(open_device->buffers.size()) : 0;
}

void headless_audio_fail_open(bool fail) { opens_fail = fail; }

void headless_audio_fail_create(bool fail) { creates_fail = fail; }
