// The software mixer heard through the headless output: every output frame
// is compared with a value worked out here from the samples, the rates, the
// attenuation, the pan and the master stage (a fixed 2 dB of headroom, then a
// limiter that holds loud sums at -1 dBFS).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sound_files.h"

namespace {

constexpr double TOLERANCE = 4.0;  // fixed-point rounding of position and gain

double gain_of(double hundredths_db) { return std::pow(10.0, hundredths_db / 2000.0); }

constexpr int16_t LIMIT = 29205;  // -1 dBFS

std::vector<int16_t> mix(int32_t frames) {
    std::vector<int16_t> out(2 * static_cast<size_t>(frames));
    headless_audio_mix(out.data(), frames);
    return out;
}

class SoundMixer : public ::testing::Test {
protected:
    void SetUp() override { restart_sound_layer(); }
    void TearDown() override { restart_sound_layer(); }

    // Opens the layer at the given output rate and loads `samples` as slot `expect_id`.
    static void open_with(int32_t output_rate) {
        headless_audio_set_output_rate(output_rate);
        ASSERT_EQ(sound_init(), 1);
        ASSERT_EQ(headless_audio_output_rate(), output_rate);
    }
    static int32_t load(const bytes& samples, const char* name) {
        write_file(name, simple_wave(samples));
        return sound_load_wav(name, SOUND_CTRL_DEFAULT);
    }
};

TEST_F(SoundMixer, OneVoiceAtItsRateVolumeAndPan) {
    const bytes samples = noise_samples(300, 3);
    const struct {
        const char* name;
        int32_t output_rate;
        int32_t rate;
        int32_t volume;
        int32_t pan;
        double left, right;  // expected gains
    } cases[] = {
        {"11025 Hz", 44100, 11025, 100, 0, 1.0, 1.0},
        {"11025 Hz at 48000", 48000, 11025, 100, 0, 1.0, 1.0},
        {"11025 Hz at 11025", 11025, 11025, 100, 0, 1.0, 1.0},
        {"22000 Hz", 44100, 22000, 100, 0, 1.0, 1.0},
        {"5000 Hz", 44100, 5000, 100, 0, 1.0, 1.0},
        {"volume 90", 44100, 11025, 90, 0, gain_of(-300), gain_of(-300)},
        {"volume 0", 44100, 11025, 0, 0, gain_of(-3000), gain_of(-3000)},
        {"full left", 44100, 11025, 100, SOUND_PAN_LEFT, 1.0, 0.0},
        {"full right", 44100, 11025, 100, SOUND_PAN_RIGHT, 0.0, 1.0},
        {"6 dB left, volume 90", 44100, 11025, 90, -600, gain_of(-300), gain_of(-900)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart_sound_layer();
        open_with(c.output_rate);
        const int32_t id = load(samples, "voice.wav");
        ASSERT_EQ(id, 0);
        ASSERT_EQ(sound_set_frequency(id, c.rate), 1);
        ASSERT_EQ(sound_set_volume(id, c.volume), 1);
        ASSERT_EQ(sound_set_pan(id, c.pan), 1);
        ASSERT_EQ(sound_play(id, SOUND_PLAY_ONCE), 1);
        // The whole sound and some silence after it.
        const int32_t frames =
            static_cast<int32_t>(300.0 * c.output_rate / c.rate) + 200;
        const std::vector<int16_t> out = mix(frames);
        int32_t mismatches = 0;
        for (int32_t n = 0; n < frames && mismatches < 5; ++n) {
            const double v = voice_at(samples, c.rate, c.output_rate, n, false) * MIXER_HEADROOM;
            if (std::abs(out[2 * n] - v * c.left) > TOLERANCE ||
                std::abs(out[2 * n + 1] - v * c.right) > TOLERANCE) {
                ++mismatches;
                ADD_FAILURE() << "frame " << n << ": " << out[2 * n] << ", " << out[2 * n + 1]
                              << " expected " << v * c.left << ", " << v * c.right;
            }
        }
        EXPECT_EQ(sound_status(id), 0);
    }
}

TEST_F(SoundMixer, LoopingSoundRunsOnAcrossItsEnd) {
    open_with(44100);
    const bytes samples = noise_samples(50, 11);
    ASSERT_EQ(load(samples, "loop.wav"), 0);
    ASSERT_EQ(sound_set_frequency(0, 13000), 1);  // not a divisor: the wrap falls between frames
    ASSERT_EQ(sound_play(0, SOUND_PLAY_LOOPING), 1);
    // Pulled in uneven pieces, as an output device would.
    std::vector<int16_t> out;
    for (int32_t piece : {1, 37, 512, 250}) {
        const std::vector<int16_t> part = mix(piece);
        out.insert(out.end(), part.begin(), part.end());
    }
    for (size_t n = 0; n < out.size() / 2; ++n) {
        const double v = voice_at(samples, 13000, 44100, static_cast<int64_t>(n), true) * MIXER_HEADROOM;
        ASSERT_NEAR(out[2 * n], v, TOLERANCE) << n;
        ASSERT_NEAR(out[2 * n + 1], v, TOLERANCE) << n;
    }
    EXPECT_EQ(sound_status(0), 5);
}

// A sound whose last sample went out in this mix is over now, not at the next.
TEST_F(SoundMixer, OneShotEndsWithItsLastSample) {
    open_with(11025);  // one sample per output frame
    ASSERT_EQ(load(noise_samples(100, 3), "once.wav"), 0);
    ASSERT_EQ(sound_play(0, 0), 1);
    mix(99);
    EXPECT_EQ(sound_status(0), 1);
    mix(1);
    EXPECT_EQ(sound_status(0), 0);
}

TEST_F(SoundMixer, TwoVoicesAreSummed) {
    open_with(44100);
    const bytes a = noise_samples(200, 5);
    const bytes b = noise_samples(120, 6);
    ASSERT_EQ(load(a, "a.wav"), 0);
    ASSERT_EQ(load(b, "b.wav"), 1);
    ASSERT_EQ(sound_set_frequency(1, 22000), 1);
    // Quiet enough that the sum stays under the limit: a plain sum.
    ASSERT_EQ(sound_set_volume(0, 70), 1);
    ASSERT_EQ(sound_set_volume(1, 70), 1);
    ASSERT_EQ(sound_set_pan(1, 1000), 1);
    ASSERT_EQ(sound_play(0, 0), 1);
    ASSERT_EQ(sound_play(1, 0), 1);
    const int32_t frames = 900;
    const std::vector<int16_t> out = mix(frames);
    const double g = gain_of(-900) * MIXER_HEADROOM;
    for (int32_t n = 0; n < frames; ++n) {
        const double va = voice_at(a, 11025, 44100, n, false) * g;
        const double vb = voice_at(b, 22000, 44100, n, false) * g;
        ASSERT_NEAR(out[2 * n], va + vb * gain_of(-1000), 2 * TOLERANCE) << n;
        ASSERT_NEAR(out[2 * n + 1], va + vb, 2 * TOLERANCE) << n;
    }
}

// Full-scale voices piled up come out at the limit, never clipped or
// wrapped; both sides are turned down alike; once the pile is over the gain
// comes back to unity within a fraction of a second.
TEST_F(SoundMixer, LoudSumIsLimitedNotClipped) {
    open_with(11025);
    ASSERT_EQ(load(bytes(2000, 255), "high.wav"), 0);
    ASSERT_EQ(load(bytes(2000, 0), "low.wav"), 1);
    ASSERT_EQ(sound_replicate(0), 2);
    ASSERT_EQ(sound_replicate(1), 3);
    const bytes quiet = noise_samples(11025, 4);
    ASSERT_EQ(load(quiet, "quiet.wav"), 4);
    ASSERT_EQ(sound_set_volume(4, 80), 1);

    // One voice at full scale passes untouched.
    ASSERT_EQ(sound_play(0, 0), 1);
    for (int16_t v : mix(4)) EXPECT_NEAR(v, 32512 * MIXER_HEADROOM, 1);
    sound_stop(0);

    ASSERT_EQ(sound_play(0, 0), 1);
    ASSERT_EQ(sound_play(2, 0), 1);
    for (int16_t v : mix(4)) EXPECT_TRUE(v == LIMIT || v == LIMIT - 1) << v;
    sound_stop_all();
    ASSERT_EQ(sound_play(1, 0), 1);
    ASSERT_EQ(sound_play(3, 0), 1);
    for (int16_t v : mix(4)) EXPECT_TRUE(v == -LIMIT || v == -LIMIT + 1) << v;
    sound_stop_all();

    // Two high voices, one of them 6 dB down on the right: the right side
    // keeps its share of the limited sum.
    ASSERT_EQ(sound_set_pan(2, -600), 1);
    ASSERT_EQ(sound_play(0, 0), 1);
    ASSERT_EQ(sound_play(2, 0), 1);
    const std::vector<int16_t> panned = mix(100);
    EXPECT_NEAR(panned[198], LIMIT, 1);
    EXPECT_NEAR(static_cast<double>(panned[199]) / panned[198], (1.0 + gain_of(-600)) / 2.0, 0.001);
    sound_stop_all();

    // Straight after the pile the quiet voice is still turned down; 0.7 s
    // later it is back at its own level.
    ASSERT_EQ(sound_play(4, 0), 1);
    const std::vector<int16_t> after = mix(11025);
    const double g = gain_of(-600) * MIXER_HEADROOM;
    double early = 0.0, early_expected = 0.0;
    for (int32_t n = 0; n < 11025; ++n) {
        const double v = voice_at(quiet, 11025, 11025, n, false) * g;
        ASSERT_LE(std::abs(after[2 * n]), std::abs(v) + TOLERANCE) << n;
        if (n < 200) {
            early += std::abs(after[2 * n]);
            early_expected += std::abs(v);
        }
        if (n >= 8000) {
            ASSERT_NEAR(after[2 * n], v, TOLERANCE) << n;
        }
    }
    EXPECT_LT(early, early_expected * 0.9);
}

TEST_F(SoundMixer, MasterVolumeScalesTheSumBeforeItIsLimited) {
    open_with(11025);
    ASSERT_EQ(load(bytes(100, 255), "high.wav"), 0);
    ASSERT_EQ(sound_replicate(0), 1);
    // Two full voices: beyond 16 bits, and beyond the limiter's level.
    const double sum = 2.0 * 32512;
    // Quiet ones first: the limiter is untouched by them.
    const struct {
        int32_t volume;
        double expected;
    } cases[] = {
        {0, 0},                                        // silence
        {10, sum * gain_of(-2700) * MIXER_HEADROOM},
        {70, sum * gain_of(-900) * MIXER_HEADROOM},        // scaled first, so it is not limited
        {100, LIMIT},                            // as mixed: limited
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        ASSERT_EQ(sound_set_master_volume(c.volume), 1);
        ASSERT_EQ(sound_play(0, 0), 1);
        ASSERT_EQ(sound_play(1, 0), 1);
        for (int16_t v : mix(4)) EXPECT_NEAR(v, c.expected, TOLERANCE);
        sound_stop_all();
    }
    EXPECT_EQ(sound_set_master_volume(101), 0);
    EXPECT_EQ(sound_set_master_volume(-1), 0);
    EXPECT_EQ(plat_audio_set_volume(headless_audio_device(), 1), PLAT_ERR_INVALID);
    sound_shutdown();
    EXPECT_EQ(sound_set_master_volume(50), 0) << "no device";
}

// Paused sounds go on from where they stopped: the output with a pause in
// the middle is the output without it, with silence in between.
TEST_F(SoundMixer, PausedSoundsResumeWhereTheyStopped) {
    const bytes looped = noise_samples(70, 4);
    const bytes once = noise_samples(500, 9);
    auto run = [&](bool pause) {
        restart_sound_layer();
        open_with(22050);
        EXPECT_EQ(load(looped, "loop.wav"), 0);
        EXPECT_EQ(load(once, "once.wav"), 1);
        EXPECT_EQ(load(once, "idle.wav"), 2);
        // Kept under the limiter, which would otherwise recover during the silence.
        sound_set_volume(0, 80);
        sound_set_volume(1, 80);
        sound_play(0, SOUND_PLAY_LOOPING);
        sound_play(1, SOUND_PLAY_ONCE);
        std::vector<int16_t> out = mix(333);
        if (pause) {
            sound_pause_all();
            EXPECT_EQ(sound_status(0), 0);
            EXPECT_EQ(sound_status(1), 0);
            EXPECT_EQ(mix(100), std::vector<int16_t>(200, 0));
            sound_resume_all();
            EXPECT_EQ(sound_status(0), SOUND_STATUS_PLAYING | SOUND_STATUS_LOOPING);
            EXPECT_EQ(sound_status(1), SOUND_STATUS_PLAYING);
            EXPECT_EQ(sound_status(2), 0) << "a sound that was not playing stays quiet";
        }
        const std::vector<int16_t> rest = mix(900);
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    };
    EXPECT_EQ(run(true), run(false));

    // A sound stopped while paused is not brought back.
    restart_sound_layer();
    open_with(22050);
    ASSERT_EQ(load(looped, "loop.wav"), 0);
    sound_play(0, SOUND_PLAY_LOOPING);
    sound_pause_all();
    sound_stop(0);
    sound_resume_all();
    EXPECT_EQ(sound_status(0), 0);
}

TEST_F(SoundMixer, NoDeviceMixesSilence) {
    std::vector<int16_t> out(64, 7);
    EXPECT_FALSE(headless_audio_mix(out.data(), 32));
    EXPECT_EQ(out, std::vector<int16_t>(64, 0));
}

}  // namespace
