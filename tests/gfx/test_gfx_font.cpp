// The built-in font against the game's screens: line height, the story lines
// between x = 35 and the right edge, and every fixed text ending before the
// number drawn after it. Measured both by text_width and by the ink drawn,
// so a wider glyph cannot slip past either.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "game/screens.h"
#include "gfx/text.h"
#include "gfx_screen_fixture.h"
#include "platform/common/font.h"

namespace {

using gfx_screen::read_surface;

// One past the rightmost inked column of `text` drawn at (x, 100) on the back
// surface; x when nothing is inked.
int32_t ink_end(const char* text, int32_t x) {
    surface_fill(back_surface, 0);
    EXPECT_EQ(text_draw_index(text, x, 100, 255, back_surface), 1);
    auto pixels = read_surface(back_surface);
    int32_t end = x;
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t px = 0; px < 640; ++px)
            if (pixels[y * 640 + px] != 0 && px + 1 > end) end = px + 1;
    return end;
}

TEST(Font, LinesFitTheStatusLineSpacing) {
    // The status line stacks two lines 13 pixels apart.
    EXPECT_LE(text_height(), 13);
    EXPECT_EQ(text_height(), FONT_LINE_HEIGHT);
    EXPECT_LE(FONT_GLYPH_TOP + FONT_GLYPH_ROWS, FONT_LINE_HEIGHT);
}

TEST(Font, FixedTextsEndBeforeTheirNumbers) {
    struct fixed_text {
        const char* text;
        int32_t x;
        int32_t number_x;
    };
    const fixed_text texts[] = {
        {"MISSLES USED:", 10, 140},
        {"GRUMBOS PAST: ", 400, 520},
        {"BUT YOU GOT ", 190, 307},
        {"YOU USED ", 190, 285},
        {"YOUR HIT/MISS RATIO WAS:", 190, 396},
    };
    for (const fixed_text& t : texts) {
        EXPECT_LE(t.x + text_width(t.text), t.number_x) << t.text;
        EXPECT_LE(ink_end(t.text, t.x), t.number_x) << t.text;
    }
}

TEST(Font, StoryLinesFitBetweenTheirMarginAndTheRightEdge) {
    constexpr int32_t STORY_X = 35;
    std::vector<std::string> lines(story_lines, story_lines + STORY_LINE_COUNT);
    // The widest line prose of that length could be.
    lines.push_back(std::string(91, 'W'));
    lines.push_back(std::string(91, 'm'));
    for (const std::string& line : lines) {
        EXPECT_LE(STORY_X + text_width(line.c_str()), 640) << line;
        EXPECT_LE(ink_end(line.c_str(), STORY_X), 640) << line;
    }
}

TEST(Font, EveryPrintableCharacterHasItsOwnGlyph) {
    std::set<std::array<uint8_t, FONT_GLYPH_ROWS>> seen;
    const uint8_t* box = font_glyph(0);
    for (int code = 32; code <= 126; ++code) {
        const uint8_t* glyph = font_glyph(uint8_t(code));
        std::array<uint8_t, FONT_GLYPH_ROWS> rows;
        std::copy(glyph, glyph + FONT_GLYPH_ROWS, rows.begin());
        bool inked = false;
        for (uint8_t row : rows) {
            inked |= row != 0;
            ASSERT_EQ(row & ~0x1F, 0) << char(code);  // within the glyph's 5 columns
        }
        EXPECT_EQ(inked, code != ' ') << char(code);
        EXPECT_TRUE(seen.insert(rows).second) << "'" << char(code) << "' repeats another glyph";
        EXPECT_NE(glyph, box) << char(code);
    }
    // Capitals and digits stand on the baseline; only some lower-case letters descend.
    const std::string descenders = "gjpqy";
    for (int code = 32; code <= 126; ++code) {
        bool upright = (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') ||
                       (code >= 'a' && code <= 'z' && descenders.find(char(code)) == std::string::npos);
        if (!upright) continue;
        const uint8_t* glyph = font_glyph(uint8_t(code));
        for (int row = FONT_ASCENT; row < FONT_GLYPH_ROWS; ++row)
            EXPECT_EQ(glyph[row], 0) << char(code) << " row " << row;
    }
    for (char c : descenders) EXPECT_NE(font_glyph(uint8_t(c))[FONT_ASCENT], 0) << c;
}

TEST(Font, OtherBytesShareTheBox) {
    const uint8_t* box = font_glyph(0);
    for (int code : {1, 9, 10, 31, 127, 128, 200, 255}) EXPECT_EQ(font_glyph(uint8_t(code)), box) << code;
    EXPECT_NE(box[0], 0);
    // Each byte takes one cell, whatever it is.
    EXPECT_EQ(text_width("\x01\xff"), 2 * FONT_ADVANCE);
}

}  // namespace
