// The software mixer: every playing buffer is resampled from its own rate to
// the output rate by linear interpolation, scaled by its left and right gains
// and summed; the master stage brings the sum into 16-bit stereo without
// clipping.
#include "platform/common/mixer.h"

#include <algorithm>
#include <cmath>

namespace {

// Frames mixed per pass over the voices; bounds the stack accumulator.
constexpr int32_t CHUNK_FRAMES = 256;

// One 8-bit unsigned sample as a signed 16-bit value.
inline int32_t widen(uint8_t sample) { return (static_cast<int32_t>(sample) - 128) * 256; }

// Adds `frames` frames of one voice into acc (interleaved left, right).
void mix_voice(plat_sound_buffer* voice, int32_t* acc, int32_t frames, int32_t output_rate) {
    const std::vector<uint8_t>& bytes = voice->samples->bytes;
    const uint8_t* samples = bytes.data();
    const uint64_t count = bytes.size();
    const uint64_t end = count << 32;
    const uint64_t step = (static_cast<uint64_t>(voice->frequency) << 32) /
                          static_cast<uint64_t>(output_rate);
    const int64_t gain_left = voice->gain_left;
    const int64_t gain_right = voice->gain_right;
    const bool looping = voice->looping;
    // What follows the last sample: the first again, or silence.
    const int32_t after_last = looping ? widen(samples[0]) : 0;
    // Up to here both neighbours of a frame lie inside the buffer.
    const uint64_t last = (count - 1) << 32;
    uint64_t pos = voice->position;
    int32_t i = 0;
    while (i < frames) {
        if (pos >= end) {
            if (!looping) {
                voice->playing = false;
                break;
            }
            pos %= end;
        }
        // The run of frames before the last sample needs no edge checks.
        int32_t run = 0;
        if (pos < last) {
            const uint64_t room = (last - pos + step - 1) / step;
            run = static_cast<int32_t>(std::min<uint64_t>(room, static_cast<uint64_t>(frames - i)));
        }
        const int32_t stop = i + run;
        for (; i < stop; ++i) {
            const uint64_t index = pos >> 32;
            const int32_t s0 = widen(samples[index]);
            const int32_t s1 = widen(samples[index + 1]);
            // 15 bits of fraction keep (s1 - s0) × frac inside 32 bits.
            const int32_t frac = static_cast<int32_t>(static_cast<uint32_t>(pos) >> 17);
            const int32_t value = s0 + (((s1 - s0) * frac) >> 15);
            acc[2 * i] += static_cast<int32_t>((value * gain_left) >> 16);
            acc[2 * i + 1] += static_cast<int32_t>((value * gain_right) >> 16);
            pos += step;
        }
        if (i < frames && pos >= last && pos < end) {
            // The last sample leads into the first again, or into silence.
            const int32_t s0 = widen(samples[count - 1]);
            const int32_t frac = static_cast<int32_t>(static_cast<uint32_t>(pos) >> 17);
            const int32_t value = s0 + (((after_last - s0) * frac) >> 15);
            acc[2 * i] += static_cast<int32_t>((value * gain_left) >> 16);
            acc[2 * i + 1] += static_cast<int32_t>((value * gain_right) >> 16);
            pos += step;
            ++i;
        }
    }
    // Leave the position inside the buffer: a looping voice wraps round, one
    // that has played its last sample is finished now, not at the next mix.
    if (pos >= end) {
        if (looping) pos %= end;
        else voice->playing = false;
    }
    voice->position = voice->playing ? pos : 0;
}

// The master stage: the fixed headroom gain, then a peak limiter that acts on
// both sides alike, so a loud moment gets quieter without moving in the
// stereo picture. The gain creeps back towards unity on every frame, but a
// peak that would go over the limit lowers it at once, just enough. The
// final clamp only guards the arithmetic: the limiter already keeps every
// sample within the limit.
void master_stage(plat_audio* audio, const int32_t* acc, int16_t* out, int32_t frames) {
    // The limiter's gain has 32 bits of fraction, so its way back is smooth
    // down to the last step.
    constexpr int64_t ONE = int64_t{1} << 32;
    constexpr int64_t LIMIT = int64_t{MIXER_LIMIT} << 32;
    // Per output frame, 1/(release time) of the distance to unity, 16.16.
    const int64_t release = std::max<int64_t>(
        1, int64_t{MIXER_GAIN_ONE} * 1000 / (int64_t{MIXER_LIMITER_RELEASE_MS} * audio->output_rate));
    int64_t gain = audio->limiter_gain;
    for (int32_t i = 0; i < frames; ++i) {
        const int64_t left = int64_t{acc[2 * i]} * MIXER_HEADROOM_GAIN >> 16;
        const int64_t right = int64_t{acc[2 * i + 1]} * MIXER_HEADROOM_GAIN >> 16;
        const int64_t peak = std::max(left < 0 ? -left : left, right < 0 ? -right : right);
        if (gain < ONE) {
            const int64_t rest = (ONE - gain) - ((ONE - gain) * release >> 16);
            gain = rest < (int64_t{1} << 16) ? ONE : ONE - rest;
        }
        if (peak * gain > LIMIT) gain = LIMIT / peak;
        out[2 * i] = static_cast<int16_t>(std::clamp<int64_t>(left * gain >> 32, -32768, 32767));
        out[2 * i + 1] = static_cast<int16_t>(std::clamp<int64_t>(right * gain >> 32, -32768, 32767));
    }
    audio->limiter_gain = gain;
}

}  // namespace

int32_t mixer_gain(int32_t attenuation) {
    if (attenuation <= PLAT_SBVOLUME_MIN) return 0;
    if (attenuation >= 0) return MIXER_GAIN_ONE;
    return static_cast<int32_t>(std::lround(std::pow(10.0, attenuation / 2000.0) * MIXER_GAIN_ONE));
}

void mixer_mix(plat_audio* audio, int16_t* out, int32_t frames) {
    std::lock_guard<std::mutex> guard(audio->lock);
    int32_t acc[2 * CHUNK_FRAMES];
    while (frames > 0) {
        const int32_t n = std::min(frames, CHUNK_FRAMES);
        std::fill(acc, acc + 2 * n, 0);
        for (plat_sound_buffer* voice : audio->buffers) {
            if (!voice->playing || voice->samples->locked) continue;
            mix_voice(voice, acc, n, audio->output_rate);
        }
        // The master volume scales the sum first, after every voice's own gain.
        if (audio->master_gain != MIXER_GAIN_ONE)
            for (int32_t i = 0; i < 2 * n; ++i)
                acc[i] = static_cast<int32_t>((int64_t{acc[i]} * audio->master_gain) >> 16);
        master_stage(audio, acc, out, n);
        out += 2 * n;
        frames -= n;
    }
}
