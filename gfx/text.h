/// @file
/// Text on surfaces: one line of text drawn through the drawing context an
/// unlocked surface lends, in the built-in font, transparent background,
/// x, y being the top-left corner of the first character cell.
#pragma once

#include <cstdint>

#include "../platform/video.h"
#include "../platform/api.h"

GRUMBO_API_BEGIN

/// Draws `text` in colour 0x00BBGGRR (shown as the nearest palette entry).
/// 1 when drawn, 0 when the surface lent no drawing context (locked or null).
int32_t text_draw_rgb(const char* text, int32_t x, int32_t y, uint32_t colour,
                      plat_surface* surface);
/// As text_draw_rgb in the colour palette_shadow[index] has at the time of the call.
int32_t text_draw_index(const char* text, int32_t x, int32_t y, int32_t index,
                        plat_surface* surface);
/// Width in pixels `text` takes when drawn (0 for null or empty).
int32_t text_width(const char* text);
/// Height in pixels of one line of text.
int32_t text_height();

GRUMBO_API_END
