// The software mixer shared by every back end: it reads the records of
// audio_internal.h and turns the playing buffers into 16-bit stereo. A back
// end only opens an output, says at what rate it plays, and pulls mixed
// frames with mixer_mix.
#pragma once

#include <cstdint>

#include "platform/common/audio_internal.h"

// The master stage's fixed gain, -2 dB: one voice at full scale stays under
// the limit and is never limited; only a loud sum is.
constexpr int32_t MIXER_HEADROOM_GAIN = 52057;
// The highest output sample the limiter lets through, -1 dBFS.
constexpr int32_t MIXER_LIMIT = 29205;
// Milliseconds for the limiter to let a loud sum's gain back up to unity:
// slow enough not to pump on every drum hit.
constexpr int32_t MIXER_LIMITER_RELEASE_MS = 80;

// Gain for an attenuation in hundredths of a dB: 10^(att / 2000) in 16.16
// fixed point; -10000 and below are silence.
int32_t mixer_gain(int32_t attenuation);
// Mixes `frames` interleaved stereo frames (left, right) of every playing
// buffer into out, replacing what was there; advances and ends the voices.
// The sum is scaled by the master volume, then goes through the master
// stage: a fixed headroom gain, then a limiter that holds peaks under MIXER_LIMIT, so the output never clips.
// Takes the device's lock.
void mixer_mix(plat_audio* audio, int16_t* out, int32_t frames);
