// The display device over the headless back end: opening, the default
// palette, locks that don't nest, flips refused while locked, clippers,
// off-screen surfaces and shutdown.
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/display.h"
#include "platform/common/surface_internal.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_video.h"
#include "tests/support/test_display.h"

namespace {

// Each test starts from a reset headless clock and video back end and a fresh test window, which
// display_init needs: with main_window null it returns 0. TearDown shuts the display and platform
// down and puts display_width, display_height and display_depth back to 640 × 480 × 8, so a test
// that changes them leaves nothing behind for the next.
class display : public ::testing::Test {
protected:
    void SetUp() override {
        headless_reset();
        headless_video_reset();
        main_window = open_test_window();
        ASSERT_NE(main_window, nullptr);
    }
    void TearDown() override {
        display_shutdown();
        plat_quit();
        main_window = nullptr;
        display_width = 640;
        display_height = 480;
        display_depth = 8;
    }
};

TEST_F(display, opens_with_default_palette_and_cleared_surfaces) {
    ASSERT_EQ(display_init(640, 480, 8), 1);
    ASSERT_NE(primary_surface, nullptr);
    ASSERT_NE(back_surface, nullptr);
    ASSERT_NE(display_palette, nullptr);
    // Expected shadow entries at the ends and inside four ramps of 64 entries (red, green, blue,
    // grey) rising by 4 per step: index 10 gives 10 × 4 = 40 red, index 200 gives (200 − 192) × 4
    // = 32 grey, and index 255 gives 63 × 4 = 252.
    struct { int index; uint8_t r, g, b; } ramps[] = {
        {0, 0, 0, 0},     {63, 252, 0, 0},  {64, 0, 0, 0},     {127, 0, 252, 0},
        {128, 0, 0, 0},   {191, 0, 0, 252}, {192, 0, 0, 0},    {255, 252, 252, 252},
        {10, 40, 0, 0},   {200, 32, 32, 32},
    };
    plat_palette_entry device[256];
    ASSERT_EQ(plat_palette_get_entries(display_palette, 0, 0, 256, device), PLAT_OK);
    for (auto& r : ramps) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(palette_shadow[r.index].red, r.r);
        EXPECT_EQ(palette_shadow[r.index].green, r.g);
        EXPECT_EQ(palette_shadow[r.index].blue, r.b);
        EXPECT_EQ(palette_shadow[r.index].flags, PC_NOCOLLAPSE);
        // The first four bytes of the device entry must equal the shadow entry's, so the device
        // holds the same values as the shadow.
        EXPECT_EQ(std::memcmp(&device[r.index], &palette_shadow[r.index], 4), 0);
    }
    // Reads go through the pitch, since a row may be longer than 640 bytes.
    for (plat_surface* s : {primary_surface, back_surface}) {
        int32_t pitch = 0;
        uint8_t* p = surface_lock(s, &pitch);
        ASSERT_NE(p, nullptr);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) ASSERT_EQ(p[y * pitch + x], 0);
        EXPECT_EQ(surface_unlock(s, p), 1);
    }
}

TEST_F(display, failing_mode_keeps_the_size_and_shutdown_releases_what_exists) {
    display_width = 640;
    // A mode the back end refuses returns 0 and leaves the size globals as they were, with
    // display_dd created but no primary surface.
    EXPECT_EQ(display_init(800, 600, 16), 0);
    EXPECT_EQ(display_width, 640);
    EXPECT_EQ(display_height, 480);
    EXPECT_EQ(display_depth, 8);
    EXPECT_NE(display_dd, nullptr);
    EXPECT_EQ(primary_surface, nullptr);
    // Shutdown returns 1 whether or not there is anything to release.
    EXPECT_EQ(display_shutdown(), 1);
    EXPECT_EQ(display_dd, nullptr);
    EXPECT_EQ(display_shutdown(), 1);  // a second shutdown finds nothing to release
    // Without the window there is no exclusive screen to take.
    main_window = nullptr;
    EXPECT_EQ(display_init(640, 480, 8), 0);
}

TEST_F(display, locks_do_not_nest_and_flip_waits_for_unlock) {
    ASSERT_EQ(display_init(640, 480, 8), 1);
    uint8_t* first = primary_lock();
    ASSERT_NE(first, nullptr);
    EXPECT_GE(primary_pitch, 640);
    // A second lock returns the same pointer instead of nesting, so one unlock ends it and clears
    // primary_pixels and primary_pitch, and a further unlock returns 0.
    EXPECT_EQ(primary_lock(), first);
    EXPECT_EQ(display_flip(), 0);
    EXPECT_EQ(primary_unlock(), 1);
    EXPECT_EQ(primary_pixels, nullptr);
    EXPECT_EQ(primary_pitch, 0);
    EXPECT_EQ(primary_unlock(), 0);

    uint8_t* back = back_lock();
    ASSERT_NE(back, nullptr);
    // The 99 written at (20, 10) is what later shows on the primary after the flip.
    back[10 * back_pitch + 20] = 99;
    EXPECT_EQ(back_lock(), back);
    EXPECT_EQ(display_flip(), 0);
    // A refused flip does not reach the back end, so its flip count stays 0.
    EXPECT_EQ(headless_flip_count(), 0u);
    EXPECT_EQ(back_unlock(), 1);
    EXPECT_EQ(back_unlock(), 0);

    EXPECT_EQ(display_flip(), 1);
    EXPECT_EQ(headless_flip_count(), 1u);
    uint8_t* shown = primary_lock();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown[10 * primary_pitch + 20], 99);
    primary_unlock();

    // A surface locked by other means also stops the flip, without spinning.
    uint8_t* other = surface_lock(back_surface);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(display_flip(), 0);
    EXPECT_EQ(surface_unlock(back_surface, other), 1);
    // While locked elsewhere, back_lock fails with a null pointer and pitch 0.
    other = surface_lock(back_surface);
    // back_lock fails here because the surface is already locked through surface_lock.
    EXPECT_EQ(back_lock(), nullptr);
    EXPECT_EQ(back_pitch, 0);
    surface_unlock(back_surface, other);
}

// Runs without display_init, so primary_surface is null after the previous TearDown.
TEST_F(display, null_surfaces) {
    int32_t pitch = 123;
    EXPECT_EQ(surface_lock(nullptr, &pitch), nullptr);
    EXPECT_EQ(surface_unlock(nullptr, nullptr), 0);
    EXPECT_EQ(surface_fill(nullptr, 0), 1);
    EXPECT_EQ(primary_lock(), nullptr);
    EXPECT_EQ(primary_unlock(), 0);
    EXPECT_EQ(display_wait_vblank(), 1);
}

TEST_F(display, clipper_bound_and_trimming) {
    ASSERT_EQ(display_init(640, 480, 8), 1);
    plat_rect screen{0, 0, 640, 480};
    display_clipper = surface_attach_clipper(back_surface, 1, &screen);
    ASSERT_NE(display_clipper, nullptr);
    ASSERT_EQ(display_clipper->rects.size(), 1u);
    // A fill straddling the edge is trimmed instead of refused.
    plat_rect straddle{600, 470, 700, 500};
    // The rectangle reaches past the screen. It is trimmed to columns 600–639 and rows 470–479, so
    // (639, 479) gets 5 and (639, 469), one row above, stays 0.
    EXPECT_EQ(plat_surface_fill(back_surface, &straddle, 5, 0), PLAT_OK);
    uint8_t* p = back_lock();
    EXPECT_EQ(p[479 * back_pitch + 639], 5);
    EXPECT_EQ(p[469 * back_pitch + 639], 0);
    back_unlock();

    // No rectangles: an empty clip list, so nothing is drawn at all.
    plat_surface* off = surface_create_offscreen(16, 16, PLAT_CAPS_SYSTEMMEMORY);
    ASSERT_NE(off, nullptr);
    plat_clipper* empty = surface_attach_clipper(off, 0, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->rects.empty());
    // The fill still reports 1, though the empty clip list lets no pixel change.
    EXPECT_EQ(surface_fill(off, 9), 1);
    EXPECT_EQ(off->pixels[0], 0);
    EXPECT_EQ(surface_attach_clipper(nullptr, 1, &screen), nullptr);
    // A null surface or a negative rectangle count gives no clipper.
    EXPECT_EQ(surface_attach_clipper(off, -1, &screen), nullptr);
    plat_clipper_release(empty);
    plat_surface_release(off);
}

TEST_F(display, offscreen_surfaces_have_colour_key_zero) {
    ASSERT_EQ(display_init(640, 480, 8), 1);
    plat_surface* sprite = surface_create_offscreen(48, 28, 0);
    ASSERT_NE(sprite, nullptr);
    // The key range is 0 to 0, so only colour 0 is keyed. A zero or negative width gives no
    // surface.
    EXPECT_TRUE(sprite->has_color_key);
    EXPECT_EQ(sprite->color_key_low, 0u);
    EXPECT_EQ(sprite->color_key_high, 0u);
    EXPECT_EQ(sprite->width, 48);
    EXPECT_EQ(surface_create_offscreen(0, 28, 0), nullptr);
    EXPECT_EQ(surface_create_offscreen(-4, 28, 0), nullptr);
    plat_surface_release(sprite);
}

}  // namespace
