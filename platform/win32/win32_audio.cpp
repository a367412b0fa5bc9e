// Sound output on Windows through waveOut: a thread keeps a ring of short
// buffers queued, each filled by the mixer as the device hands it back.
// Without a device the player is told in one line and the game plays on in
// silence.
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/backend.h"
#include "platform/common/mixer.h"
#include "platform/win32/win32_internal.h"

namespace {

// Six buffers of 10 ms: about 60 ms queued, enough for the scheduler of a
// busy machine (and of Wine) without the effects trailing the picture.
constexpr int BUFFER_COUNT = 6;
constexpr int32_t BUFFER_MS = 10;

struct wave_output {
    HWAVEOUT device = nullptr;
    HANDLE done_event = nullptr;  // signalled by the device whenever a buffer comes back
    std::vector<int16_t> samples[BUFFER_COUNT];
    WAVEHDR headers[BUFFER_COUNT] = {};
    std::atomic<bool> stopping{false};
    std::thread feeder;
};

int32_t no_device(const std::string& why) {
    common_set_error("no sound output: " + why);
    std::fputs("grumbo: no audio device, playing without sound\n", stderr);
    return PLAT_ERR_NO_DEVICE;
}

void fill_and_queue(plat_audio* audio, wave_output* out, int index) {
    WAVEHDR& header = out->headers[index];
    const int32_t frames = static_cast<int32_t>(out->samples[index].size() / 2);
    mixer_mix(audio, out->samples[index].data(), frames);
    header.dwFlags &= ~WHDR_DONE;
    waveOutWrite(out->device, &header, sizeof header);
}

void feed(plat_audio* audio, wave_output* out) {
    for (int i = 0; i < BUFFER_COUNT; ++i) fill_and_queue(audio, out, i);
    while (!out->stopping.load()) {
        WaitForSingleObject(out->done_event, 50);
        for (int i = 0; i < BUFFER_COUNT && !out->stopping.load(); ++i)
            if (out->headers[i].dwFlags & WHDR_DONE) fill_and_queue(audio, out, i);
    }
}

}  // namespace

int32_t backend_audio_open(plat_audio* audio) {
    if (waveOutGetNumDevs() == 0) return no_device("the system has no audio device");
    auto* out = new wave_output;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = MIXER_DEFAULT_RATE;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = MIXER_DEFAULT_RATE * 4;
    out->done_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const MMRESULT opened =
        out->done_event ? waveOutOpen(&out->device, WAVE_MAPPER, &format,
                                      reinterpret_cast<DWORD_PTR>(out->done_event), 0,
                                      CALLBACK_EVENT)
                        : MMSYSERR_NOMEM;
    if (opened != MMSYSERR_NOERROR) {
        if (out->done_event) CloseHandle(out->done_event);
        delete out;
        return no_device("waveOutOpen failed (" + std::to_string(opened) + ")");
    }
    audio->output_rate = MIXER_DEFAULT_RATE;
    const size_t frames = static_cast<size_t>(MIXER_DEFAULT_RATE * BUFFER_MS / 1000);
    for (int i = 0; i < BUFFER_COUNT; ++i) {
        out->samples[i].assign(frames * 2, 0);
        WAVEHDR& header = out->headers[i];
        header.lpData = reinterpret_cast<LPSTR>(out->samples[i].data());
        header.dwBufferLength = static_cast<DWORD>(frames * 4);
        waveOutPrepareHeader(out->device, &header, sizeof header);
    }
    audio->backend = out;
    out->feeder = std::thread(feed, audio, out);
    return PLAT_OK;
}

void backend_audio_close(plat_audio* audio) {
    auto* out = static_cast<wave_output*>(audio->backend);
    if (!out) return;
    out->stopping.store(true);
    SetEvent(out->done_event);
    // No mixing outlives the device: the feeder is gone before anything is freed.
    if (out->feeder.joinable()) out->feeder.join();
    waveOutReset(out->device);
    for (WAVEHDR& header : out->headers) waveOutUnprepareHeader(out->device, &header, sizeof header);
    waveOutClose(out->device);
    CloseHandle(out->done_event);
    delete out;
    audio->backend = nullptr;
}

bool backend_audio_accepts_buffer(plat_audio*, uint32_t) { return true; }
