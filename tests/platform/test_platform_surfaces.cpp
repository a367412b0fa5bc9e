// The 8-bit memory surfaces: blits (plain, stretched, colour-keyed, clipped)
// against a per-pixel reference, fills, locks, flips, palettes, clip lists
// and the headless picture.
#include <gtest/gtest.h>
// The Windows build has no libpng; its headless back end saves no PNGs.
#if __has_include(<png.h>)
#include <png.h>
// HAVE_PNG picks which half of the palette test's closing check is compiled.
#define HAVE_PNG 1
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/common/pixel_convert.h"
#include "platform/common/surface_internal.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_video.h"
#include "platform/video.h"
#include "tests/support/test_display.h"

namespace {

// Each test starts from a reset headless back end, an open test window and a display with its
// cooperative level set. Surfaces made through surface() are recorded in `made` and released in
// TearDown before the display is released and plat_quit runs.
class surfaces : public ::testing::Test {
protected:
    plat_display* display = nullptr;

    void SetUp() override {
        headless_reset();
        headless_video_reset();
        window = open_test_window();
        ASSERT_EQ(plat_display_create(&display), PLAT_OK);
        ASSERT_EQ(plat_display_set_cooperative_level(display, window, 0x53), PLAT_OK);
    }
    void TearDown() override {
        // Surfaces are released before the display that created them.
        for (plat_surface* s : made) plat_surface_release(s);
        plat_display_release(display);
        plat_quit();
    }

    // An off-screen surface whose pixel (x, y) is shade(x, y).
    template <typename Shade>
    plat_surface* surface(int32_t w, int32_t h, Shade shade) {
        plat_surface* s = nullptr;
        // gtest's ASSERT cannot be used in a function that returns a value, so a failed create is
        // only reported here.
        EXPECT_EQ(plat_display_create_surface(display, w, h, PLAT_CAPS_OFFSCREENPLAIN, &s), PLAT_OK);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) s->pixels[y * s->pitch + x] = uint8_t(shade(x, y));
        made.push_back(s);
        return s;
    }
    plat_surface* filled(int32_t w, int32_t h, uint8_t value) {
        return surface(w, h, [=](int, int) { return value; });
    }

    std::vector<plat_surface*> made;
    plat_window* window = nullptr;
};

// Copies only `width` bytes from each row and drops the pitch padding, so surfaces are compared by
// content alone.
std::vector<uint8_t> pixels_of(const plat_surface* s) {
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < s->height; ++y)
        out.insert(out.end(), s->pixels + y * s->pitch, s->pixels + y * s->pitch + s->width);
    return out;
}

// What a blit must produce, one pixel at a time: every destination pixel in
// the rectangle, the surface and one of the clip rectangles takes source
// pixel (dx × sw / dw, dy × sh / dh) unless that is keyed out.
std::vector<uint8_t> reference_blit(const plat_surface* dst, plat_rect to, const plat_surface* src,
                                    plat_rect from, const std::vector<plat_rect>& clips,
                                    bool keyed, uint8_t key_low, uint8_t key_high) {
    std::vector<uint8_t> out = pixels_of(dst);
    int64_t sw = from.right - from.left, sh = from.bottom - from.top;
    // The widths are taken in 64 bits because the "far beyond 32-bit range" case has right − left
    // = 4,000,000,000, which overflows int32.
    int64_t dw = int64_t(to.right) - to.left, dh = int64_t(to.bottom) - to.top;
    for (int32_t y = 0; y < dst->height; ++y)
        for (int32_t x = 0; x < dst->width; ++x) {
            if (x < to.left || x >= to.right || y < to.top || y >= to.bottom) continue;
            bool visible = false;
            for (const plat_rect& c : clips)
                visible |= x >= c.left && x < c.right && y >= c.top && y < c.bottom;
            if (!visible) continue;
            // Maps with rounding down. For example, a 42-wide source stretched to 84 sends
            // destination offset 5 to source column 5 × 42 / 84 = 2.
            int64_t sx = from.left + (x - to.left) * sw / dw;
            int64_t sy = from.top + (y - to.top) * sh / dh;
            uint8_t v = src->pixels[sy * src->pitch + sx];
            // The key range is inclusive at both ends.
            if (keyed && v >= key_low && v <= key_high) continue;
            // The result rows are `width` wide, matching pixels_of, not the surface pitch.
            out[size_t(y) * dst->width + x] = v;
        }
    return out;
}

// The result lies in 1..253 and is never 0, so with a key of 0 only the holes below are
// transparent.
uint8_t shade(int x, int y) { return uint8_t((x * 7 + y * 31) % 253 + 1); }
// Every third pixel is 0 (transparent) so keyed blits show the destination through.
uint8_t holes(int x, int y) { return (x + y) % 3 == 0 ? 0 : shade(x, y); }

struct blit_case {
    const char* name;
    plat_rect to;
    plat_rect from;
    bool keyed;
};

TEST_F(surfaces, blits_match_reference_when_clipped_stretched_and_keyed) {
    // A 70 × 50 destination, clipped to (0, 0, 70, 50), from a 42 × 28 source.
    const blit_case cases[] = {
        {"inside, same size", {5, 5, 47, 33}, {0, 0, 42, 28}, false},
        {"off left edge", {-20, 10, 22, 38}, {0, 0, 42, 28}, true},
        {"off right edge", {50, 10, 92, 38}, {0, 0, 42, 28}, true},
        {"off top edge", {10, -15, 52, 13}, {0, 0, 42, 28}, false},
        {"off bottom edge", {10, 40, 52, 68}, {0, 0, 42, 28}, true},
        {"off every edge, stretched", {-30, -30, 100, 80}, {0, 0, 42, 28}, true},
        {"stretched up, part of source", {3, 2, 69, 56}, {4, 3, 40, 25}, true},
        {"shrunk", {10, 10, 31, 24}, {0, 0, 42, 28}, false},
        {"stretched in x only, off left", {-9, 4, 57, 32}, {0, 0, 42, 28}, true},
        {"wholly outside", {100, 100, 142, 128}, {0, 0, 42, 28}, true},
        {"one pixel to many", {0, 0, 70, 50}, {7, 7, 8, 8}, false},
        {"far beyond 32-bit range", {-2000000000, -2000000000, 2000000000, 2000000000},
         {0, 0, 42, 28}, true},
    };
    plat_clipper* clipper = nullptr;
    // The one-rectangle struct places the rectangle directly after the 32-byte header, as the
    // block built by hand further down does.
    ASSERT_EQ(plat_display_create_clipper(display, 0, &clipper), PLAT_OK);
    struct {
        plat_region_header h;
        plat_rect r[1];
    } region{{32, PLAT_RDH_RECTANGLES, 1, 16, {0, 0, 70, 50}}, {{0, 0, 70, 50}}};
    ASSERT_EQ(plat_clipper_set_clip_list(clipper, &region.h, 0), PLAT_OK);
    plat_surface* src = surface(42, 28, holes);
    // A key range of 0..0 makes only the zero pixels from holes() transparent.
    ASSERT_EQ(plat_surface_set_color_key(src, PLAT_CKEY_SRCBLT, 0, 0), PLAT_OK);
    for (const blit_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh destination, so earlier blits do not carry over.
        plat_surface* dst = surface(70, 50, [](int x, int y) { return uint8_t(200 + (x + y) % 7); });
        ASSERT_EQ(plat_surface_set_clipper(dst, clipper), PLAT_OK);
        // The expected pixels are computed before the blit, because the reference starts from the
        // destination's current pixels.
        auto expected = reference_blit(dst, c.to, src, c.from, {{0, 0, 70, 50}}, c.keyed, 0, 0);
        EXPECT_EQ(plat_surface_blit(dst, &c.to, src, &c.from, c.keyed ? PLAT_BLT_KEYSRC : 0),
                  PLAT_OK);
        EXPECT_EQ(pixels_of(dst), expected);
    }
    plat_clipper_release(clipper);
}

// Random blits (sizes, clips, key ranges, stretch factors, rectangles off
// every edge) give the reference's pixels on both the portable and the
// run-time chosen (widest vector) paths.
TEST_F(surfaces, random_blits_match_reference_on_both_paths) {
    // A fixed seed makes any failing round repeatable, and SCOPED_TRACE names the round.
    std::mt19937 random(1234);
    auto pick = [&](int lo, int hi) { return lo + int(random() % uint32_t(hi - lo + 1)); };
    plat_clipper* clipper = nullptr;
    ASSERT_EQ(plat_display_create_clipper(display, 0, &clipper), PLAT_OK);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        const int sw = pick(1, 90), sh = pick(1, 40);
        const uint8_t key_low = uint8_t(pick(0, 3) == 0 ? pick(0, 250) : 0);
        const uint8_t key_high = uint8_t(std::min(255, key_low + (pick(0, 2) ? 0 : pick(0, 40))));
        plat_surface* src = surface(sw, sh, [&](int, int) {
            // About a third of the source pixels are drawn from the key range, so keyed blits hit
            // both kept and dropped pixels.
            return uint8_t(pick(0, 2) == 0 ? pick(key_low, key_high) : pick(0, 255));
        });
        ASSERT_EQ(plat_surface_set_color_key(src, PLAT_CKEY_SRCBLT, key_low, key_high), PLAT_OK);
        const plat_rect clip{pick(0, 20), pick(0, 10), pick(60, 120), pick(40, 70)};
        struct {
            plat_region_header h;
            plat_rect r[1];
        } region{{32, PLAT_RDH_RECTANGLES, 1, 16, clip}, {clip}};
        ASSERT_EQ(plat_clipper_set_clip_list(clipper, &region.h, 0), PLAT_OK);
        const int fl = pick(0, sw - 1), ft = pick(0, sh - 1);
        // `from` is at least one pixel in each direction and lies inside the source.
        const plat_rect from{fl, ft, pick(fl + 1, sw), pick(ft + 1, sh)};
        // A third of the rounds keep the source size, and the rest stretch or shrink it.
        const int dw = pick(1, 3) == 1 ? from.right - from.left : pick(1, 200);
        const int dh = pick(1, 3) == 1 ? from.bottom - from.top : pick(1, 90);
        // Starting at −dw lets the destination lie wholly off the left edge. The upper bound of
        // 120 lets it start past the right edge.
        const int dl = pick(-dw, 120), dt = pick(-dh, 70);
        const plat_rect to{dl, dt, dl + dw, dt + dh};
        const bool keyed = pick(0, 3) != 0;
        std::vector<uint8_t> results[2];
        // Pass 0 uses the run-time chosen path and pass 1 is forced portable. Both are checked
        // against the same reference, and each pass gets its own fresh destination.
        for (int portable = 0; portable < 2; ++portable) {
            common_blit_force_portable(portable);
            plat_surface* dst = surface(120, 70, [](int x, int y) { return uint8_t(200 + (x + y) % 7); });
            ASSERT_EQ(plat_surface_set_clipper(dst, clipper), PLAT_OK);
            auto expected = reference_blit(dst, to, src, from, {clip}, keyed, key_low, key_high);
            ASSERT_EQ(plat_surface_blit(dst, &to, src, &from, keyed ? PLAT_BLT_KEYSRC : 0), PLAT_OK);
            results[portable] = pixels_of(dst);
            ASSERT_EQ(results[portable], expected) << (portable ? "portable" : "run-time") << " path";
        }
        // Each round's surfaces go now, keeping the fixture's list short.
        for (plat_surface* s : made) plat_surface_release(s);
        // Clearing the list stops TearDown from releasing these surfaces a second time.
        made.clear();
    }
    // Restores the run-time path for the tests that follow.
    common_blit_force_portable(false);
    plat_clipper_release(clipper);
}

TEST_F(surfaces, several_clip_rectangles_and_a_key_range) {
    plat_surface* src = surface(64, 40, shade);
    ASSERT_EQ(plat_surface_set_color_key(src, PLAT_CKEY_SRCBLT, 20, 120), PLAT_OK);
    plat_surface* dst = filled(100, 60, 9);
    std::vector<plat_rect> clips = {{0, 0, 30, 60}, {50, 10, 100, 20}, {20, 40, 90, 55}};
    plat_clipper* clipper = nullptr;
    ASSERT_EQ(plat_display_create_clipper(display, 0, &clipper), PLAT_OK);
    // The clip list is a 32-byte header followed by 16 bytes per rectangle, so three rectangles
    // need 80 bytes.
    std::vector<uint8_t> block(32 + 16 * clips.size());
    plat_region_header h{32, PLAT_RDH_RECTANGLES, uint32_t(clips.size()),
                         uint32_t(16 * clips.size()), {0, 0, 100, 60}};
    std::memcpy(block.data(), &h, 32);
    std::memcpy(block.data() + 32, clips.data(), 16 * clips.size());
    ASSERT_EQ(plat_clipper_set_clip_list(clipper, reinterpret_cast<plat_region_header*>(block.data()), 0),
              PLAT_OK);
    ASSERT_EQ(plat_surface_set_clipper(dst, clipper), PLAT_OK);
    plat_clipper_release(clipper);  // the surface keeps its own hold
    plat_rect to{-5, -3, 110, 70};
    auto expected = reference_blit(dst, to, src, {0, 0, 64, 40}, clips, true, 20, 120);
    // A null source rectangle means the whole 64 × 40 source, which is why the reference uses {0,
    // 0, 64, 40}.
    EXPECT_EQ(plat_surface_blit(dst, &to, src, nullptr, PLAT_BLT_KEYSRC), PLAT_OK);
    EXPECT_EQ(pixels_of(dst), expected);
}

TEST_F(surfaces, without_clipper_rectangles_leaving_a_surface_fail_untouched) {
    plat_surface* src = surface(8, 8, shade);
    plat_surface* dst = filled(20, 20, 5);
    const auto before = pixels_of(dst);
    // Each rectangle sticks out by one pixel on one side of the 20 × 20 destination.
    const plat_rect outside[] = {{-1, 0, 7, 8}, {13, 0, 21, 8}, {0, -1, 8, 7}, {0, 13, 8, 21}};
    for (const plat_rect& r : outside) {
        // Without a clipper nothing is trimmed, so a rectangle that leaves the surface is an error
        // for both blit and fill.
        EXPECT_EQ(plat_surface_blit(dst, &r, src, nullptr, 0), PLAT_ERR_INVALID);
        EXPECT_EQ(plat_surface_fill(dst, &r, 1, PLAT_BLT_COLORFILL), PLAT_ERR_INVALID);
    }
    // The source must lie on its surface even with a clipper; empty and
    // inverted rectangles and a key that was never set are refused too.
    const plat_rect bad_from{4, 4, 9, 8}, empty{3, 3, 3, 9}, inverted{5, 5, 2, 9}, ok{0, 0, 8, 8};
    // The right edge, 9, is past the 8-wide source.
    EXPECT_EQ(plat_surface_blit(dst, &ok, src, &bad_from, 0), PLAT_ERR_INVALID);
    EXPECT_EQ(plat_surface_blit(dst, &empty, src, nullptr, 0), PLAT_ERR_INVALID);
    EXPECT_EQ(plat_surface_fill(dst, &inverted, 1, 0), PLAT_ERR_INVALID);
    // No colour key was ever set on this source, so a keyed blit is refused.
    EXPECT_EQ(plat_surface_blit(dst, &ok, src, nullptr, PLAT_BLT_KEYSRC), PLAT_ERR_INVALID);
    EXPECT_EQ(plat_surface_blit(nullptr, &ok, src, nullptr, 0), PLAT_ERR_INVALID);
    EXPECT_EQ(pixels_of(dst), before);
    // A locked surface takes no blit or fill.
    uint8_t* p = nullptr;
    // Locking the source is enough to block a blit, even though the blit only reads from it.
    ASSERT_EQ(plat_surface_lock(src, 0, &p, nullptr), PLAT_OK);
    EXPECT_EQ(plat_surface_blit(dst, &ok, src, nullptr, 0), PLAT_ERR_BUSY);
    EXPECT_EQ(plat_surface_unlock(src, p), PLAT_OK);
    ASSERT_EQ(plat_surface_lock(dst, 0, &p, nullptr), PLAT_OK);
    EXPECT_EQ(plat_surface_fill(dst, nullptr, 1, 0), PLAT_ERR_BUSY);
    EXPECT_EQ(plat_surface_unlock(dst, p), PLAT_OK);
    EXPECT_EQ(pixels_of(dst), before);
}

TEST_F(surfaces, fills_whole_partial_and_clipped) {
    plat_surface* s = filled(33, 9, 3);
    EXPECT_EQ(plat_surface_fill(s, nullptr, 0x1FE, 0), PLAT_OK);  // only the low byte counts
    for (uint8_t v : pixels_of(s)) ASSERT_EQ(v, 0xFE);
    // The part touches the right edge: columns 30 to 32 on rows 2 and 3.
    plat_rect part{30, 2, 33, 4};
    EXPECT_EQ(plat_surface_fill(s, &part, 7, 0), PLAT_OK);
    auto p = pixels_of(s);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 33; ++x)
            ASSERT_EQ(p[y * 33 + x], (x >= 30 && y >= 2 && y < 4) ? 7 : 0xFE) << x << "," << y;
    plat_clipper* clipper = nullptr;
    ASSERT_EQ(plat_display_create_clipper(display, 0, &clipper), PLAT_OK);
    // The clip rectangle is larger than the surface, so clipping alone would not keep the fill
    // inside it.
    struct { plat_region_header h; plat_rect r; } region{{32, 1, 1, 16, {}}, {-50, -50, 500, 500}};
    ASSERT_EQ(plat_clipper_set_clip_list(clipper, &region.h, 0), PLAT_OK);
    ASSERT_EQ(plat_surface_set_clipper(s, clipper), PLAT_OK);
    plat_clipper_release(clipper);
    plat_rect huge{-1000, -1000, 1000, 1000};
    EXPECT_EQ(plat_surface_fill(s, &huge, 1, 0), PLAT_OK);  // trimmed to the surface
    for (uint8_t v : pixels_of(s)) ASSERT_EQ(v, 1);
}

TEST_F(surfaces, blit_onto_itself_overlapping) {
    plat_surface* s = surface(40, 10, shade);
    auto before = pixels_of(s);
    plat_rect from{0, 0, 30, 10}, to{5, 0, 35, 10};
    // The areas overlap with a shift of 5, so pixel 10 must get the original pixel 5. A plain
    // left-to-right copy would already have overwritten pixel 5 with pixel 0.
    ASSERT_EQ(plat_surface_blit(s, &to, s, &from, 0), PLAT_OK);
    auto after = pixels_of(s);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 5; x < 35; ++x) ASSERT_EQ(after[y * 40 + x], before[y * 40 + x - 5]);
}

TEST_F(surfaces, primary_chain_flip_and_locks) {
    // 800 × 600 is refused while 640 × 480 is accepted.
    ASSERT_EQ(plat_display_set_mode(display, 800, 600, 8), PLAT_ERR_UNSUPPORTED);
    ASSERT_EQ(plat_display_set_mode(display, 640, 480, 8), PLAT_OK);
    plat_surface* primary = nullptr;
    plat_surface* back = nullptr;
    ASSERT_EQ(plat_display_create_primary(display, 0x218, 1, &primary), PLAT_OK);
    plat_surface* second = nullptr;
    // A display takes one primary chain at a time.
    EXPECT_EQ(plat_display_create_primary(display, 0x218, 1, &second), PLAT_ERR_BUSY);
    ASSERT_EQ(plat_surface_get_attached(primary, PLAT_CAPS_BACKBUFFER, &back), PLAT_OK);
    int32_t w = 0, h = 0;
    ASSERT_EQ(plat_surface_size(primary, &w, &h), PLAT_OK);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // The pitch may be wider than the picture, so all pixel access below goes through it.
    EXPECT_GE(primary->pitch, 640);

    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_EQ(plat_surface_lock(back, 0, &pixels, &pitch), PLAT_OK);
    // Writes index 77 at (4, 3) in the back buffer.
    pixels[3 * pitch + 4] = 77;
    // Locks do not nest, and no flip happens while either surface is locked.
    uint8_t* again = nullptr;
    EXPECT_EQ(plat_surface_lock(back, 0, &again, nullptr), PLAT_ERR_BUSY);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(plat_surface_flip(primary, PLAT_FLIP_WAIT), PLAT_ERR_BUSY);
    EXPECT_EQ(headless_flip_count(), 0u);
    EXPECT_EQ(plat_surface_unlock(back, pixels), PLAT_OK);
    // The surface is no longer locked, so a second unlock is refused.
    EXPECT_EQ(plat_surface_unlock(back, pixels), PLAT_ERR_INVALID);

    int hook_calls = 0;
    // The lambda has no captures, so it converts to a plain function pointer, and the counter
    // travels through the user pointer.
    headless_set_flip_hook([](plat_surface*, void* user) { ++*static_cast<int*>(user); }, &hook_calls);
    ASSERT_EQ(plat_surface_flip(primary, PLAT_FLIP_WAIT), PLAT_OK);
    EXPECT_EQ(hook_calls, 1);
    EXPECT_EQ(headless_flip_count(), 1u);
    // After the flip the primary shows the 77 and the back buffer holds the other memory, which
    // still reads 0.
    EXPECT_EQ(primary->pixels[3 * primary->pitch + 4], 77);
    EXPECT_EQ(back->pixels[3 * back->pitch + 4], 0);

    std::vector<uint8_t> indices;
    plat_palette_entry shown[256];
    // headless_read_indices returns 640-wide rows of palette indices, so pixel (4, 3) is at 3 ×
    // 640 + 4.
    ASSERT_TRUE(headless_read_indices(&indices, shown, &w, &h));
    EXPECT_EQ(indices[3 * 640 + 4], 77);

    // The back buffer is held twice (chain and caller); releasing in the
    // library's order frees everything (the sanitizer build checks).
    plat_surface_release(back);
    plat_surface_release(primary);
    // Once the chain is released there is no picture left to read.
    EXPECT_FALSE(headless_read_indices(&indices, shown, &w, &h));
}

// After a flip each surface still owns the memory it shows: releasing the
// primary first leaves a held back buffer whole (the sanitizer build checks).
TEST_F(surfaces, back_buffer_outlives_its_primary_after_a_flip) {
    ASSERT_EQ(plat_display_set_mode(display, 640, 480, 8), PLAT_OK);
    plat_surface* primary = nullptr;
    plat_surface* back = nullptr;
    ASSERT_EQ(plat_display_create_primary(display, 0x218, 1, &primary), PLAT_OK);
    ASSERT_EQ(plat_surface_get_attached(primary, PLAT_CAPS_BACKBUFFER, &back), PLAT_OK);
    // Flipping first means the two surfaces have swapped memory before the primary goes away. The
    // fill then reaches the last pixel, (639, 479), of the memory the back buffer now owns.
    ASSERT_EQ(plat_surface_flip(primary, PLAT_FLIP_WAIT), PLAT_OK);
    plat_surface_release(primary);
    EXPECT_EQ(plat_surface_fill(back, nullptr, 9, PLAT_BLT_COLORFILL), PLAT_OK);
    EXPECT_EQ(back->pixels[479 * back->pitch + 639], 9);
    plat_surface_release(back);
}

TEST_F(surfaces, palette_entries_ranges_and_screen_picture_png) {
    ASSERT_EQ(plat_display_set_mode(display, 640, 480, 8), PLAT_OK);
    plat_surface* primary = nullptr;
    ASSERT_EQ(plat_display_create_primary(display, 0x218, 1, &primary), PLAT_OK);
    plat_palette_entry grey[256];
    for (int i = 0; i < 256; ++i) grey[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 4};
    plat_palette* palette = nullptr;
    ASSERT_EQ(plat_display_create_palette(display, 0x44, grey, &palette), PLAT_OK);
    ASSERT_EQ(plat_surface_set_palette(primary, palette), PLAT_OK);
    plat_palette_release(palette);  // the primary holds it now
    plat_palette_entry red{200, 10, 20, 4};
    EXPECT_EQ(plat_palette_set_entries(palette, 0, 255, 1, &red), PLAT_OK);
    EXPECT_EQ(plat_palette_set_entries(palette, 0, 255, 2, &red), PLAT_ERR_INVALID);
    EXPECT_EQ(plat_palette_set_entries(palette, 0, -1, 1, &red), PLAT_ERR_INVALID);
    plat_palette_entry got[2];
    // Reads entries 254 and 255: the first is still grey and the second is the red just set.
    EXPECT_EQ(plat_palette_get_entries(palette, 0, 254, 2, got), PLAT_OK);
    EXPECT_EQ(got[0].red, 254);
    EXPECT_EQ(got[1].red, 200);
    EXPECT_EQ(got[1].blue, 20);

    // Index 255 is now red (200, 10, 20) and index 100 is still grey 100. With 3 bytes per pixel,
    // rgb[0] is the first pixel's red and size − 3 is the last pixel's red.
    primary->pixels[0] = 255;
    primary->pixels[primary->pitch * 479 + 639] = 100;
    std::vector<uint8_t> rgb;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(headless_read_rgb(&rgb, &w, &h));
#ifndef HAVE_PNG
    EXPECT_FALSE(headless_save_png("screen.png"));
    EXPECT_EQ(rgb[0], 200);
    EXPECT_EQ(rgb[rgb.size() - 3], 100);
    plat_surface_release(primary);
#else
    ASSERT_TRUE(headless_save_png("screen.png"));
    // Saving fails when the folder does not exist.
    EXPECT_FALSE(headless_save_png("no/such/folder/screen.png"));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, "screen.png"));
    // libpng's simplified reader returns the file as 8-bit RGB, so it compares byte for byte with
    // headless_read_rgb's buffer.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    EXPECT_EQ(back, rgb);
    EXPECT_EQ(back[0], 200);
    EXPECT_EQ(back[2], 20);
    EXPECT_EQ(back[back.size() - 3], 100);
    plat_surface_release(primary);
#endif
}

TEST_F(surfaces, refuses_bad_arguments) {
    plat_surface* s = nullptr;
    // Zero width, negative height and 2^20 × 2^20 pixels are each refused, and the out pointer
    // stays null.
    EXPECT_EQ(plat_display_create_surface(display, 0, 5, 0, &s), PLAT_ERR_INVALID);
    EXPECT_EQ(plat_display_create_surface(display, 5, -1, 0, &s), PLAT_ERR_INVALID);
    EXPECT_EQ(plat_display_create_surface(display, 1 << 20, 1 << 20, 0, &s), PLAT_ERR_INVALID);
    EXPECT_EQ(s, nullptr);
    plat_clipper* clipper = nullptr;
    ASSERT_EQ(plat_display_create_clipper(display, 0, &clipper), PLAT_OK);
    // The header claims a million rectangles but only 16 bytes of them, so it is refused.
    plat_region_header lying{32, PLAT_RDH_RECTANGLES, 1000000, 16, {}};
    EXPECT_EQ(plat_clipper_set_clip_list(clipper, &lying, 0), PLAT_ERR_INVALID);
    // A list with no rectangles and an inverted bound is accepted.
    plat_region_header none{32, PLAT_RDH_RECTANGLES, 0, 0, {64000, 64000, -64000, -64000}};
    EXPECT_EQ(plat_clipper_set_clip_list(clipper, &none, 0), PLAT_OK);
    plat_clipper_release(clipper);
    plat_display* other = nullptr;
    ASSERT_EQ(plat_display_create(&other), PLAT_OK);
    EXPECT_EQ(plat_display_set_cooperative_level(other, nullptr, 0x53), PLAT_ERR_INVALID);
    EXPECT_EQ(plat_display_set_mode(other, 640, 480, 8), PLAT_ERR_INVALID);
    plat_display_release(other);
}

}  // namespace

namespace {

TEST(surfaces_present, conversion_through_the_palette) {
    plat_palette_entry palette[256];
    // Red, green and blue differ for every index, so swapped channels would show.
    for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(i ^ 0x55), uint8_t(255 - i), 4};
    // 37 × 3 with a 48-byte pitch: the wide loops (8 or 16 at a time) and their tails.
    constexpr int width = 37, pitch = 48, out_width = width + 1;
    std::vector<uint8_t> indices(pitch * 3);
    // 37 is odd, so i × 37 modulo 256 runs through every index value.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i * 37);
    // Output rows are one pixel wider than the picture so the untouched column can be checked.
    // Both buffers start equal.
    std::vector<uint32_t> out(out_width * 3, 0xDEADBEEF), portable = out;
    uint32_t lut[256];
    common_palette_lut(palette, PIXELS_ARGB, lut);
    // The run-time path runs first, then the forced portable path, and their outputs must match
    // exactly.
    common_convert_picture(indices.data(), pitch, width, 3, lut, out.data(), out_width * 4);
    common_blit_force_portable(true);
    common_convert_picture(indices.data(), pitch, width, 3, lut, portable.data(), out_width * 4);
    common_blit_force_portable(false);
    EXPECT_EQ(out, portable);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < width; ++x) {
            const plat_palette_entry& e = palette[indices[y * pitch + x]];
            // Each pixel is alpha 0xFF, then red, green and blue, from the high byte down.
            ASSERT_EQ(out[y * out_width + x], 0xFF000000u | e.red << 16 | e.green << 8 | e.blue);
        }
        EXPECT_EQ(out[y * out_width + width], 0xDEADBEEFu);  // past the row: untouched
    }
}

}  // namespace
