// The WAV and VOC loaders: the files they take, the ones they refuse, and the
// state they leave the slot table in either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "diag/last_error.h"
#include "platform/file_reader.h"
#include "sound_files.h"

namespace {

// Each test starts with the layer restarted and opened, and ends with it restarted again, so slots
// and headless buffers claimed by one test never reach the next.
class SoundLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The ASSERT stops the test if the layer cannot open, so no test body runs against a
        // closed device.
        restart_sound_layer();
        ASSERT_EQ(sound_init(), 1);
    }
    void TearDown() override { restart_sound_layer(); }

    // Proves that a refused load claimed nothing: every slot is free, without buffer or rate, and
    // the headless output holds no buffers at all.
    static void expect_untouched_table() {
        for (int32_t i = 0; i < SOUND_SLOT_COUNT; ++i) {
            EXPECT_EQ(sound_slots[i].state, SOUND_SLOT_FREE) << i;
            EXPECT_EQ(sound_slots[i].buffer, nullptr) << i;
            EXPECT_EQ(sound_slots[i].rate, 0) << i;
        }
        EXPECT_EQ(headless_audio_buffer_count(), 0);
    }
};

TEST_F(SoundLoad, PlainWaveFillsTheSlotWithTheDataBytesAsTheyStand) {
    const bytes samples = noise_samples(1001);  // odd: the data chunk has a pad byte
    write_file("plain.wav", simple_wave(samples));
    // The first load into a fresh table gets id 0.
    ASSERT_EQ(sound_load_wav("plain.wav", SOUND_CTRL_DEFAULT), 0);
    const sound_slot& slot = sound_slots[0];
    EXPECT_EQ(slot.state, SOUND_SLOT_LOADED);
    EXPECT_EQ(slot.rate, 11025);
    // With 1001 samples the size stays 1001 and the buffer matches the samples exactly, so the pad
    // byte is not taken as sound.
    EXPECT_EQ(slot.size, 1001);
    EXPECT_EQ(buffer_bytes(0), samples);
    // 234 is 0xEA, the same flags the VOC loader leaves.
    EXPECT_EQ(sound_buffer_desc.flags, 234u);
    EXPECT_EQ(sound_buffer_desc.buffer_bytes, 1001u);
    EXPECT_EQ(sound_wave_format.samples_per_sec, 11025u);
    // 8-bit mono takes one byte per sample, so bytes per second equal the sample rate.
    EXPECT_EQ(sound_wave_format.avg_bytes_per_sec, 11025u);
    EXPECT_EQ(sound_wave_format.bits_per_sample, 8);
    EXPECT_EQ(sound_wave_format.channels, 1);
}

// The loader must step over extra format bytes and unknown chunks of any length, odd ones
// included, and take the rate from the file whatever its channels or bits.
TEST_F(SoundLoad, WaveLayoutsThatLoad) {
    const bytes samples = noise_samples(64);
    const struct {
        const char* name;
        bytes file;
        int32_t rate;
    } cases[] = {
        {"18-byte format", wave_file({format_chunk(1, 1, 11025, 8, true), {"data", samples}}), 11025},
        {"fact between", wave_file({format_chunk(), {"fact", {1, 0, 0, 0}}, {"data", samples}}),
         11025},
        {"odd chunk between",
         wave_file({format_chunk(), {"junk", {1, 2, 3}}, {"LIST", bytes(10, 'x')}, {"data", samples}}),
         11025},
        {"16-bit stereo 44100", wave_file({format_chunk(1, 2, 44100, 16), {"data", samples}}), 44100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening again frees the table, so each case loads into slot 0.
        ASSERT_EQ(sound_init(), 1);
        write_file("case.wav", c.file);
        ASSERT_EQ(sound_load_wav("case.wav", SOUND_CTRL_DEFAULT), 0);
        EXPECT_EQ(sound_slots[0].rate, c.rate);
        EXPECT_EQ(sound_slots[0].size, 64);
        EXPECT_EQ(buffer_bytes(0), samples);
        // Whatever the file says, the bytes play as 8-bit mono at 11025 Hz.
        uint32_t rate = 0;
        plat_sound_buffer_get_frequency(sound_slots[0].buffer, &rate);
        EXPECT_EQ(rate, 11025u);
    }
}

TEST_F(SoundLoad, FlagsAreTheCallersPlusStaticAndSoftware) {
    write_file("plain.wav", simple_wave(noise_samples(16)));
    // With no control flags from the caller only the static and software flags remain.
    ASSERT_EQ(sound_load_wav("plain.wav", 0), 0);
    EXPECT_EQ(sound_buffer_desc.flags, PLAT_SBCAPS_STATIC | PLAT_SBCAPS_LOCSOFTWARE);
    // Slot 0 is still held, so the second load takes slot 1.
    ASSERT_EQ(sound_load_wav("plain.wav", SOUND_CTRL_VOLUME), 1);
    EXPECT_EQ(sound_buffer_desc.flags, 0x8Au);
    EXPECT_EQ(sound_set_volume(1, 90), 1);
    // A buffer made with volume control alone takes a volume but refuses a pan.
    EXPECT_EQ(sound_set_pan(1, 0), 0);
}

// Files refused before anything is claimed: the table stays as it was.
TEST_F(SoundLoad, WaveFilesRefusedWithTheTableUntouched) {
    // Each bad file below is a valid one with a few bytes changed.
    const bytes samples = noise_samples(40);
    bytes riff_too_long = simple_wave(samples);
    riff_too_long[4] += 1;
    bytes data_too_long = simple_wave(samples);
    // With 40 samples and no pad the file is 84 bytes and the data size sits at offset 40; 41
    // claims one byte more than is there.
    data_too_long[data_too_long.size() - 44] = 41;  // the data chunk's size byte
    const bytes good = simple_wave(samples);
    bytes cut_short = simple_wave(samples);
    cut_short.resize(cut_short.size() - 1);
    bytes format_too_long = simple_wave(samples);
    // Offsets 16 and 17 are the low half of the format chunk's size, which now runs far past the
    // end.
    format_too_long[16] = 0xFF;
    format_too_long[17] = 0xFF;
    bytes huge_format = simple_wave(samples);
    // Setting the top byte of that size makes it at least 0xFF000000, so adding it to an offset
    // must not wrap.
    huge_format[19] = 0xFF;
    bytes wrong_form = simple_wave(samples);
    std::memcpy(wrong_form.data() + 8, "AVI ", 4);
    // A 16-byte format chunk that ends the file: its 18-byte read would pass the end.
    bytes format_at_end = wave_file({format_chunk()});

    const struct {
        const char* name;
        bytes file;
    } cases[] = {
        {"empty", {}},
        {"10 bytes", bytes(good.begin(), good.begin() + 10)},
        {"not RIFF", bytes(64, 'x')},
        {"form not WAVE", wrong_form},
        {"RIFF size past the end", riff_too_long},
        {"file cut short", cut_short},
        {"data size past the end", data_too_long},
        {"format size past the end", format_too_long},
        {"format size 4 GB", huge_format},
        {"format read past the end", format_at_end},
        {"format tag 2", wave_file({format_chunk(2), {"data", samples}})},
        {"LIST before fmt", wave_file({{"LIST", bytes(26, 'x')}, format_chunk(), {"data", samples}})},
        {"no data chunk", wave_file({format_chunk(), {"fact", {1, 0, 0, 0}}})},
        {"empty data chunk", wave_file({format_chunk(), {"data", {}}})},
        {"nothing after the form type", bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
    };
    // Every case must fail whatever the reason; the table is checked once, after all of them.
    for (const auto& c : cases) {
        write_file("bad.wav", c.file);
        EXPECT_EQ(sound_load_wav("bad.wav", SOUND_CTRL_DEFAULT), -1) << c.name;
    }
    EXPECT_EQ(sound_load_wav("no such file.wav", SOUND_CTRL_DEFAULT), -1);
    std::error_code made;
    std::filesystem::create_directory("folder.wav", made);
    EXPECT_EQ(sound_load_wav("folder.wav", SOUND_CTRL_DEFAULT), -1);
    // A missing path, a directory and a null name are refused the same way.
    EXPECT_EQ(sound_load_wav(nullptr, SOUND_CTRL_DEFAULT), -1);
    expect_untouched_table();
}

// A load whose buffer cannot be made still claims its slot and keeps its size and rate, and such a
// slot is not handed out again until the next init.
TEST_F(SoundLoad, ABufferTheDeviceRefusesLeavesTheSlotClaimedWithoutBuffer) {
    write_file("plain.wav", simple_wave(noise_samples(100)));
    write_file("plain.voc", voc_file(100, 166, noise_samples(98)));
    headless_audio_fail_create(true);
    EXPECT_EQ(sound_load_wav("plain.wav", SOUND_CTRL_DEFAULT), -1);
    EXPECT_EQ(sound_load_voc("plain.voc"), -1);
    headless_audio_fail_create(false);
    for (int32_t i : {0, 1}) {
        EXPECT_EQ(sound_slots[i].state, SOUND_SLOT_LOADED);
        EXPECT_EQ(sound_slots[i].buffer, nullptr);
        // For the VOC slot this is the declared block length, not the 98 samples present.
        EXPECT_EQ(sound_slots[i].size, 100);
        EXPECT_EQ(sound_status(i), -1);
    }
    // This matches 1000000 / (256 − time constant): 166 gives 11111, and 131 gives 8000.
    EXPECT_EQ(sound_slots[1].rate, 11111);
    // Slots 0 and 1 stay claimed, so this load goes to slot 2.
    EXPECT_EQ(sound_load_wav("plain.wav", SOUND_CTRL_DEFAULT), 2);
    // The next init frees them again.
    ASSERT_EQ(sound_init(), 1);
    EXPECT_EQ(sound_load_wav("plain.wav", SOUND_CTRL_DEFAULT), 0);
}

TEST_F(SoundLoad, VocBlockGivesItsRateAndAllButTheLastFourSamples) {
    const bytes samples = noise_samples(1000);
    // The declared length of 1002 covers two header bytes plus the 1000 samples, so the block ends
    // exactly at the end of the file.
    const bytes file = voc_file(1002, 166, samples);
    write_file("example.voc", file);
    ASSERT_EQ(sound_load_voc("example.voc"), 0);
    EXPECT_EQ(sound_slots[0].state, SOUND_SLOT_LOADED);
    EXPECT_EQ(sound_slots[0].rate, 11111);
    EXPECT_EQ(sound_slots[0].size, 1002);
    // Samples start at 32, the 26-byte header plus six block bytes; 1000 samples minus the last
    // four leave 996.
    EXPECT_EQ(buffer_bytes(0), bytes(file.begin() + 32, file.begin() + 32 + 996));
    EXPECT_EQ(sound_buffer_desc.flags, 0xEAu);
    EXPECT_EQ(sound_buffer_desc.buffer_bytes, 996u);

    write_file("eight.voc", voc_file(7, 131, bytes(5, 200)));
    // A length of 7 holds five samples, and dropping four leaves the single byte 200.
    ASSERT_EQ(sound_load_voc("eight.voc"), 1);
    EXPECT_EQ(sound_slots[1].rate, 8000);
    EXPECT_EQ(buffer_bytes(1), bytes(1, 200));
}

TEST_F(SoundLoad, DescribeSaysWhatAWaveHoldsOrWhyItCannotBeRead) {
    write_file("stereo.wav", wave_file({format_chunk(1, 2, 22050, 16), {"data", bytes(400, 3)}}));
    sound_file_facts facts;
    // On success the reason is empty; on refusal the call returns 0 and names the reason.
    ASSERT_EQ(sound_wav_describe("stereo.wav", &facts), 1);
    EXPECT_EQ(facts.channels, 2);
    EXPECT_EQ(facts.bits_per_sample, 16);
    EXPECT_EQ(facts.samples_per_sec, 22050u);
    EXPECT_EQ(facts.data_bytes, 400u);
    EXPECT_STREQ(facts.reason, "");

    const struct {
        const char* name;
        bytes file;
        const char* reason;
    } cases[] = {
        {"not RIFF", bytes(64, 'x'), "not a WAVE file"},
        {"format tag 2", wave_file({format_chunk(2), {"data", bytes(8, 1)}}), "not plain PCM sound"},
        {"no data chunk", wave_file({format_chunk(), {"fact", {1, 0, 0, 0}}}), "no sound data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("bad.wav", c.file);
        EXPECT_EQ(sound_wav_describe("bad.wav", &facts), 0);
        // The file opened, so the open error stays OK and only the reason tells why the content
        // was refused.
        EXPECT_EQ(facts.open_error, FILE_READER_OK);
        EXPECT_STREQ(facts.reason, c.reason);
    }
    EXPECT_EQ(sound_wav_describe("no such file.wav", &facts), 0);
    EXPECT_EQ(facts.open_error, FILE_READER_MISSING);
    EXPECT_STREQ(facts.reason, "missing");
}

// The last error reads "path: reason", using the same reasons that describe gives.
TEST_F(SoundLoad, AFailedLoadNamesTheFileAndTheReasonInTheLastError) {
    last_error_clear();
    EXPECT_EQ(sound_load_wav("no such file.wav", SOUND_CTRL_DEFAULT), -1);
    EXPECT_STREQ(last_error_text(), "no such file.wav: missing");
    write_file("bad.wav", bytes(64, 'x'));
    EXPECT_EQ(sound_load_wav("bad.wav", SOUND_CTRL_DEFAULT), -1);
    EXPECT_STREQ(last_error_text(), "bad.wav: not a WAVE file");
    write_file("bad.voc", bytes(20, 0));
    EXPECT_EQ(sound_load_voc("bad.voc"), -1);
    EXPECT_STREQ(last_error_text(), "bad.voc: not a Creative Voice file with a sound block");
    // A success keeps the reason of the last failure.
    write_file("good.wav", simple_wave(noise_samples(10)));
    EXPECT_EQ(sound_load_wav("good.wav", SOUND_CTRL_DEFAULT), 0);
    EXPECT_STREQ(last_error_text(), "bad.voc: not a Creative Voice file with a sound block");
}

TEST_F(SoundLoad, VocFilesRefusedWithTheTableUntouched) {
    bytes first_block_past_end = voc_file(100, 166, bytes(98, 1));
    // Offset 20 is the low byte of the header's offset to the first block, which now points past
    // the end.
    first_block_past_end[20] = 200;
    bytes header_cut = voc_file(100, 166, {});
    // Only two of the block's six header bytes remain.
    header_cut.resize(28);
    const struct {
        const char* name;
        bytes file;
    } cases[] = {
        {"empty", {}},
        {"20 bytes", bytes(20, 0)},
        {"first block past the end", first_block_past_end},
        {"block header cut", header_cut},
        {"length past the end", voc_file(100, 166, bytes(97, 1))},
        {"length 6", voc_file(6, 166, bytes(4, 1))},
        {"length 0", voc_file(0, 166, bytes(40, 1))},
        {"length 16 MB", voc_file(0xFFFFFF, 166, bytes(40, 1))},
    };
    for (const auto& c : cases) {
        write_file("bad.voc", c.file);
        EXPECT_EQ(sound_load_voc("bad.voc"), -1) << c.name;
    }
    EXPECT_EQ(sound_load_voc("no such file.voc"), -1);
    // Missing files and every refused VOC must leave the table exactly as the fixture opened it.
    expect_untouched_table();
}

}  // namespace
