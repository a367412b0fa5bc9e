// The records behind the sound handles of platform/audio.h and the software
// mixer shared by both back ends. A back end only opens an output, says at
// what rate it plays, and pulls mixed frames with mixer_mix.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio.h"

// The rate every back end asks its output for.
constexpr int32_t MIXER_DEFAULT_RATE = 44100;
// Unity gain in the mixer's fixed point.
constexpr int32_t MIXER_GAIN_ONE = 1 << 16;
// The master stage's fixed gain, -2 dB: one voice at full scale stays under
// the limit and is never limited; only a loud sum is.
constexpr int32_t MIXER_HEADROOM_GAIN = 52057;
// The highest output sample the limiter lets through, -1 dBFS.
constexpr int32_t MIXER_LIMIT = 29205;
// Milliseconds for the limiter to let a loud sum's gain back up to unity:
// slow enough not to pump on every drum hit.
constexpr int32_t MIXER_LIMITER_RELEASE_MS = 80;

// Sample bytes, shared by a buffer and its duplicates.
struct mixer_samples {
    std::vector<uint8_t> bytes;
    bool locked = false;                 // lent for writing; not mixed meanwhile
};

struct plat_sound_buffer {
    plat_audio* device = nullptr;        // the mixing device; null once it is released
    std::shared_ptr<mixer_samples> samples;
    uint32_t caps = 0;                   // PLAT_SBCAPS_* given at creation
    uint32_t frequency = 11025;          // playback rate, samples per second
    int32_t volume = 0;                  // attenuation, hundredths of a dB
    int32_t pan = 0;                     // hundredths of a dB; < 0 quietens the right side
    int32_t gain_left = MIXER_GAIN_ONE;  // from volume and pan, 16.16 fixed point
    int32_t gain_right = MIXER_GAIN_ONE;
    uint64_t position = 0;               // play position in samples, 32.32 fixed point
    bool playing = false;
    bool looping = false;
    bool lock_held = false;              // this handle lent the samples
};

struct plat_audio {
    std::mutex lock;                     // guards every buffer against the mixing thread
    std::vector<plat_sound_buffer*> buffers;  // all live buffers made on this device
    int32_t output_rate = MIXER_DEFAULT_RATE; // stereo frames per second of the output
    uint32_t level = 0;                  // cooperative level, 0 until set
    int32_t master_gain = MIXER_GAIN_ONE; // applied to the sum of the voices, 16.16
    int64_t limiter_gain = int64_t{1} << 32;  // the master limiter's gain now, 32.32
    void* backend = nullptr;             // the back end's own state
};

// Gain for an attenuation in hundredths of a dB: 10^(att / 2000) in 16.16
// fixed point; -10000 and below are silence.
int32_t mixer_gain(int32_t attenuation);
// Mixes `frames` interleaved stereo frames (left, right) of every playing
// buffer into out, replacing what was there; advances and ends the voices.
// The sum is scaled by the master volume, then goes through the master
// stage: a fixed headroom gain, then a
// limiter that holds peaks under MIXER_LIMIT, so the output never clips.
// Takes the device's lock.
void mixer_mix(plat_audio* audio, int16_t* out, int32_t frames);

// Implemented by each back end.
// Opens the output for the device and sets audio->output_rate; the output
// may start pulling mixer_mix at once. PLAT_OK or PLAT_ERR_NO_DEVICE.
int32_t audio_backend_open(plat_audio* audio);
// Stops the pulling and closes the output; no mixer_mix runs after it returns.
void audio_backend_close(plat_audio* audio);
// Lets a test refuse new buffers; the real output takes every one.
bool audio_backend_accepts_buffer(plat_audio* audio, uint32_t bytes);
