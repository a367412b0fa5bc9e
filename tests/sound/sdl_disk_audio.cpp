// The real output back end, heard: a sound played through the SDL device
// with SDL's disk driver must turn up, sample for sample, in the file it writes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/common/mixer.h"
#include "sound_files.h"

namespace {

constexpr double TOLERANCE = 4.0;

std::vector<int16_t> read_frames(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> out(raw.size() / 2);
    std::memcpy(out.data(), raw.data(), out.size() * 2);
    return out;
}

// The layer as at program start; the SDL output has no headless controls.
void restart() {
    sound_shutdown();
    sound_first_call = 1;
    std::memset(sound_slots, 0, sizeof(sound_slots));
}

TEST(SoundSdlDisk, APlayedSoundTurnsUpInTheWrittenOutput) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "played.raw", 1);
    std::remove("played.raw");
    restart();
    ASSERT_EQ(sound_init(), 1) << SDL_GetError();
    ASSERT_NE(sound_device, nullptr);
    const double output_rate = sound_device->output_rate;

    bytes samples = noise_samples(3000, 21);
    samples[0] = 255;  // so the first frame of the sound is not silent
    write_file("voice.wav", simple_wave(samples));
    const int32_t id = sound_load_wav("voice.wav", SOUND_CTRL_DEFAULT);
    ASSERT_EQ(id, 0);
    ASSERT_EQ(sound_set_frequency(id, 22000), 1);
    ASSERT_EQ(sound_set_pan(id, -600), 1);
    ASSERT_EQ(sound_play(id, SOUND_PLAY_ONCE), 1);
    // The disk driver writes in about real time; the sound lasts 136 ms.
    for (int i = 0; i < 200 && sound_status(id) != 0; ++i) SDL_Delay(10);
    EXPECT_EQ(sound_status(id), 0);
    sound_shutdown();

    const std::vector<int16_t> out = read_frames("played.raw");
    size_t start = 0;
    while (start < out.size() && out[start] == 0) ++start;
    ASSERT_LT(start, out.size()) << "nothing but silence was written";
    start /= 2;  // in frames
    const int64_t frames = static_cast<int64_t>(samples.size() * output_rate / 22000);
    ASSERT_GE(out.size() / 2, start + frames) << "the sound was cut off";
    const double right = std::pow(10.0, -600 / 2000.0);
    for (int64_t n = 0; n < frames; ++n) {
        const double v = voice_at(samples, 22000, output_rate, n, false) * MIXER_HEADROOM;
        ASSERT_NEAR(out[2 * (start + n)], v, TOLERANCE) << n;
        ASSERT_NEAR(out[2 * (start + n) + 1], v * right, TOLERANCE) << n;
    }
}

TEST(SoundSdlDisk, WithoutAnOutputTheLayerStaysSilentAndRefusesLoads) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    restart();
    EXPECT_EQ(sound_init(), 0);
    EXPECT_EQ(sound_device, nullptr);
    write_file("voice.wav", simple_wave(noise_samples(100)));
    EXPECT_EQ(sound_load_wav("voice.wav", SOUND_CTRL_DEFAULT), -1);
    EXPECT_EQ(sound_play(0, 0), 1);
    EXPECT_EQ(sound_shutdown(), 1);
}

}  // namespace
