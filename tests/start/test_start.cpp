// The short start on the headless back end: what one call opens, the pump's
// answer, the order of the shut-down, and calls made out of order.
#include <gtest/gtest.h>

#include "gfx/display.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "input/input.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_input.h"
#include "platform/headless/headless_video.h"
#include "sound/sound.h"
#include "sprite/bob.h"
#include "start/start.h"

namespace {

class Start : public ::testing::Test {
protected:
    void SetUp() override {
        headless_reset();
        headless_video_reset();
        headless_input_reset();
    }
    void TearDown() override { start_shutdown(); }
};

TEST_F(Start, OneCallOpensWindowDisplayClipperSoundAndInput) {
    start_options options = start_defaults();
    options.title = "Sprite demo";
    ASSERT_EQ(start_init(&options), 1);
    EXPECT_EQ(start_running(), 1);
    ASSERT_NE(main_window, nullptr);
    EXPECT_STREQ(plat_window_title(main_window), "Sprite demo");
    EXPECT_STREQ(plat_program_name(), "Sprite demo");  // no name given: the title
    EXPECT_EQ(app_instance, plat_get_instance());
    EXPECT_EQ(display_width, 640);
    EXPECT_EQ(display_height, 480);
    EXPECT_EQ(display_depth, 8);
    EXPECT_NE(display_clipper, nullptr);
    EXPECT_NE(sound_device, nullptr);
    EXPECT_NE(input_object, nullptr);
    EXPECT_NE(keyboard_device, nullptr);
    EXPECT_NE(mouse_device, nullptr);

    // The clipper is on: a sprite half off the screen is drawn in part, not refused.
    bob sprite{};
    ASSERT_EQ(bob_create(&sprite, 600, 10, 80, 10, 1, BOB_SHOWN, 0), 1);
    surface_fill(sprite.frame_surfaces[0], 5);
    surface_fill(back_surface, 0);
    EXPECT_EQ(bob_draw(&sprite, back_surface), 1);
    int32_t pitch = 0;
    const uint8_t* pixels = surface_lock(back_surface, &pitch);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[12 * pitch + 639], 5);
    EXPECT_EQ(pixels[12 * pitch + 599], 0);
    surface_unlock(back_surface, const_cast<uint8_t*>(pixels));
    bob_destroy(&sprite);
}

TEST_F(Start, OptionsReachTheSettingsAndMuteRunsSilent) {
    start_options options = start_defaults();
    options.program_name = "demo";
    options.windowed = 1;
    options.mute = 1;
    options.scale = PLAT_SCALE_INTEGER;
    options.present = PLAT_PRESENT_CPU;
    ASSERT_EQ(start_init(&options), 1);  // no sound device is no failure
    EXPECT_EQ(sound_device, nullptr);
    EXPECT_EQ(sound_load_wav("missing.wav", SOUND_CTRL_DEFAULT), -1);
    EXPECT_STREQ(plat_program_name(), "demo");
    const plat_settings* settings = plat_current_settings();
    EXPECT_EQ(settings->windowed, 1);
    EXPECT_EQ(settings->mute, 1);
    EXPECT_EQ(settings->scale, PLAT_SCALE_INTEGER);
    EXPECT_EQ(settings->present, PLAT_PRESENT_CPU);
    EXPECT_EQ(settings->high_priority, 0);  // asked for only by a program that wants it
}

TEST_F(Start, PumpGoesOnUntilTheCloseRequestTurnsIntoTheQuitMessage) {
    ASSERT_EQ(start_init(nullptr), 1);
    EXPECT_EQ(start_pump(), 1);  // nothing waiting
    headless_close_window();     // the close button: PLAT_WM_DESTROY is posted
    EXPECT_EQ(start_pump(), 1);  // dispatched: the window procedure posts the quit message
    EXPECT_EQ(start_pump(), 0);
    EXPECT_EQ(start_pump(), 0) << "the end stays the end";
    EXPECT_EQ(start_exit_code(), 0);

    start_shutdown();
    ASSERT_EQ(start_init(nullptr), 1);  // a fresh start forgets the old end
    EXPECT_NE(sound_device, nullptr) << "and opens sound again";
    EXPECT_EQ(start_pump(), 1);
    plat_post_quit_message(3);
    EXPECT_EQ(start_pump(), 0);
    EXPECT_EQ(start_exit_code(), 3);
}

TEST_F(Start, ShutDownClosesEverythingAndCallsOutOfOrderFailCleanly) {
    // Before the start: nothing to pump or shut down.
    EXPECT_EQ(start_running(), 0);
    EXPECT_EQ(start_pump(), 0);
    EXPECT_EQ(start_shutdown(), 0);

    ASSERT_EQ(start_init(nullptr), 1);
    plat_surface* back = back_surface;
    EXPECT_EQ(start_init(nullptr), 0) << "a second start";
    EXPECT_EQ(back_surface, back) << "the second start changed nothing";
    EXPECT_EQ(start_running(), 1);

    EXPECT_EQ(start_shutdown(), 1);
    EXPECT_EQ(start_running(), 0);
    const void* handles[] = {main_window,  app_instance,  display_dd,      back_surface,
                             display_clipper, sound_device, input_object, keyboard_device,
                             mouse_device};
    for (const void* handle : handles) EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(start_shutdown(), 0) << "a second shut-down";
    EXPECT_EQ(start_pump(), 0);
}

// A program that forgot start_init: what it calls fails, nothing crashes.
TEST_F(Start, LibraryOperationsBeforeTheStartFailCleanly) {
    ASSERT_EQ(main_window, nullptr);
    EXPECT_EQ(display_flip(), 0);
    EXPECT_EQ(surface_fill(back_surface, 3), 1);  // a fill of nothing does nothing
    EXPECT_EQ(back_lock(), nullptr);
    EXPECT_EQ(text_draw_rgb("hello", 0, 0, 0xFFFFFF, back_surface), 0);
    plat_palette_entry palette[256] = {};
    palette_set_all(palette);
    palette_rotate(16, 32);
    transition_run(TRANSITION_FADE_BLACK, nullptr, 0);
    transition_run(TRANSITION_DISSOLVE, nullptr, 0);
    bob sprite{};
    EXPECT_EQ(bob_create(&sprite, 0, 0, 16, 16, 1, BOB_SHOWN, 0), 0);
    EXPECT_EQ(bob_draw(&sprite, back_surface), 0);
    bob_destroy(&sprite);
    EXPECT_EQ(sound_load_wav("missing.wav", SOUND_CTRL_DEFAULT), -1);
    EXPECT_EQ(sound_play(0, SOUND_PLAY_ONCE), 1);  // a slot without a sound plays nothing
    EXPECT_EQ(keyboard_read(), 0);
    EXPECT_EQ(mouse_read(), 0);
    EXPECT_EQ(joystick_read(), 0);
}

TEST_F(Start, AWindowClassThatCannotBeRegisteredLeavesNothingOpen) {
    plat_window_class taken{};
    taken.class_name = "TAKEN";
    taken.proc = plat_default_window_proc;
    ASSERT_EQ(plat_register_class(&taken), PLAT_OK);
    start_options options = start_defaults();
    options.window_class = "TAKEN";
    EXPECT_EQ(start_init(&options), 0);
    EXPECT_EQ(start_running(), 0);
    EXPECT_EQ(main_window, nullptr);
    EXPECT_EQ(display_dd, nullptr);
    // The failed start left the platform stopped: a start with a free class works.
    EXPECT_EQ(start_init(nullptr), 1);
}

}  // namespace
