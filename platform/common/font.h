// The built-in text font: fixed 6-pixel cells, 5 × 9 glyph bitmaps (7 rows
// above the baseline, 2 of descender) for printable ASCII, and a hollow box
// for every other byte. The same on every back end and machine.
#pragma once

#include <cstdint>

// Horizontal distance from one character cell to the next.
constexpr int32_t FONT_ADVANCE = 6;
// Height of a line of text: one row of leading, 9 glyph rows, one row below.
constexpr int32_t FONT_LINE_HEIGHT = 11;
// Glyph bitmap size and its offset from the top of the cell.
constexpr int32_t FONT_GLYPH_WIDTH = 5;
constexpr int32_t FONT_GLYPH_ROWS = 9;
constexpr int32_t FONT_GLYPH_TOP = 1;
// Rows of the glyph above the baseline (capitals are this tall).
constexpr int32_t FONT_ASCENT = 7;

// The glyph of byte `code`: FONT_GLYPH_ROWS row masks, bit 4 the leftmost
// column. Bytes outside 32–126 share the hollow box.
const uint8_t* font_glyph(uint8_t code);
