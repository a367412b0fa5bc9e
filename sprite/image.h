/// @file
/// Images: one 8-bit picture in ordinary memory, filled from a bitmap cell
/// like a BOB frame and copied by the processor into locked surface memory,
/// opaque or with index 0 transparent. Results are 1 for success, 0 for failure.
#pragma once

#include <cstdint>

#include "bob.h"
#include "../platform/api.h"

GRUMBO_API_BEGIN

struct bmp_file;

/// Set in attributes once image_load has filled the image.
constexpr uint32_t IMAGE_LOADED = 0x80;

/// One picture in ordinary memory.
struct image {
    int32_t status;        ///< the owner's own state; never read here
    uint32_t attributes;   ///< IMAGE_LOADED
    int32_t pos_x;         ///< left edge on the destination
    int32_t pos_y;         ///< top edge
    int32_t image_width;   ///< pixels across
    int32_t image_height;  ///< rows
    int32_t byte_count;    ///< image_width × image_height
    uint8_t* pixels;       ///< owned; rows image_width bytes apart, top row first
};

/// Allocates a zeroed width × height buffer and sets the fields (status 1,
/// not loaded). 0 with pixels null when the size is not positive or the
/// buffer can't be allocated.
int32_t image_create(image* picture, int32_t x, int32_t y, int32_t width, int32_t height);
/// Frees the buffer and zeroes the whole record; 0 when there is no buffer.
int32_t image_destroy(image* picture);
/// Copies the image-sized cell at (cell_x, cell_y) of an 8-bit bitmap
/// (LOAD_BY_CELL: grid with one-pixel lines; otherwise pixel coordinates) and
/// sets IMAGE_LOADED. 0, image unchanged, when the cell reaches past the
/// bitmap's pixels or the bitmap is not 8-bit or empty.
int32_t image_load(image* picture, const bmp_file* bitmap, int32_t cell_x, int32_t cell_y,
                   int32_t mode);
/// Copies the image to dest at (pos_x, pos_y), skipping index 0 when
/// `transparent` is non-zero. Not clipped: the image must lie inside the
/// locked memory. 0, nothing drawn, until the image is loaded.
int32_t image_draw(const image* picture, uint8_t* dest, int32_t pitch, int32_t transparent);

GRUMBO_API_END
