/// @file
/// Windows bitmap (.bmp) files: 8-bit with a 256-colour table, 16-bit, and
/// 24-bit converted to 16-bit 5-5-5; rows top first, packed.
#pragma once

#include <cstdint>

#include "../platform/video.h"
#include "../platform/api.h"
#include "../platform/file_reader.h"

GRUMBO_API_BEGIN

/// The 14-byte file header, as read (little-endian on disk).
struct bmp_file_header {
    uint16_t bfType;       ///< BMP_SIGNATURE
    uint32_t bfSize;       ///< bytes in the file
    uint16_t bfReserved1;  ///< 0
    uint16_t bfReserved2;  ///< 0
    uint32_t bfOffBits;    ///< offset of the pixels
};

/// The 40-byte info header, as read.
struct bmp_info_header {
    uint32_t biSize;           ///< 40
    int32_t biWidth;           ///< pixels across
    int32_t biHeight;          ///< rows; positive when stored bottom row first
    uint16_t biPlanes;         ///< 1
    uint16_t biBitCount;       ///< bits per pixel
    uint32_t biCompression;    ///< 0: none
    uint32_t biSizeImage;      ///< bytes of pixels
    int32_t biXPelsPerMeter;   ///< resolution across (not used)
    int32_t biYPelsPerMeter;   ///< resolution down (not used)
    uint32_t biClrUsed;        ///< palette entries in the file (0: all)
    uint32_t biClrImportant;   ///< entries that matter (not used)
};

/// "BM", the signature every bitmap file starts with.
constexpr uint16_t BMP_SIGNATURE = 0x4D42;

/// A bitmap file as loaded: its headers, its palette and its pixels.
struct bmp_file {
    bmp_file_header file_header;       ///< as read
    bmp_info_header info_header;       ///< biBitCount reads 16 after a 24-bit load
    plat_palette_entry palette_entries[256];  ///< display order; filled by 8-bit files only
    uint8_t* pixels;                   ///< owned; top row first, rows packed; null when empty
};

/// What a bitmap file holds, as bmp_file_load reads it, and why it cannot be
/// loaded. Read from the headers alone: the pixels are not read.
struct bmp_file_facts {
    int32_t loadable;         ///< 1 when bmp_file_load takes the file
    int32_t open_error;       ///< FILE_READER_* when the file could not be opened, else FILE_READER_OK
    int32_t is_bitmap;        ///< 1 when it starts with the "BM" signature and has whole headers
    int32_t width;            ///< from the info header, once is_bitmap
    int32_t height;           ///< rows, from the info header
    int32_t bits;             ///< bits per pixel as stored in the file
    uint64_t trailing_bytes;  ///< bytes after the pixel data the header points at: the loader
                              /// reads the pixels from the end of the file, so they show shifted
    const char* reason;       ///< why it cannot be loaded, in a few words; "" when loadable
};

/// Describes the named file into *facts; returns facts->loadable. Needs
/// nothing first.
int32_t bmp_file_describe(const char* file_name, bmp_file_facts* facts);

/// Fills the record from the named file (the old pixel buffer is freed); 1 on
/// success. Unsupported or damaged files give 0 and leave the record as it
/// was, except that a file without the "BM" signature leaves its 14 header
/// bytes in file_header. A failure also sets last_error_text (diag/last_error.h)
/// to the file's name and the reason.
int32_t bmp_file_load(bmp_file* bitmap, const char* file_name);
/// Frees the pixel buffer, if any; headers and palette stay. Always 1.
int32_t bmp_file_unload(bmp_file* bitmap);
/// Reverses the order of `rows` rows of `row_bytes` bytes in place; 0 (buffer
/// untouched) if the scratch copy can't be made.
int32_t bmp_flip_rows(uint8_t* buffer, int32_t row_bytes, int32_t rows);

GRUMBO_API_END
