// Builders of VOC files and test samples, a fresh sound layer and the
// mixer's expected output, shared by the sound tests (WAVE files come from
// tests/support/file_bytes.h).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless_audio.h"
#include "sound/sound.h"
#include "tests/support/file_bytes.h"

// Samples that change a lot from one to the next, so a misplaced read shows.
inline bytes noise_samples(size_t count, uint32_t seed = 1) {
    bytes out(count);
    for (uint8_t& b : out) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return out;
}

// A VOC file: 26-byte header pointing at one sound block of declared length
// `length` with time constant `time_constant`, followed by `samples`.
inline bytes voc_file(uint32_t length, uint8_t time_constant, const bytes& samples) {
    const std::string signature = "Creative Voice File\x1A";
    bytes out(signature.begin(), signature.end());
    put16(out, 26);
    put16(out, 0x010A);
    put16(out, 0x1129);
    out.push_back(1);
    out.push_back(static_cast<uint8_t>(length));
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.push_back(static_cast<uint8_t>(length >> 16));
    out.push_back(time_constant);
    out.push_back(0);
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

// Closes whatever a previous test left open and starts the layer as at
// program start: first call pending, empty table, default headless output.
inline void restart_sound_layer() {
    sound_shutdown();
    sound_first_call = 1;
    std::memset(sound_slots, 0, sizeof(sound_slots));
    headless_audio_reset();
}

// The bytes of a slot's buffer, read back through a lock.
inline bytes buffer_bytes(int32_t id) {
    plat_sound_buffer* buffer = sound_slots[id].buffer;
    if (!buffer) return {};
    void* r1 = nullptr;
    void* r2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (plat_sound_buffer_lock(buffer, 0, 0, &r1, &n1, &r2, &n2, PLAT_SBLOCK_ENTIREBUFFER) != PLAT_OK)
        return {};
    bytes out(static_cast<uint8_t*>(r1), static_cast<uint8_t*>(r1) + n1);
    if (n2) out.insert(out.end(), static_cast<uint8_t*>(r2), static_cast<uint8_t*>(r2) + n2);
    plat_sound_buffer_unlock(buffer, r1, n1, r2, n2);
    return out;
}

// The mixer turns every sum down by a fixed 2 dB before it reaches the output.
inline const double MIXER_HEADROOM = std::pow(10.0, -2.0 / 20.0);

// One voice's value at output frame n: the samples read at n × rate / output
// rate, interpolated linearly between neighbours; silence after the end
// unless looping.
inline double voice_at(const bytes& s, double rate, double output_rate, int64_t n, bool looping) {
    const double size = static_cast<double>(s.size());
    double p = static_cast<double>(n) * rate / output_rate;
    if (p >= size) {
        if (!looping) return 0.0;
        p = std::fmod(p, size);
    }
    const size_t i = static_cast<size_t>(p);
    const double f = p - static_cast<double>(i);
    auto widen = [](uint8_t b) { return (b - 128) * 256.0; };
    const double s0 = widen(s[i]);
    const double s1 = i + 1 < s.size() ? widen(s[i + 1]) : looping ? widen(s[0]) : 0.0;
    return s0 + (s1 - s0) * f;
}
