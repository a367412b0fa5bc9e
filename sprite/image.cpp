// Memory images: filled from bitmap cells, copied by the processor.
#include "sprite/image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "sprite/bitmap_cell.h"
#include "sprite/bmp_file.h"

// On any refusal only pixels is touched, left null, so a failed create can still be recognised and
// image_destroy on it returns 0.
int32_t image_create(image* picture, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!picture) return 0;
    picture->pixels = nullptr;
    // byte_count is 32-bit: a size whose product doesn't fit is refused.
    int64_t bytes = int64_t{width} * int64_t{height};
    // The product is taken in 64 bits before the check, so 70000 × 70000 (4.9 billion) is refused
    // instead of wrapping into a small buffer.
    if (width <= 0 || height <= 0 || bytes > INT32_MAX) return 0;
    auto* pixels = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes), 1));
    if (!pixels) return 0;
    picture->status = 1;
    picture->attributes = 0;
    picture->pos_x = x;
    picture->pos_y = y;
    picture->image_width = width;
    picture->image_height = height;
    picture->byte_count = static_cast<int32_t>(bytes);
    picture->pixels = pixels;
    return 1;
}

int32_t image_destroy(image* picture) {
    if (!picture || !picture->pixels) return 0;
    std::free(picture->pixels);
    // Zeroing after the free leaves pixels null, so a second image_destroy returns 0 instead of
    // freeing twice.
    std::memset(picture, 0, sizeof(image));
    return 1;
}

int32_t image_load(image* picture, const bmp_file* bitmap, int32_t cell_x, int32_t cell_y,
                   int32_t mode) {
    if (!picture || !picture->pixels) return 0;
    int32_t width = picture->image_width;
    int32_t height = picture->image_height;
    // The buffer must hold the size the fields claim before rows go into it.
    if (int64_t{width} * int64_t{height} > picture->byte_count) return 0;
    const uint8_t* source = bitmap_cell(bitmap, cell_x, cell_y, width, height, mode);
    // Nothing has been written yet, so a refused cell leaves the image as it was.
    if (!source) return 0;
    int32_t bitmap_width = bitmap->info_header.biWidth;
    // Source rows are stepped by the bitmap's biWidth bytes, destination rows by the image's own
    // width.
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(picture->pixels + static_cast<size_t>(row) * static_cast<size_t>(width),
                    source + static_cast<size_t>(row) * static_cast<size_t>(bitmap_width),
                    static_cast<size_t>(width));
    // The loaded bit is set only after every row is copied; image_draw draws nothing without it.
    picture->attributes |= IMAGE_LOADED;
    return 1;
}

int32_t image_draw(const image* picture, uint8_t* dest, int32_t pitch, int32_t transparent) {
    if (!picture || !(picture->attributes & IMAGE_LOADED) || !picture->pixels || !dest) return 0;
    const uint8_t* source = picture->pixels;
    // The offset is computed in ptrdiff_t so pos_y × pitch isn't an int product; pos_y 10, pitch
    // 640, pos_x 5 gives byte 6405.
    uint8_t* row_start = dest + static_cast<ptrdiff_t>(picture->pos_y) * pitch + picture->pos_x;
    size_t width = static_cast<size_t>(picture->image_width);
    for (int32_t row = 0; row < picture->image_height; ++row) {
        if (transparent) {
            // Zero bytes are skipped, so the destination shows through them.
            for (size_t i = 0; i < width; ++i)
                if (source[i]) row_start[i] = source[i];
        } else {
            std::memcpy(row_start, source, width);
        }
        source += width;
        // The destination steps by pitch, the source by width: locked rows can be wider than the
        // image.
        row_start += pitch;
    }
    return 1;
}
