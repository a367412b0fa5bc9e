// Sound output on Windows: our mixer feeding WASAPI in shared mode, woken by
// the device each time it wants more; where that cannot start (an older
// system, a device that refuses), waveOut, with a ring of short buffers.
// Each runs on a thread of its own that reaches the buffers only through
// mixer_mix. Without a device the player is told in one line and the game
// plays on in silence. GRUMBO_AUDIO=waveout picks waveOut.
#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/backend.h"
#include "platform/common/mixer.h"
#include "platform/win32/win32_internal.h"

namespace {

// WASAPI: the device's buffer holds 20 ms; it asks for more as it drains.
constexpr REFERENCE_TIME WASAPI_BUFFER_HNS = 200000;
// waveOut: six buffers of 10 ms, about 60 ms queued, enough for the
// scheduler of a busy machine without the effects trailing the picture.
constexpr int WAVEOUT_BUFFERS = 6;
constexpr int32_t WAVEOUT_BUFFER_MS = 10;

struct win32_output {
    bool wasapi = false;
    std::atomic<bool> stopping{false};
    std::thread feeder;
    // waveOut
    HWAVEOUT wave = nullptr;
    HANDLE done_event = nullptr;  // signalled by the device whenever a buffer comes back
    std::vector<int16_t> samples[WAVEOUT_BUFFERS];
    WAVEHDR headers[WAVEOUT_BUFFERS] = {};
};

int32_t no_device(const std::string& why) {
    common_set_error("no sound output: " + why);
    const char* name = plat_program_name();
    std::fprintf(stderr, "%s%sno audio device, playing without sound\n", name,
                 *name ? ": " : "");
    return PLAT_ERR_NO_DEVICE;
}

// --- WASAPI ---------------------------------------------------------------------------

template <typename T>
void release(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

// The device's own mix format, as our writer takes it: 32-bit float or
// 16-bit integer samples, any rate, at least two channels.
bool usable_format(const WAVEFORMATEX* format, bool* is_float) {
    if (!format || format->nChannels < 2) return false;
    WORD tag = format->wFormatTag;
    if (tag == WAVE_FORMAT_EXTENSIBLE && format->cbSize >= 22)
        tag = static_cast<WORD>(reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(format)->SubFormat.Data1);
    *is_float = tag == WAVE_FORMAT_IEEE_FLOAT && format->wBitsPerSample == 32;
    return *is_float || (tag == WAVE_FORMAT_PCM && format->wBitsPerSample == 16);
}

// Mixes `frames` frames and writes them in the device's layout: left and
// right in the first two channels, silence in any others.
void write_frames(plat_audio* audio, std::vector<int16_t>* scratch, BYTE* data, UINT32 frames,
                  int channels, bool is_float) {
    scratch->resize(static_cast<size_t>(frames) * 2);
    mixer_mix(audio, scratch->data(), static_cast<int32_t>(frames));
    const int16_t* from = scratch->data();
    if (is_float) {
        auto* to = reinterpret_cast<float*>(data);
        for (UINT32 i = 0; i < frames; ++i, to += channels, from += 2) {
            to[0] = from[0] / 32768.0f;
            to[1] = from[1] / 32768.0f;
            for (int c = 2; c < channels; ++c) to[c] = 0.0f;
        }
    } else {
        auto* to = reinterpret_cast<int16_t*>(data);
        for (UINT32 i = 0; i < frames; ++i, to += channels, from += 2) {
            to[0] = from[0];
            to[1] = from[1];
            for (int c = 2; c < channels; ++c) to[c] = 0;
        }
    }
}

// The WASAPI thread: opens the default output (COM stays on this thread),
// says whether it could through `opened`, then feeds it until stopped.
void wasapi_feed(plat_audio* audio, win32_output* out, std::promise<int32_t>* opened) {
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    IMMDeviceEnumerator* enumerator = nullptr;
    IMMDevice* device = nullptr;
    IAudioClient* client = nullptr;
    IAudioRenderClient* render = nullptr;
    WAVEFORMATEX* format = nullptr;
    HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    UINT32 buffer_frames = 0;
    bool is_float = false;
    const bool ok =
        com && wake &&
        SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                   __uuidof(IMMDeviceEnumerator),
                                   reinterpret_cast<void**>(&enumerator))) &&
        SUCCEEDED(enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device)) &&
        SUCCEEDED(device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                   reinterpret_cast<void**>(&client))) &&
        SUCCEEDED(client->GetMixFormat(&format)) && usable_format(format, &is_float) &&
        SUCCEEDED(client->Initialize(AUDCLNT_SHAREMODE_SHARED, AUDCLNT_STREAMFLAGS_EVENTCALLBACK,
                                     WASAPI_BUFFER_HNS, 0, format, nullptr)) &&
        SUCCEEDED(client->SetEventHandle(wake)) &&
        SUCCEEDED(client->GetBufferSize(&buffer_frames)) &&
        SUCCEEDED(client->GetService(__uuidof(IAudioRenderClient),
                                     reinterpret_cast<void**>(&render)));
    if (ok) audio->output_rate = static_cast<int32_t>(format->nSamplesPerSec);
    opened->set_value(ok ? PLAT_OK : PLAT_ERR_NO_DEVICE);
    if (ok) {
        const int channels = format->nChannels;
        std::vector<int16_t> scratch;
        BYTE* data = nullptr;
        if (SUCCEEDED(render->GetBuffer(buffer_frames, &data))) {
            write_frames(audio, &scratch, data, buffer_frames, channels, is_float);
            render->ReleaseBuffer(buffer_frames, 0);
        }
        client->Start();
        while (!out->stopping.load()) {
            WaitForSingleObject(wake, 100);
            UINT32 padding = 0;
            if (FAILED(client->GetCurrentPadding(&padding))) break;  // the device went away
            const UINT32 frames = buffer_frames - padding;
            if (frames == 0 || FAILED(render->GetBuffer(frames, &data))) continue;
            write_frames(audio, &scratch, data, frames, channels, is_float);
            render->ReleaseBuffer(frames, 0);
        }
        client->Stop();
    }
    release(render);
    release(client);
    release(device);
    release(enumerator);
    if (format) CoTaskMemFree(format);
    if (wake) CloseHandle(wake);
    if (com) CoUninitialize();
}

bool open_wasapi(plat_audio* audio, win32_output* out) {
    std::promise<int32_t> opened;
    std::future<int32_t> result = opened.get_future();
    out->feeder = std::thread(wasapi_feed, audio, out, &opened);
    if (result.get() == PLAT_OK) {
        out->wasapi = true;
        return true;
    }
    out->feeder.join();
    return false;
}

// --- waveOut --------------------------------------------------------------------------

void queue_wave_buffer(plat_audio* audio, win32_output* out, int index) {
    WAVEHDR& header = out->headers[index];
    mixer_mix(audio, out->samples[index].data(),
              static_cast<int32_t>(out->samples[index].size() / 2));
    header.dwFlags &= ~WHDR_DONE;
    waveOutWrite(out->wave, &header, sizeof header);
}

void wave_feed(plat_audio* audio, win32_output* out) {
    for (int i = 0; i < WAVEOUT_BUFFERS; ++i) queue_wave_buffer(audio, out, i);
    while (!out->stopping.load()) {
        WaitForSingleObject(out->done_event, 50);
        for (int i = 0; i < WAVEOUT_BUFFERS && !out->stopping.load(); ++i)
            if (out->headers[i].dwFlags & WHDR_DONE) queue_wave_buffer(audio, out, i);
    }
}

MMRESULT open_wave_out(plat_audio* audio, win32_output* out) {
    if (waveOutGetNumDevs() == 0) return MMSYSERR_NODRIVER;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = MIXER_DEFAULT_RATE;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = MIXER_DEFAULT_RATE * 4;
    out->done_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!out->done_event) return MMSYSERR_NOMEM;
    const MMRESULT opened = waveOutOpen(&out->wave, WAVE_MAPPER, &format,
                                        reinterpret_cast<DWORD_PTR>(out->done_event), 0,
                                        CALLBACK_EVENT);
    if (opened != MMSYSERR_NOERROR) {
        CloseHandle(out->done_event);
        out->done_event = nullptr;
        return opened;
    }
    audio->output_rate = MIXER_DEFAULT_RATE;
    const size_t frames = static_cast<size_t>(MIXER_DEFAULT_RATE * WAVEOUT_BUFFER_MS / 1000);
    for (int i = 0; i < WAVEOUT_BUFFERS; ++i) {
        out->samples[i].assign(frames * 2, 0);
        WAVEHDR& header = out->headers[i];
        header.lpData = reinterpret_cast<LPSTR>(out->samples[i].data());
        header.dwBufferLength = static_cast<DWORD>(frames * 4);
        waveOutPrepareHeader(out->wave, &header, sizeof header);
    }
    out->feeder = std::thread(wave_feed, audio, out);
    return MMSYSERR_NOERROR;
}

}  // namespace

int32_t backend_audio_open(plat_audio* audio) {
    auto* out = new win32_output;
    const char* wanted = std::getenv("GRUMBO_AUDIO");
    const bool wave_only = wanted && std::strcmp(wanted, "waveout") == 0;
    if (!wave_only && open_wasapi(audio, out)) {
        audio->backend = out;
        return PLAT_OK;
    }
    const MMRESULT opened = open_wave_out(audio, out);
    if (opened != MMSYSERR_NOERROR) {
        delete out;
        return no_device("neither WASAPI nor waveOut could open (" + std::to_string(opened) + ")");
    }
    audio->backend = out;
    return PLAT_OK;
}

void backend_audio_close(plat_audio* audio) {
    auto* out = static_cast<win32_output*>(audio->backend);
    if (!out) return;
    out->stopping.store(true);
    if (out->done_event) SetEvent(out->done_event);
    // No mixing outlives the device: the feeder is gone before anything is freed.
    if (out->feeder.joinable()) out->feeder.join();
    if (out->wave) {
        waveOutReset(out->wave);
        for (WAVEHDR& header : out->headers)
            waveOutUnprepareHeader(out->wave, &header, sizeof header);
        waveOutClose(out->wave);
    }
    if (out->done_event) CloseHandle(out->done_event);
    delete out;
    audio->backend = nullptr;
}

bool backend_audio_accepts_buffer(plat_audio*, uint32_t) { return true; }
