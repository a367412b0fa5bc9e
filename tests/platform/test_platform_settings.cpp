// The start settings the entry hands to the platform: muted, no sound output
// is opened, and the defaults come back with a null record.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio.h"
#include "platform/window.h"

TEST(PlatformSettings, MuteOpensNoSoundOutputUntilTheDefaultsReturn) {
    const plat_settings muted{0, 1};
    plat_configure(&muted);
    plat_audio* audio = reinterpret_cast<plat_audio*>(1);
    EXPECT_EQ(plat_audio_create(&audio), PLAT_ERR_NO_DEVICE);
    EXPECT_EQ(audio, nullptr);
    EXPECT_NE(std::string(plat_last_error()).find("--mute"), std::string::npos);

    plat_configure(nullptr);
    EXPECT_EQ(plat_current_settings()->mute, 0);
    EXPECT_EQ(plat_current_settings()->windowed, 0);
    ASSERT_EQ(plat_audio_create(&audio), PLAT_OK);
    plat_audio_release(audio);
}
