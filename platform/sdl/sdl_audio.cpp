// SDL2 sound output: an audio device whose callback pulls frames from the
// mixer. The callback runs on SDL's audio thread and reaches the buffers only
// through mixer_mix, which holds the device's lock. Without a device the
// player is told in one line and the game plays on in silence.
#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <cstdio>
#include <string>

#include "platform/common/backend.h"
#include "platform/common/mixer.h"
#include "platform/sdl/sdl_internal.h"

namespace {

// 512 frames at 44100 Hz is about 12 ms of buffering: low latency for the
// game's fire-and-forget effects without starving on a busy machine.
constexpr Uint16 CALLBACK_FRAMES = 512;

void fill_stream(void* user, Uint8* stream, int length) {
    auto* audio = static_cast<plat_audio*>(user);
    // The stream is 16-bit stereo: four bytes a frame.
    mixer_mix(audio, reinterpret_cast<int16_t*>(stream), length / 4);
}

// ALSA writes a line to stderr for every step of a failed device probe
// ("ALSA lib ... cannot find card"), which tells a player nothing; the one
// line below says what matters.
#if defined(__linux__)
void drop_alsa_message(const char*, int, const char*, int, const char*, ...) {}
#endif

// Gives the ALSA library (on Linux) a handler that drops its messages. SDL
// opens the library by the same name and so gets the same instance; the
// handle is never closed, so the library and its handler stay loaded for the
// whole run.
void quiet_alsa() {
#if defined(__linux__)
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using set_handler = int (*)(handler);
    auto set = reinterpret_cast<set_handler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(drop_alsa_message);
#endif
}

int32_t no_device(const char* why) {
    common_set_error(std::string("no sound output: ") + why);
    std::fputs("grumbo: no audio device, playing without sound\n", stderr);
    return PLAT_ERR_NO_DEVICE;
}

SDL_AudioDeviceID device_of(plat_audio* audio) {
    return static_cast<SDL_AudioDeviceID>(reinterpret_cast<uintptr_t>(audio->backend));
}

}  // namespace

int32_t backend_audio_open(plat_audio* audio) {
    quiet_alsa();
    // The back end's start-up brings only video up; sound is opened on demand.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return no_device(SDL_GetError());
    SDL_AudioSpec want{};
    want.freq = MIXER_DEFAULT_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = CALLBACK_FRAMES;
    want.callback = fill_stream;
    want.userdata = audio;
    SDL_AudioSpec have{};
    // Another rate is fine (the mixer resamples to it); the sample layout is not.
    SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return no_device(why.c_str());
    }
    audio->output_rate = have.freq;
    audio->backend = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    // The device starts paused: nothing is pulled before the rate is known.
    SDL_PauseAudioDevice(id, 0);
    return PLAT_OK;
}

void backend_audio_close(plat_audio* audio) {
    const SDL_AudioDeviceID id = device_of(audio);
    if (id == 0) return;
    // Waits for a running callback, so no mixing outlives the device.
    SDL_CloseAudioDevice(id);
    audio->backend = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool backend_audio_accepts_buffer(plat_audio*, uint32_t) { return true; }
