// Palette conversion for presenting, through the blitter's row kernels
// (AVX2 gathers where the processor has them).
#include "platform/common/pixel_convert.h"

#include <cstddef>

#include "platform/common/blit_internal.h"

// Building the table once per palette makes each pixel a single lookup; an entry is the layout's
// always bits ORed with each channel at its shift. Example with PIXELS_ARGB: red 255, green 128,
// blue 0 gives 0xFFFF8000.
void common_palette_lut(const plat_palette_entry* palette, const pixel_layout32& layout,
                        uint32_t lut[256]) {
    for (int i = 0; i < 256; ++i) {
        lut[i] = palette ? layout.always | uint32_t(palette[i].red) << layout.red_shift |
                               uint32_t(palette[i].green) << layout.green_shift |
                               uint32_t(palette[i].blue) << layout.blue_shift
                         : layout.always;
    }
}

void common_convert_row(const uint8_t* indices, uint32_t* out, int32_t width, const uint32_t* lut) {
    // Goes through the row kernel the blitter has chosen, portable or AVX2.
    blit_kernels_in_use().convert(indices, out, width, lut);
}

void common_convert_picture(const uint8_t* pixels, int32_t pitch, int32_t width, int32_t height,
                            const uint32_t* lut, uint32_t* out, int32_t out_pitch) {
    const blit_kernels& kernels = blit_kernels_in_use();
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* s = pixels + static_cast<ptrdiff_t>(y) * pitch;
        // Both sides step by their own byte pitch, so padded rows work; `out` is offset in bytes
        // before becoming a pixel pointer again.
        uint32_t* d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) +
                                                  static_cast<ptrdiff_t>(y) * out_pitch);
        kernels.convert(s, d, width, lut);
    }
}
