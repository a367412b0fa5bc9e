// Cost of the software mixer: one second of 44100 Hz stereo output pulled in
// 512-frame pieces (as the SDL output does), with 1 to 64 looping voices at
// mixed rates, attenuations and pans. "core_share" is the CPU time per
// second of sound: the share of one core the mixer takes.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio.h"
#include "platform/headless/headless_audio.h"

namespace {

constexpr int32_t OUTPUT_RATE = 44100;
constexpr int32_t PIECE = 512;

void BM_MixOneSecond(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    headless_audio_reset();
    headless_audio_set_output_rate(OUTPUT_RATE);
    plat_audio* audio = nullptr;
    if (plat_audio_create(&audio) != PLAT_OK) {
        state.SkipWithError("no device");
        return;
    }
    const uint32_t rates[] = {11025, 22000, 5000, 8000, 44100, 16000, 11111, 32000};
    plat_wave_format format{PLAT_WAVE_FORMAT_PCM, 1, 11025, 11025, 1, 8, 0};
    std::vector<plat_sound_buffer*> buffers;
    uint32_t seed = 1;
    for (int v = 0; v < voices; ++v) {
        plat_sound_buffer_desc desc{};
        desc.size = sizeof(desc);
        desc.flags = PLAT_SBCAPS_STATIC | PLAT_SBCAPS_LOCSOFTWARE | PLAT_SBCAPS_CTRLFREQUENCY |
                     PLAT_SBCAPS_CTRLPAN | PLAT_SBCAPS_CTRLVOLUME;
        desc.buffer_bytes = 20000 + 997 * static_cast<uint32_t>(v);
        desc.format = &format;
        plat_sound_buffer* buffer = nullptr;
        plat_audio_create_buffer(audio, &desc, &buffer);
        void* r1 = nullptr;
        void* r2 = nullptr;
        uint32_t n1 = 0, n2 = 0;
        plat_sound_buffer_lock(buffer, 0, 0, &r1, &n1, &r2, &n2, PLAT_SBLOCK_ENTIREBUFFER);
        for (uint32_t i = 0; i < n1; ++i) {
            seed = seed * 1103515245u + 12345u;
            static_cast<uint8_t*>(r1)[i] = static_cast<uint8_t>(seed >> 16);
        }
        plat_sound_buffer_unlock(buffer, r1, n1, r2, n2);
        plat_sound_buffer_set_frequency(buffer, rates[v % 8]);
        plat_sound_buffer_set_volume(buffer, -30 * (v % 11));
        plat_sound_buffer_set_pan(buffer, (v % 5 - 2) * 1500);
        plat_sound_buffer_play(buffer, 0, 0, PLAT_SBPLAY_LOOPING);
        buffers.push_back(buffer);
    }
    std::vector<int16_t> out(2 * PIECE);
    for (auto _ : state) {
        for (int32_t done = 0; done < OUTPUT_RATE; done += PIECE) {
            headless_audio_mix(out.data(), PIECE);
            benchmark::DoNotOptimize(out.data());
        }
    }
    // Seconds of CPU per second of sound.
    state.counters["core_share"] = benchmark::Counter(
        1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    for (plat_sound_buffer* buffer : buffers) plat_sound_buffer_release(buffer);
    plat_audio_release(audio);
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
