// Windows bitmap (.bmp) files: 8-bit with a 256-colour table, 16-bit, and
// 24-bit converted to 16-bit 5-5-5; rows top first, packed.
#pragma once

#include <cstdint>

#include "../platform/video.h"
#include "../platform/api.h"

GRUMBO_API_BEGIN

// The 14-byte file header, as read (little-endian on disk).
struct bmp_file_header {
    uint16_t bfType;
    uint32_t bfSize;
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    uint32_t bfOffBits;
};

// The 40-byte info header, as read.
struct bmp_info_header {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};

// "BM", the signature every bitmap file starts with.
constexpr uint16_t BMP_SIGNATURE = 0x4D42;

struct bmp_file {
    bmp_file_header file_header;
    bmp_info_header info_header;       // biBitCount reads 16 after a 24-bit load
    plat_palette_entry palette_entries[256];  // display order; filled by 8-bit files only
    uint8_t* pixels;                   // owned; top row first, rows packed; null when empty
};

// Fills the record from the named file (the old pixel buffer is freed); 1 on
// success. Unsupported or damaged files give 0 and leave the record as it
// was, except that a file without the "BM" signature leaves its 14 header
// bytes in file_header.
int32_t bmp_file_load(bmp_file* bitmap, const char* file_name);
// Frees the pixel buffer, if any; headers and palette stay. Always 1.
int32_t bmp_file_unload(bmp_file* bitmap);
// Reverses the order of `rows` rows of `row_bytes` bytes in place; 0 (buffer
// untouched) if the scratch copy can't be made.
int32_t bmp_flip_rows(uint8_t* buffer, int32_t row_bytes, int32_t rows);

GRUMBO_API_END
