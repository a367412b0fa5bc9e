// Text on surfaces: glyph placement and transparency, cutting at the edges,
// colours through the palette in force, and the drawing context a surface
// lends (or refuses while locked).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/palette.h"
#include "gfx/text.h"
#include "gfx_screen_fixture.h"
#include "platform/common/font.h"

namespace {

using gfx_screen::read_surface;

// An off-screen surface filled with `fill`, released at the end of the scope.
struct scratch_surface {
    // Created in system memory by the constructor and released by the destructor, so each test
    // gets a fresh surface that is freed even when an assertion ends the test early.
    plat_surface* surface;
    int32_t width, height;
    // Locks the new surface to get its memory and pitch, writes `fill` into every pixel using the
    // pitch as the row step, then unlocks. The unlock is needed before any text call, because a
    // locked surface lends no drawing context.
    scratch_surface(int32_t w, int32_t h, uint8_t fill) : width(w), height(h) {
        surface = surface_create_offscreen(w, h, PLAT_CAPS_SYSTEMMEMORY);
        EXPECT_NE(surface, nullptr);
        int32_t pitch = 0;
        uint8_t* memory = surface_lock(surface, &pitch);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) memory[y * pitch + x] = fill;
        surface_unlock(surface, memory);
    }
    ~scratch_surface() { plat_surface_release(surface); }
    // read_surface returns a packed copy, so the tests index it as y * width + x whatever the
    // surface pitch is.
    std::vector<uint8_t> pixels() const { return read_surface(surface); }
};

// SetUp saves all 256 palette entries and TearDown puts them back, so a test that replaces the
// palette with palette_set_all does not change the colours seen by later tests.
class Text : public ::testing::Test {
protected:
    void SetUp() override { palette_get_all(saved); }
    void TearDown() override { palette_set_all(saved); }
    plat_palette_entry saved[256];
};

// Builds the expected image pixel by pixel from the font data. Each pixel is 255 where the glyph
// bitmap has ink and 7 everywhere else, so the test catches any background write as well as
// misplaced ink.
TEST_F(Text, GlyphsSitInTheirCellsOverAnUntouchedBackground) {
    scratch_surface target(64, 24, 7);
    const std::string text = "Ag|";
    ASSERT_EQ(text_draw_index(text.c_str(), 10, 3, 255, target.surface), 1);
    auto pixels = target.pixels();
    for (int32_t y = 0; y < target.height; ++y)
        for (int32_t x = 0; x < target.width; ++x) {
            bool ink = false;
            // For x < 10 the truncating division gives cell 0 and a negative column (x = 9 gives
            // column -1), so the x >= 10 test in the condition is what keeps those pixels blank.
            int32_t cell = (x - 10) / FONT_ADVANCE, column = (x - 10) % FONT_ADVANCE;
            int32_t row = y - 3 - FONT_GLYPH_TOP;
            if (x >= 10 && cell < int32_t(text.size()) && column < FONT_GLYPH_WIDTH && row >= 0 &&
                row < FONT_GLYPH_ROWS)
                ink = font_glyph(uint8_t(text[cell]))[row] & (0x10 >> column);
            ASSERT_EQ(pixels[y * target.width + x], ink ? 255 : 7) << x << "," << y;
        }
}

// Empty and null strings both count as success for both draw forms, leave the fill untouched, and
// measure 0 wide.
TEST_F(Text, EmptyTextDrawsNothingAndSucceeds) {
    scratch_surface target(32, 16, 7);
    EXPECT_EQ(text_draw_rgb("", 0, 0, 0xFFFFFF, target.surface), 1);
    EXPECT_EQ(text_draw_index(nullptr, 0, 0, 255, target.surface), 1);
    for (uint8_t p : target.pixels()) ASSERT_EQ(p, 7);
    EXPECT_EQ(text_width(""), 0);
    EXPECT_EQ(text_width(nullptr), 0);
}

// A small surface must show exactly its window onto the same text drawn on a
// large one: cut at every edge, never wrapped, nothing written outside.
TEST_F(Text, TextIsCutAtTheSurfaceEdgesNeverWrapped) {
    const char* text = "WRAP me? #@& no_wrap";
    // OFFSET moves every placement fully onto the 600 × 420 surface. For example, (-150, -2) lands
    // at (50, 198), so the large surface holds the uncut text to compare the small window against.
    constexpr int32_t SMALL_W = 23, SMALL_H = 9, OFFSET = 200;
    struct place { int32_t x, y; };
    for (place p : {place{-7, -3}, place{5, 0}, place{17, 4}, place{-100, 2}, place{0, -10},
                    place{22, 8}, place{-150, -2}}) {
        scratch_surface small(SMALL_W, SMALL_H, 3);
        scratch_surface large(600, 420, 3);
        ASSERT_EQ(text_draw_index(text, p.x, p.y, 255, small.surface), 1);
        ASSERT_EQ(text_draw_index(text, p.x + OFFSET, p.y + OFFSET, 255, large.surface), 1);
        auto cut = small.pixels(), whole = large.pixels();
        for (int32_t y = 0; y < SMALL_H; ++y)
            for (int32_t x = 0; x < SMALL_W; ++x)
                ASSERT_EQ(cut[y * SMALL_W + x], whole[(y + OFFSET) * 600 + x + OFFSET])
                    << "text at " << p.x << "," << p.y << " pixel " << x << "," << y;
    }
    // Far away in any direction: nothing, and no arithmetic that wraps around.
    scratch_surface small(SMALL_W, SMALL_H, 3);
    // Each of these starts beyond an edge, or just past the right edge at (SMALL_W, 0). All calls
    // must still return 1 and leave every pixel at 3.
    for (place p : {place{INT32_MIN, 0}, place{INT32_MAX, 0}, place{0, INT32_MIN},
                    place{0, INT32_MAX}, place{INT32_MAX - 3, INT32_MAX - 3}, place{SMALL_W, 0}}) {
        EXPECT_EQ(text_draw_rgb(text, p.x, p.y, 0xFFFFFF, small.surface), 1);
    }
    for (uint8_t pixel : small.pixels()) ASSERT_EQ(pixel, 3);
}

// back_surface is 640 × 480 and filled with 7. A 200-character line starting at x 630 runs far
// past the right edge, so any ink left of 630 or outside the text's rows would be cut text
// continuing on another row.
TEST_F(Text, LongLineAtTheRightEdgeStaysOnItsRows) {
    surface_fill(back_surface, 7);
    std::string line(200, 'M');
    ASSERT_EQ(text_draw_index(line.c_str(), 630, 100, 255, back_surface), 1);
    auto pixels = read_surface(back_surface);
    int32_t inked = 0;
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) {
            if (pixels[y * 640 + x] == 7) continue;
            ++inked;
            ASSERT_GE(x, 630) << x << "," << y;
            ASSERT_GE(y, 100) << x << "," << y;
            ASSERT_LT(y, 100 + text_height()) << x << "," << y;
        }
    EXPECT_GT(inked, 0);
}

// The fixture only reads the palette, so the default palette is still in force here. The check is
// on the colour of each inked pixel, not on its index, so any black entry passes.
TEST_F(Text, IndexZeroRightAfterDisplayInitDrawsBlack) {
    // The environment opened the display; the palette is still its default.
    plat_palette_entry zero{};
    palette_get_entry(0, &zero);
    scratch_surface target(40, 16, 255);
    ASSERT_EQ(text_draw_index("Hi", 2, 2, 0, target.surface), 1);
    std::vector<uint8_t> indices;
    int32_t inked = 0;
    for (uint8_t p : target.pixels()) {
        if (p == 255) continue;
        ++inked;
        EXPECT_EQ(palette_shadow[p].red | palette_shadow[p].green | palette_shadow[p].blue, 0) << int(p);
    }
    EXPECT_GT(inked, 0);
    EXPECT_EQ(zero.red | zero.green | zero.blue, 0);
}

TEST_F(Text, ColourBecomesTheNearestEntryOfThePaletteInForce) {
    plat_palette_entry grey[256];
    // Entry i is grey (i, i, i), except entry 200, which becomes (10, 200, 30). The colour value
    // keeps red in its low byte: 0x1EC80A is red 10, green 200, blue 30, an exact match for entry
    // 200.
    for (int i = 0; i < 256; ++i) grey[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
    grey[200] = {10, 200, 30, 0};
    palette_set_all(grey);
    struct colour_case { uint32_t colour; uint8_t index; };
    // Pure red is nearest to grey 85: (255 − g)² + 2g² is least there.
    for (colour_case c : {colour_case{0x646464, 100}, colour_case{0x0000FF, 85},
                          colour_case{0x1EC80A, 200}, colour_case{0x1DC70B, 200},
                          colour_case{0xFFFFFF, 255}, colour_case{0x000000, 0}}) {
        scratch_surface target(8, 12, 1);
        ASSERT_EQ(text_draw_rgb("#", 0, 0, c.colour, target.surface), 1);
        auto pixels = target.pixels();
        // '#' inks row 1, column 1 of its glyph.
        EXPECT_EQ(pixels[(FONT_GLYPH_TOP + 0) * 8 + 1], c.index) << std::hex << c.colour;
    }
    // The index form takes the entry's colour at the time of the call.
    scratch_surface target(8, 12, 1);
    // With the same palette, index 200 is written to the pixel as the index itself.
    ASSERT_EQ(text_draw_index("#", 0, 0, 200, target.surface), 1);
    EXPECT_EQ(target.pixels()[FONT_GLYPH_TOP * 8 + 1], 200);
}

TEST_F(Text, LockedOrMissingSurfaceLendsNoContext) {
    scratch_surface target(32, 16, 7);
    int32_t pitch = 0;
    uint8_t* memory = surface_lock(target.surface, &pitch);
    ASSERT_NE(memory, nullptr);
    // While surface_lock is held, both draw forms refuse with 0. The pixel check after the unlock
    // shows the refused calls wrote nothing.
    EXPECT_EQ(text_draw_rgb("locked", 0, 0, 0xFFFFFF, target.surface), 0);
    EXPECT_EQ(text_draw_index("locked", 0, 0, 255, target.surface), 0);
    surface_unlock(target.surface, memory);
    for (uint8_t p : target.pixels()) ASSERT_EQ(p, 7);

    EXPECT_EQ(text_draw_rgb("none", 0, 0, 0xFFFFFF, nullptr), 0);
    EXPECT_EQ(text_draw_index("none", 0, 0, 255, nullptr), 0);
    // An index off the palette has no colour.
    EXPECT_EQ(text_draw_index("x", 0, 0, 256, target.surface), 0);
    EXPECT_EQ(text_draw_index("x", 0, 0, -1, target.surface), 0);
    for (uint8_t p : target.pixels()) ASSERT_EQ(p, 7);
}

TEST_F(Text, ALentContextHoldsTheSurfaceUntilGivenBack) {
    scratch_surface target(32, 16, 7);
    plat_dc* dc = nullptr;
    ASSERT_EQ(plat_surface_get_dc(target.surface, &dc), PLAT_OK);
    plat_dc* second = nullptr;
    // While one context is out, a second request gets PLAT_ERR_BUSY with the out pointer left
    // null, plat_surface_lock fails, and text_draw_rgb returns 0.
    EXPECT_EQ(plat_surface_get_dc(target.surface, &second), PLAT_ERR_BUSY);
    EXPECT_EQ(second, nullptr);
    uint8_t* memory = nullptr;
    int32_t pitch = 0;
    EXPECT_NE(plat_surface_lock(target.surface, 0, &memory, &pitch), PLAT_OK);
    EXPECT_EQ(text_draw_rgb("busy", 0, 0, 0xFFFFFF, target.surface), 0);

    // A fresh context paints its cells opaque (white on this palette) until told otherwise.
    EXPECT_EQ(plat_dc_set_text_color(dc, 0x000000), 0x000000u);
    EXPECT_EQ(plat_dc_set_bk_mode(dc, 3), 0);
    // A space has no ink, so any 255 inside its FONT_ADVANCE × FONT_LINE_HEIGHT cell comes from
    // the cell background.
    EXPECT_EQ(plat_dc_text_out(dc, 0, 0, " ", 1), PLAT_OK);
    EXPECT_EQ(plat_dc_text_out(dc, 0, 0, nullptr, 4), PLAT_ERR_INVALID);
    EXPECT_EQ(plat_dc_text_out(dc, 0, 0, "x", -1), PLAT_ERR_INVALID);

    // A null context is refused with PLAT_ERR_INVALID and the real one stays lent, so the
    // following release still succeeds.
    EXPECT_EQ(plat_surface_release_dc(target.surface, nullptr), PLAT_ERR_INVALID);
    EXPECT_EQ(plat_surface_release_dc(target.surface, dc), PLAT_OK);
    auto pixels = target.pixels();
    // The cell's top-left and bottom-right pixels are 255, while the pixel just right of the cell
    // and the one just below it keep the fill 7. That is the cell filled opaque and nothing more.
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[(FONT_LINE_HEIGHT - 1) * 32 + FONT_ADVANCE - 1], 255);
    EXPECT_EQ(pixels[FONT_ADVANCE], 7);
    EXPECT_EQ(pixels[FONT_LINE_HEIGHT * 32], 7);
    // After the context is given back, drawing on the surface works again.
    EXPECT_EQ(text_draw_rgb("free", 0, 0, 0xFFFFFF, target.surface), 1);
}

}  // namespace
