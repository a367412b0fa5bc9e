// The start settings the entry hands to the platform: muted, no sound output
// is opened, and the defaults come back with a null record.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio.h"
#include "platform/video.h"
#include "platform/window.h"

// The settings are process-wide, so this test ends with plat_configure(nullptr) to leave the
// defaults for whatever runs next.
TEST(PlatformSettings, MuteOpensNoSoundOutputUntilTheDefaultsReturn) {
    const plat_settings muted{0, 1};
    plat_configure(&muted);
    // The handle is preset to a non-null value so the next check shows that a refused create
    // clears it.
    plat_audio* audio = reinterpret_cast<plat_audio*>(1);
    EXPECT_EQ(plat_audio_create(&audio), PLAT_ERR_NO_DEVICE);
    EXPECT_EQ(audio, nullptr);
    EXPECT_NE(std::string(plat_last_error()).find("muted"), std::string::npos);

    plat_configure(nullptr);
    EXPECT_EQ(plat_current_settings()->mute, 0);
    EXPECT_EQ(plat_current_settings()->windowed, 0);
    // With the defaults back, an audio device can be created, and it must be released again.
    ASSERT_EQ(plat_audio_create(&audio), PLAT_OK);
    plat_audio_release(audio);
}

TEST(PlatformSettings, PresentChoicesTravelWithTheSettingsAndUnknownValuesMeanTheDefault) {
    const plat_settings chosen{1, 0, PLAT_SCALE_INTEGER, PLAT_PRESENT_CPU, 1};
    plat_configure(&chosen);
    EXPECT_EQ(plat_current_settings()->scale, PLAT_SCALE_INTEGER);
    EXPECT_EQ(plat_current_settings()->present, PLAT_PRESENT_CPU);
    EXPECT_EQ(plat_current_settings()->high_priority, 1);
    plat_set_present_options(-1, PLAT_PRESENT_GPU);  // -1 keeps the scale
    EXPECT_EQ(plat_current_settings()->scale, PLAT_SCALE_INTEGER);
    EXPECT_EQ(plat_current_settings()->present, PLAT_PRESENT_GPU);
    // 7 and -3 are outside the known scale and present choices, so configure falls back to fit and
    // auto for them.
    const plat_settings odd{0, 0, 7, -3, 0};
    plat_configure(&odd);
    EXPECT_EQ(plat_current_settings()->scale, PLAT_SCALE_FIT);
    EXPECT_EQ(plat_current_settings()->present, PLAT_PRESENT_AUTO);
    plat_configure(nullptr);
    EXPECT_EQ(plat_current_settings()->high_priority, 0);
}
