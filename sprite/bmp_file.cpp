// Windows bitmap loader. Every size in the headers is checked against the
// file's real length before anything is allocated or read, and the record
// changes only once the whole file has been read: a bad file leaves it as it was.
#include "sprite/bmp_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "diag/last_error.h"
#include "gfx/display.h"
#include "platform/file_reader.h"

namespace {

constexpr size_t FILE_HEADER_BYTES = 14;
constexpr size_t INFO_HEADER_BYTES = 40;
constexpr size_t COLOUR_TABLE_BYTES = 1024;
// Larger sides are refused: no sprite sheet comes near, and sizes stay far from overflow.
constexpr int32_t MAX_SIDE = 16384;
constexpr uint32_t BI_RGB = 0;

struct buffer_free {
    void operator()(uint8_t* p) const { std::free(p); }
};
using buffer_ptr = std::unique_ptr<uint8_t, buffer_free>;

// A bitmap's headers as read and checked, and where its parts lie.
struct bmp_layout {
    bmp_file_header fh{};
    bmp_info_header ih{};
    bool has_header = false;     // the 14 file-header bytes were read
    bool has_info = false;       // and the 40 info-header bytes after them
    uint64_t pixel_count = 0;
    uint64_t data_bytes = 0;     // biSizeImage, checked against width, height and depth
};

// Reads and checks the headers of an open file the way the loader takes it;
// null when the pixels can be read, else why not in a few words.
const char* read_headers(file_reader& file, bmp_layout* out) {
    const uint64_t file_length = file.length;
    uint8_t raw[FILE_HEADER_BYTES + INFO_HEADER_BYTES];
    if (!file_reader_read(&file, 0, raw, FILE_HEADER_BYTES)) return "not a Windows bitmap";
    out->fh = {read_le16(raw), read_le32(raw + 2), read_le16(raw + 6), read_le16(raw + 8),
               read_le32(raw + 10)};
    out->has_header = true;
    if (out->fh.bfType != BMP_SIGNATURE) return "not a Windows bitmap";
    if (!file_reader_read(&file, FILE_HEADER_BYTES, raw + FILE_HEADER_BYTES, INFO_HEADER_BYTES))
        return "not a Windows bitmap";
    out->has_info = true;
    const uint8_t* ih_raw = raw + FILE_HEADER_BYTES;
    out->ih = {read_le32(ih_raw),
               static_cast<int32_t>(read_le32(ih_raw + 4)),
               static_cast<int32_t>(read_le32(ih_raw + 8)),
               read_le16(ih_raw + 12),
               read_le16(ih_raw + 14),
               read_le32(ih_raw + 16),
               read_le32(ih_raw + 20),
               static_cast<int32_t>(read_le32(ih_raw + 24)),
               static_cast<int32_t>(read_le32(ih_raw + 28)),
               read_le32(ih_raw + 32),
               read_le32(ih_raw + 36)};
    const bmp_info_header& ih = out->ih;

    // Only bottom-up, uncompressed, unpadded 8-, 16- and 24-bit pictures
    // whose pixel data is exactly rows × row bytes and fits in the file.
    const int32_t depth = ih.biBitCount;
    if (depth != 8 && depth != 16 && depth != 24)
        return "a bitmap of a depth the game cannot read (only 8, 16 and 24 bits)";
    if (ih.biCompression != BI_RGB) return "a compressed bitmap, which the game cannot read";
    if (ih.biWidth <= 0 || ih.biHeight <= 0 || ih.biWidth > MAX_SIDE || ih.biHeight > MAX_SIDE)
        return "a bitmap of a size the game cannot read (top-down, empty or over 16384 pixels)";
    out->pixel_count = uint64_t(ih.biWidth) * uint64_t(ih.biHeight);
    out->data_bytes = out->pixel_count * uint64_t(depth / 8);
    if (ih.biSizeImage != out->data_bytes)
        return "a damaged bitmap, or one with padded rows (its pixel data size is not width x "
               "height x bytes a pixel)";
    const uint64_t headers = FILE_HEADER_BYTES + INFO_HEADER_BYTES + (depth == 8 ? COLOUR_TABLE_BYTES : 0);
    if (out->data_bytes > file_length || file_length - out->data_bytes < headers)
        return "a damaged bitmap (cut short: its pixel data runs past the end of the file)";
    return nullptr;
}

int32_t load(bmp_file* bitmap, const char* file_name, const char** reason) {
    file_reader file;
    if (!file_reader_open(&file, file_name)) {
        *reason = file_reader_error_text(file.error);
        return 0;
    }
    const uint64_t file_length = file.length;
    bmp_layout layout;
    *reason = read_headers(file, &layout);
    if (*reason) {
        if (layout.has_header && layout.fh.bfType != BMP_SIGNATURE) bitmap->file_header = layout.fh;
        return 0;
    }
    const bmp_file_header& fh = layout.fh;
    const bmp_info_header& ih = layout.ih;
    const int32_t depth = ih.biBitCount;
    const uint64_t pixel_count = layout.pixel_count;
    const uint64_t data_bytes = layout.data_bytes;
    *reason = "cannot be read";

    plat_palette_entry palette[256];
    if (depth == 8) {
        uint8_t table[COLOUR_TABLE_BYTES];
        if (!file_reader_read(&file, FILE_HEADER_BYTES + INFO_HEADER_BYTES, table, sizeof table))
            return 0;
        for (int i = 0; i < 256; ++i) {
            // The file stores blue, green, red, reserved.
            palette[i] = {table[4 * i + 2], table[4 * i + 1], table[4 * i], PC_NOCOLLAPSE};
        }
    }

    // The pixel data is the last biSizeImage bytes of the file; bfOffBits is not trusted.
    *reason = "not enough memory for its pixels";
    buffer_ptr data(static_cast<uint8_t*>(std::malloc(data_bytes)));
    if (!data) return 0;
    *reason = "cannot be read";
    if (!file_reader_read(&file, file_length - data_bytes, data.get(), data_bytes)) return 0;
    file_reader_close(&file);

    uint16_t stored_depth = ih.biBitCount;
    if (depth == 24) {
        // 24-bit becomes 5-5-5: bits 0–4 blue, 5–9 green, 10–14 red.
        *reason = "not enough memory for its pixels";
        buffer_ptr converted(static_cast<uint8_t*>(std::malloc(pixel_count * 2)));
        if (!converted) return 0;
        const uint8_t* s = data.get();
        uint8_t* d = converted.get();
        for (uint64_t i = 0; i < pixel_count; ++i, s += 3, d += 2) {
            uint16_t v = static_cast<uint16_t>((s[0] >> 3) | (s[1] >> 3) << 5 | (s[2] >> 3) << 10);
            d[0] = static_cast<uint8_t>(v);
            d[1] = static_cast<uint8_t>(v >> 8);
        }
        data = std::move(converted);
        stored_depth = 16;
    }

    std::free(bitmap->pixels);
    bitmap->file_header = fh;
    bitmap->info_header = ih;
    bitmap->info_header.biBitCount = stored_depth;
    if (depth == 8) std::memcpy(bitmap->palette_entries, palette, sizeof palette);
    bitmap->pixels = data.release();
    // Rows are stored bottom-up; a failed flip leaves them so, as before.
    bmp_flip_rows(bitmap->pixels, stored_depth / 8 * ih.biWidth, ih.biHeight);
    return 1;
}

}  // namespace

int32_t bmp_file_describe(const char* file_name, bmp_file_facts* facts) {
    if (!facts) return 0;
    *facts = bmp_file_facts{};
    file_reader file;
    if (!file_reader_open(&file, file_name)) {
        facts->open_error = file.error;
        facts->reason = file_reader_error_text(file.error);
        return 0;
    }
    bmp_layout layout;
    const char* reason = read_headers(file, &layout);
    const bmp_info_header& ih = layout.ih;
    facts->is_bitmap = layout.has_info;
    if (facts->is_bitmap) {
        facts->width = ih.biWidth;
        facts->height = ih.biHeight;
        facts->bits = ih.biBitCount;
    }
    facts->reason = reason ? reason : "";
    facts->loadable = reason ? 0 : 1;
    // Pixel data that, by the header, ends before the file does.
    const uint64_t offset = layout.fh.bfOffBits;
    if (!reason && offset <= file.length && layout.data_bytes < file.length - offset)
        facts->trailing_bytes = file.length - offset - layout.data_bytes;
    return facts->loadable;
}

int32_t bmp_file_load(bmp_file* bitmap, const char* file_name) {
    if (!bitmap || !file_name) return 0;
    const char* reason = nullptr;
    if (load(bitmap, file_name, &reason)) return 1;
    last_error_set(file_name, reason);
    return 0;
}

int32_t bmp_file_unload(bmp_file* bitmap) {
    if (bitmap && bitmap->pixels) {
        std::free(bitmap->pixels);
        bitmap->pixels = nullptr;
    }
    return 1;
}

int32_t bmp_flip_rows(uint8_t* buffer, int32_t row_bytes, int32_t rows) {
    if (!buffer || row_bytes < 0 || rows < 0) return 0;
    if (row_bytes == 0 || rows < 2) return 1;
    // One row of scratch is enough to swap rows pairwise from the outside in.
    buffer_ptr scratch(static_cast<uint8_t*>(std::malloc(static_cast<size_t>(row_bytes))));
    if (!scratch) return 0;
    for (int32_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = buffer + static_cast<size_t>(top) * row_bytes;
        uint8_t* b = buffer + static_cast<size_t>(bottom) * row_bytes;
        std::memcpy(scratch.get(), a, row_bytes);
        std::memcpy(a, b, row_bytes);
        std::memcpy(b, scratch.get(), row_bytes);
    }
    return 1;
}
