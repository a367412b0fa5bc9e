// The records behind the sound handles of platform/audio.h: a device, its
// buffers and their shared sample bytes. The buffer calls (audio_buffers.cpp)
// fill them in, the mixer reads them, a back end keeps its own state in
// plat_audio::backend.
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
    void* backend = nullptr;             // the back end's own state (its output)
};
