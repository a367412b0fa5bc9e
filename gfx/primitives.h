/// @file
/// Software drawing into locked 8-bit surface memory (pixels, clipped runs,
/// lines, clipping to the clip rectangle, region colour test) and the
/// blitter's rectangle fill. Memory arguments are a locked surface's first
/// byte and its pitch; pixel (x, y) is memory[y × pitch + x]. Only the low
/// byte of a colour is written.
#pragma once

#include <cstdint>

#include "../platform/video.h"
#include "../platform/api.h"

GRUMBO_API_BEGIN

/// The clip rectangle, bounds inclusive: 0, 0, 639, 479.
///@{
extern int32_t clip_left;
extern int32_t clip_top;
extern int32_t clip_right;
extern int32_t clip_bottom;
///@}

/// Writes one pixel without any test; returns 1.
int32_t pixel_plot(int32_t x, int32_t y, uint32_t colour, uint8_t* memory, int32_t pitch);
/// Horizontal run from x1 to x2 (either order) on row y, clipped.
void row_fill(int32_t x1, int32_t x2, int32_t y, uint32_t colour, uint8_t* memory, int32_t pitch);
/// Vertical run from y1 to y2 (either order) in column x, clipped.
void column_fill(int32_t y1, int32_t y2, int32_t x, uint32_t colour, uint8_t* memory,
                 int32_t pitch);
/// Clips the segment to the clip rectangle: 1 with the visible part stored
/// back, 0 with the values unchanged when nothing is visible.
int32_t line_clip(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);
/// Draws the segment with no clipping; returns 1.
int32_t line_draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                  uint8_t* memory, int32_t pitch);
/// Draws the visible part of the segment; returns 1.
int32_t line_draw_clipped(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                          uint8_t* memory, int32_t pitch);
/// Colour-fill blit of left, top, right, bottom (right and bottom exclusive)
/// of an unlocked surface; its clipper applies. Returns 1.
int32_t rect_fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour,
                  plat_surface* surface);
/// 1 when a pixel of the rectangle (inclusive, limited to the screen) has an
/// index from low to high inclusive.
int32_t region_has_colour(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t low,
                          uint32_t high, const uint8_t* memory, int32_t pitch);

GRUMBO_API_END
