// The sound layer's table of 64 slots: device opening, identifiers, play,
// stop, status, volume, delete, replicate, and identifiers it must refuse.
#include <gtest/gtest.h>

#include <climits>

#include "sound_files.h"

namespace {

class SoundSlots : public ::testing::Test {
protected:
    void SetUp() override {
        restart_sound_layer();
        ASSERT_EQ(sound_init(), 1);
        write_file("a.wav", simple_wave(noise_samples(400, 7)));
        write_file("b.wav", simple_wave(noise_samples(300, 9)));
    }
    void TearDown() override { restart_sound_layer(); }

    static std::vector<int16_t> mix(int32_t frames) {
        std::vector<int16_t> out(2 * static_cast<size_t>(frames));
        headless_audio_mix(out.data(), frames);
        return out;
    }
    static bool silent(const std::vector<int16_t>& out) {
        for (int16_t v : out)
            if (v != 0) return false;
        return true;
    }
    static uint32_t position(int32_t id) {
        uint32_t pos = 0;
        plat_sound_buffer_get_current_position(sound_slots[id].buffer, &pos);
        return pos;
    }
};

// A second init must keep the already open device, release both buffers (the loaded one and its
// replica), and reset every slot to free with its id equal to its index. Identifiers then start
// again at 0.
TEST_F(SoundSlots, SecondInitEmptiesTheTableWithoutASecondDevice) {
    plat_audio* device = sound_device;
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(sound_load_wav("a.wav", SOUND_CTRL_DEFAULT), 0);
    ASSERT_EQ(sound_replicate(0), 1);
    ASSERT_EQ(sound_play(0, SOUND_PLAY_LOOPING), 1);
    ASSERT_EQ(headless_audio_buffer_count(), 2);

    EXPECT_EQ(sound_init(), 1);
    EXPECT_EQ(sound_device, device);
    EXPECT_EQ(headless_audio_buffer_count(), 0);
    for (int32_t i = 0; i < SOUND_SLOT_COUNT; ++i) {
        EXPECT_EQ(sound_slots[i].buffer, nullptr);
        EXPECT_EQ(sound_slots[i].state, SOUND_SLOT_FREE);
        EXPECT_EQ(sound_slots[i].id, i);
    }
    EXPECT_TRUE(silent(mix(64)));
    EXPECT_EQ(sound_load_wav("a.wav", SOUND_CTRL_DEFAULT), 0);
}

// Open failure is reported only by the first init, which returns 0 and leaves sound_first_call at
// 0. Every load then returns -1 and claims no slot, because there is no device to create buffers
// on.
TEST_F(SoundSlots, WithoutADeviceInitFailsOnceAndNothingIsClaimed) {
    restart_sound_layer();
    headless_audio_fail_open(true);
    EXPECT_EQ(sound_init(), 0);
    EXPECT_EQ(sound_first_call, 0);
    EXPECT_EQ(sound_device, nullptr);
    // Later calls only empty the table; the device is not tried again.
    headless_audio_fail_open(false);
    EXPECT_EQ(sound_init(), 1);
    EXPECT_EQ(sound_device, nullptr);

    EXPECT_EQ(sound_load_wav("a.wav", SOUND_CTRL_DEFAULT), -1);
    write_file("v.voc", voc_file(100, 166, bytes(98, 128)));
    EXPECT_EQ(sound_load_voc("v.voc"), -1);
    EXPECT_EQ(sound_replicate(0), -1);
    for (const sound_slot& slot : sound_slots) EXPECT_EQ(slot.state, SOUND_SLOT_FREE);
    // Slot 0 was never given a buffer, so play returns 1 without doing anything and status returns
    // -1.
    EXPECT_EQ(sound_play(0, 0), 1);  // a slot without buffer plays nothing
    EXPECT_EQ(sound_status(0), -1);
}

// Ten loads per round alternate a.wav and b.wav, and ids keep counting from 10 in the second
// round. Slot 19 is an odd index, so it holds b.wav and its size is 300.
TEST_F(SoundSlots, IdentifiersFollowLoadOrderAcrossRepeatedLoads) {
    for (int32_t round = 0; round < 2; ++round)
        for (int32_t i = 0; i < 10; ++i)
            EXPECT_EQ(sound_load_wav(i % 2 ? "b.wav" : "a.wav", SOUND_CTRL_DEFAULT), round * 10 + i);
    EXPECT_EQ(sound_slots[19].size, 300);
    EXPECT_EQ(sound_slots[19].id, 19);
}

// Play on a slot that has no buffer returns 1 in both modes. Status still reports -1 (no buffer),
// and the mix stays all zeros.
TEST_F(SoundSlots, PlayOnASlotWithoutBufferSucceedsSilently) {
    EXPECT_EQ(sound_play(5, 0), 1);
    EXPECT_EQ(sound_play(5, SOUND_PLAY_LOOPING), 1);
    EXPECT_EQ(sound_status(5), -1);
    EXPECT_TRUE(silent(mix(256)));
}

// Status 0 means loaded but idle. The test expects PLAYING | LOOPING to equal 5.
TEST_F(SoundSlots, LoopingReportsFiveUntilStoppedAndOnceEndsByItself) {
    ASSERT_EQ(sound_load_wav("a.wav", SOUND_CTRL_DEFAULT), 0);
    EXPECT_EQ(sound_status(0), 0);
    ASSERT_EQ(sound_play(0, SOUND_PLAY_LOOPING), 1);
    EXPECT_EQ(sound_status(0), SOUND_STATUS_PLAYING | SOUND_STATUS_LOOPING);
    // 44100 / 11025 gives 4 output frames per sample, so one pass of 400 samples is 1600 frames.
    // 4800 frames wraps the loop three times, and it must still report 5.
    mix(44100 / 11025 * 400 * 3);  // three times round
    EXPECT_EQ(sound_status(0), 5);
    EXPECT_EQ(sound_stop(0), 1);
    EXPECT_EQ(sound_status(0), 0);
    EXPECT_TRUE(silent(mix(64)));

    ASSERT_EQ(sound_play(0, SOUND_PLAY_ONCE), 1);
    EXPECT_EQ(sound_status(0), SOUND_STATUS_PLAYING);
    // 1600 + 8 frames runs just past one pass, so a once-play has ended by itself and reports 0.
    mix(44100 / 11025 * 400 + 8);
    EXPECT_EQ(sound_status(0), 0);
}

TEST_F(SoundSlots, StopRewindsAndPlayRestartsFromTheFirstSample) {
    ASSERT_EQ(sound_load_wav("a.wav", SOUND_CTRL_DEFAULT), 0);
    const bytes samples = noise_samples(400, 7);
    ASSERT_EQ(sound_play(0, 0), 1);
    const std::vector<int16_t> first = mix(16);
    mix(400);
    // After 416 frames, about 100 samples at 4 frames each, the position must have moved well away
    // from 0.
    EXPECT_GT(position(0), 50u);
    sound_stop(0);
    EXPECT_EQ(position(0), 0u);
    ASSERT_EQ(sound_play(0, 0), 1);
    // Replay after stop must produce exactly the same first 16 frames as the first play.
    EXPECT_EQ(mix(16), first);
    // An 8-bit unsigned sample is centred on 128 and scaled by 256 to 16 bits, then by the mixer
    // headroom. For example, sample 200 gives 72 × 256 = 18432 times MIXER_HEADROOM, allowing 1
    // for rounding.
    EXPECT_NEAR(first[0], (samples[0] - 128) * 256 * MIXER_HEADROOM, 1);
    // Play while playing starts again from the beginning too.
    mix(400);
    ASSERT_EQ(sound_play(0, 0), 1);
    EXPECT_EQ(mix(16), first);
}

// Accepted volumes map to attenuation (volume − 100) × 30: 90 → −300, 0 → −3000, −233 → −9990.
// Cases run in order, so every refused value (101 → +30, or −234 → −10020) leaves the −9990 of the
// last accepted case in the buffer.
TEST_F(SoundSlots, VolumeBecomesAttenuationAndTheDeviceRefusesPositiveOnes) {
    ASSERT_EQ(sound_load_wav("a.wav", SOUND_CTRL_DEFAULT), 0);
    const struct {
        int32_t volume;
        int32_t result;
        int32_t attenuation;  // what the buffer holds afterwards
    } cases[] = {{100, 1, 0},      {90, 1, -300},    {0, 1, -3000},   {-233, 1, -9990},
                 {101, 0, -9990},  {-234, 0, -9990}, {INT_MAX, 0, -9990}, {INT_MIN, 0, -9990}};
    for (const auto& c : cases) {
        EXPECT_EQ(sound_set_volume(0, c.volume), c.result) << c.volume;
        // Starting at 1, a value the device never accepts, shows when the read leaves it
        // unwritten.
        int32_t attenuation = 1;
        plat_sound_buffer_get_volume(sound_slots[0].buffer, &attenuation);
        EXPECT_EQ(attenuation, c.attenuation) << c.volume;
    }
}

// Only the device decides the range. After the refused rates and pans, the buffer still holds the
// last accepted values: 5000 and SOUND_PAN_RIGHT.
TEST_F(SoundSlots, RateAndPanAreCheckedByTheDevice) {
    ASSERT_EQ(sound_load_wav("a.wav", SOUND_CTRL_DEFAULT), 0);
    EXPECT_EQ(sound_set_frequency(0, 22000), 1);
    EXPECT_EQ(sound_set_frequency(0, 5000), 1);
    EXPECT_EQ(sound_set_frequency(0, 0), 0);
    EXPECT_EQ(sound_set_frequency(0, -1), 0);
    EXPECT_EQ(sound_set_frequency(0, 1000000), 0);
    uint32_t rate = 0;
    plat_sound_buffer_get_frequency(sound_slots[0].buffer, &rate);
    EXPECT_EQ(rate, 5000u);
    EXPECT_EQ(sound_set_pan(0, SOUND_PAN_LEFT), 1);
    EXPECT_EQ(sound_set_pan(0, SOUND_PAN_RIGHT), 1);
    EXPECT_EQ(sound_set_pan(0, 10001), 0);
    EXPECT_EQ(sound_set_pan(0, -10001), 0);
    int32_t pan = 0;
    plat_sound_buffer_get_pan(sound_slots[0].buffer, &pan);
    EXPECT_EQ(pan, SOUND_PAN_RIGHT);

    // Without the control flags the buffer takes no changes.
    ASSERT_EQ(sound_load_wav("a.wav", 0), 1);
    // Slot 1 was loaded with control flags 0, so each setter returns 0 even for values slot 0
    // accepted.
    EXPECT_EQ(sound_set_volume(1, 90), 0);
    EXPECT_EQ(sound_set_frequency(1, 22000), 0);
    EXPECT_EQ(sound_set_pan(1, 0), 0);
}

// On a slot without a buffer the setters fail with 0, while stop and delete return 1. Slot 3 is
// never claimed by any of these calls.
TEST_F(SoundSlots, ChangesOnASlotWithoutBufferFail) {
    EXPECT_EQ(sound_set_volume(3, 90), 0);
    EXPECT_EQ(sound_set_frequency(3, 22000), 0);
    EXPECT_EQ(sound_set_pan(3, 0), 0);
    EXPECT_EQ(sound_stop(3), 1);
    EXPECT_EQ(sound_delete(3), 1);
    EXPECT_EQ(sound_slots[3].state, SOUND_SLOT_FREE);
}

// Delete frees the buffer but leaves the slot LOADED, so slot 1's buffer is the only one left. The
// next load skips slot 0 and gets id 2.
TEST_F(SoundSlots, DeleteReleasesTheBufferAndKeepsTheSlotClaimed) {
    ASSERT_EQ(sound_load_wav("a.wav", SOUND_CTRL_DEFAULT), 0);
    ASSERT_EQ(sound_load_wav("b.wav", SOUND_CTRL_DEFAULT), 1);
    ASSERT_EQ(sound_play(0, SOUND_PLAY_LOOPING), 1);
    EXPECT_EQ(sound_delete(0), 1);
    EXPECT_EQ(sound_status(0), -1);
    EXPECT_EQ(sound_slots[0].buffer, nullptr);
    EXPECT_EQ(sound_slots[0].state, SOUND_SLOT_LOADED);
    EXPECT_EQ(headless_audio_buffer_count(), 1);
    EXPECT_TRUE(silent(mix(64)));
    EXPECT_EQ(sound_load_wav("a.wav", SOUND_CTRL_DEFAULT), 2);
    // A deleted slot has nothing to duplicate.
    EXPECT_EQ(sound_replicate(0), -1);
    EXPECT_EQ(sound_slots[3].state, SOUND_SLOT_FREE);
    // delete_all also keeps slots 0 to 2 claimed, so the next load gets 3.
    EXPECT_EQ(sound_delete_all(), 1);
    EXPECT_EQ(headless_audio_buffer_count(), 0);
    EXPECT_EQ(sound_load_wav("a.wav", SOUND_CTRL_DEFAULT), 3);
}

// Replicate(-1) must fail without changing a single byte of the table. The copy takes the next
// free slot and copies rate and size from the source. It gets its own buffer holding the same
// bytes, and keeps the source's −300 attenuation and 22000 rate.
TEST_F(SoundSlots, ReplicateGivesAnIndependentVoiceOfTheSameSamples) {
    sound_slot before[SOUND_SLOT_COUNT];
    std::memcpy(before, sound_slots, sizeof(before));
    EXPECT_EQ(sound_replicate(-1), -1);
    EXPECT_EQ(std::memcmp(before, sound_slots, sizeof(before)), 0);

    ASSERT_EQ(sound_load_wav("a.wav", SOUND_CTRL_DEFAULT), 0);
    ASSERT_EQ(sound_set_volume(0, 90), 1);
    ASSERT_EQ(sound_set_frequency(0, 22000), 1);
    const int32_t copy = sound_replicate(0);
    ASSERT_EQ(copy, 1);
    EXPECT_EQ(sound_slots[1].rate, 11025);
    EXPECT_EQ(sound_slots[1].size, 400);
    EXPECT_EQ(sound_slots[1].state, SOUND_SLOT_LOADED);
    EXPECT_EQ(sound_slots[1].id, 1);
    EXPECT_NE(sound_slots[1].buffer, sound_slots[0].buffer);
    EXPECT_EQ(buffer_bytes(1), buffer_bytes(0));
    int32_t attenuation = 0;
    uint32_t rate = 0;
    plat_sound_buffer_get_volume(sound_slots[1].buffer, &attenuation);
    plat_sound_buffer_get_frequency(sound_slots[1].buffer, &rate);
    EXPECT_EQ(attenuation, -300);
    EXPECT_EQ(rate, 22000u);

    // The copy's settings and play state are its own from now on.
    ASSERT_EQ(sound_set_volume(1, 100), 1);
    // Changing the copy's volume leaves the source at −300.
    plat_sound_buffer_get_volume(sound_slots[0].buffer, &attenuation);
    EXPECT_EQ(attenuation, -300);
    ASSERT_EQ(sound_play(1, SOUND_PLAY_LOOPING), 1);
    // Only the copy was played, so the source stays idle at 0 while the copy reports 5.
    EXPECT_EQ(sound_status(0), 0);
    EXPECT_EQ(sound_status(1), 5);
    mix(100);
    // Stopping the source neither stops nor rewinds the copy.
    sound_stop(0);
    EXPECT_EQ(sound_status(1), 5);
    EXPECT_GT(position(1), 0u);
    // The copy outlives its source.
    sound_delete(0);
    EXPECT_EQ(sound_status(1), 5);
    EXPECT_FALSE(silent(mix(64)));
}

// Slot 0 plus 63 replicas take ids 1 to 63, one buffer each. After that, every way of claiming a
// slot returns -1.
TEST_F(SoundSlots, AllSixtyFourClaimedRefusesFurtherSounds) {
    ASSERT_EQ(sound_load_wav("a.wav", SOUND_CTRL_DEFAULT), 0);
    for (int32_t i = 1; i < SOUND_SLOT_COUNT; ++i) ASSERT_EQ(sound_replicate(0), i);
    EXPECT_EQ(headless_audio_buffer_count(), 64);
    EXPECT_EQ(sound_replicate(0), -1);
    EXPECT_EQ(sound_load_wav("a.wav", SOUND_CTRL_DEFAULT), -1);
    write_file("v.voc", voc_file(100, 166, bytes(98, 128)));
    EXPECT_EQ(sound_load_voc("v.voc"), -1);
    // All 64 at once mix without trouble.
    for (int32_t i = 0; i < SOUND_SLOT_COUNT; ++i) ASSERT_EQ(sound_play(i, 0), 1);
    // 4000 frames is more than the 1600 one pass of a.wav needs, so all 64 once-plays must have
    // ended.
    mix(4000);
    for (int32_t i = 0; i < SOUND_SLOT_COUNT; ++i) EXPECT_EQ(sound_status(i), 0);
}

// 64 is the first id past the table. Each call refuses it (0, or -1 for status and replicate), the
// table stays byte-identical, and slot 0 keeps looping.
TEST_F(SoundSlots, IdentifiersOutsideTheTableAreRefusedAndTouchNothing) {
    ASSERT_EQ(sound_load_wav("a.wav", SOUND_CTRL_DEFAULT), 0);
    ASSERT_EQ(sound_play(0, SOUND_PLAY_LOOPING), 1);
    sound_slot before[SOUND_SLOT_COUNT];
    std::memcpy(before, sound_slots, sizeof(before));
    for (int32_t id : {-1, 64, 65, INT_MIN, INT_MAX}) {
        EXPECT_EQ(sound_play(id, 0), 0) << id;
        EXPECT_EQ(sound_set_volume(id, 90), 0) << id;
        EXPECT_EQ(sound_set_frequency(id, 22000), 0) << id;
        EXPECT_EQ(sound_set_pan(id, 0), 0) << id;
        EXPECT_EQ(sound_stop(id), 0) << id;
        EXPECT_EQ(sound_delete(id), 0) << id;
        EXPECT_EQ(sound_status(id), -1) << id;
        EXPECT_EQ(sound_replicate(id), -1) << id;
    }
    EXPECT_EQ(std::memcmp(before, sound_slots, sizeof(before)), 0);
    EXPECT_EQ(sound_status(0), 5);
}

// Shutdown closes the device in the layer and in the headless backend, and releases every buffer.
// A second call returns 1 again. A later init succeeds but leaves the device null.
TEST_F(SoundSlots, ShutdownReleasesEverythingAndSilences) {
    ASSERT_EQ(sound_load_wav("a.wav", SOUND_CTRL_DEFAULT), 0);
    ASSERT_EQ(sound_replicate(0), 1);
    sound_play(1, SOUND_PLAY_LOOPING);
    EXPECT_EQ(sound_shutdown(), 1);
    EXPECT_EQ(sound_device, nullptr);
    EXPECT_EQ(headless_audio_device(), nullptr);
    EXPECT_EQ(sound_slots[0].buffer, nullptr);
    EXPECT_EQ(sound_slots[1].buffer, nullptr);
    EXPECT_EQ(sound_status(1), -1);
    EXPECT_EQ(sound_shutdown(), 1);  // twice is harmless
    // The layer stays shut: a later init does not reopen the device.
    EXPECT_EQ(sound_init(), 1);
    EXPECT_EQ(sound_device, nullptr);
}

}  // namespace
