// Finding a cell in a loaded 8-bit bitmap, shared by BOB frames and images.
// Internal to the sprite layer.
#pragma once

#include <cstdint>

#include "sprite/bmp_file.h"

// The first byte of the width × height cell at (cell_x, cell_y) of the
// bitmap's pixels; with mode 0 (cell coordinates) the cell's corner is
// (cell_x × (width + 1) + 1, cell_y × (height + 1) + 1), the grid with a
// one-pixel line before and between cells; any other mode takes pixel
// coordinates. Rows of the cell are biWidth bytes apart. Null when the
// bitmap is not 8 bits per pixel, holds no pixels, the cell is empty, or it is not wholly
// inside both the image and the biSizeImage bytes of its buffer.
inline const uint8_t* bitmap_cell(const bmp_file* bitmap, int32_t cell_x, int32_t cell_y,
                                  int32_t width, int32_t height, int32_t mode) {
    if (!bitmap || !bitmap->pixels || bitmap->info_header.biBitCount != 8) return nullptr;
    if (width <= 0 || height <= 0) return nullptr;
    // 64-bit throughout: sizes and cell numbers come from files and callers.
    int64_t x = cell_x;
    int64_t y = cell_y;
    if (mode == 0) {
        x = x * (int64_t{width} + 1) + 1;
        y = y * (int64_t{height} + 1) + 1;
    }
    int64_t bitmap_width = bitmap->info_header.biWidth;
    int64_t bitmap_height = bitmap->info_header.biHeight;
    int64_t buffer_size = bitmap->info_header.biSizeImage;
    if (bitmap_width <= 0 || bitmap_height <= 0) return nullptr;
    if (x < 0 || y < 0 || x + width > bitmap_width || y + height > bitmap_height) return nullptr;
    // The buffer is biSizeImage bytes, which a file may make smaller than the image.
    if ((y + height - 1) * bitmap_width + x + width > buffer_size) return nullptr;
    return bitmap->pixels + y * bitmap_width + x;
}
