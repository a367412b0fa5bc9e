// The one conversion of 8-bit pictures to 32-bit pixels through the palette,
// used by every back end that presents 32-bit pixels (a texture, a window
// surface, a canvas) and by the CPU scaler.
#pragma once

#include <cstdint>

#include "platform/video.h"

// Where a 32-bit pixel keeps its 8-bit channels, and the bits always set in
// it (alpha, or nothing).
struct pixel_layout32 {
    int32_t red_shift;
    int32_t green_shift;
    int32_t blue_shift;
    uint32_t always;
};
// 0xAARRGGBB words, opaque.
constexpr pixel_layout32 PIXELS_ARGB{16, 8, 0, 0xFF000000u};
// Bytes R, G, B, A in memory (a canvas's ImageData), opaque, on a little-endian machine.
constexpr pixel_layout32 PIXELS_RGBA_BYTES{0, 8, 16, 0xFF000000u};

// Fills lut with each of the 256 palette entries as a pixel of `layout`; a
// null palette gives black for every entry.
void common_palette_lut(const plat_palette_entry* palette, const pixel_layout32& layout,
                        uint32_t lut[256]);
// out[x] = lut[indices[x]] for `width` pixels.
void common_convert_row(const uint8_t* indices, uint32_t* out, int32_t width, const uint32_t* lut);
// Converts a width × height picture of indices (pitch in bytes) into 32-bit
// pixels at `out` (out_pitch in bytes).
void common_convert_picture(const uint8_t* pixels, int32_t pitch, int32_t width, int32_t height,
                            const uint32_t* lut, uint32_t* out, int32_t out_pitch);
