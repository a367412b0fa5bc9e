// The bitmap loader on small files written by the tests: 8-, 16- and 24-bit
// pictures, extra bytes before the pixels, and hostile or damaged headers,
// which must give 0 and leave the record as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "diag/last_error.h"
#include "platform/file_reader.h"
#include "sprite/bmp_file.h"
#include "tests/support/bitmap_bytes.h"

namespace {

// A bitmap file: headers, a colour table for 8-bit, `gap` extra bytes, then
// `data` as the pixel bytes (bottom row first).
std::vector<uint8_t> bitmap_file(int32_t width, int32_t height, int bits,
                                 const std::vector<uint8_t>& data, size_t gap = 0) {
    // For 8-bit files, colour entry i holds blue i, green i × 2 truncated to 8 bits, and red 255 −
    // i, stored blue first. For example, entry 255 is blue 255 and red 0, which the palette test
    // checks.
    bitmap_spec spec = bitmap_of(width, height, bits, data);
    if (bits == 8) {
        for (int i = 0; i < 256; ++i) {
            spec.colour_table.push_back(uint8_t(i));            // blue
            spec.colour_table.push_back(uint8_t(i * 2));        // green
            spec.colour_table.push_back(uint8_t(255 - i));      // red
            spec.colour_table.push_back(0x77);                  // reserved
        }
    }
    spec.colours_used = 16;  // biClrUsed below 256 changes nothing
    spec.gap = gap;          // bfOffBits deliberately ignores the gap
    return bitmap_bytes(spec);
}

// Returning the name lets a test write the file and pass its path to the loader in one expression.
std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
    write_file(name, bytes);
    return name;
}

// Field by field: the header structs carry padding that memcmp would see.
bool same(const bmp_file& a, const bmp_file& b) {
    const bmp_file_header &fa = a.file_header, &fb = b.file_header;
    const bmp_info_header &ia = a.info_header, &ib = b.info_header;
    // Pixels are compared as pointers, so a record only counts as unchanged while it still owns
    // the same buffer.
    return fa.bfType == fb.bfType && fa.bfSize == fb.bfSize && fa.bfReserved1 == fb.bfReserved1 &&
           fa.bfReserved2 == fb.bfReserved2 && fa.bfOffBits == fb.bfOffBits &&
           ia.biSize == ib.biSize && ia.biWidth == ib.biWidth && ia.biHeight == ib.biHeight &&
           ia.biPlanes == ib.biPlanes && ia.biBitCount == ib.biBitCount &&
           ia.biCompression == ib.biCompression && ia.biSizeImage == ib.biSizeImage &&
           ia.biXPelsPerMeter == ib.biXPelsPerMeter && ia.biYPelsPerMeter == ib.biYPelsPerMeter &&
           ia.biClrUsed == ib.biClrUsed && ia.biClrImportant == ib.biClrImportant &&
           std::memcmp(a.palette_entries, b.palette_entries, sizeof a.palette_entries) == 0 &&
           a.pixels == b.pixels;
}

// The record starts zeroed, and TearDown unloads whatever each test left in it.
class bmp : public ::testing::Test {
protected:
    bmp_file record{};
    void TearDown() override { bmp_file_unload(&record); }
};

TEST_F(bmp, eight_bit_palette_and_rows_top_first) {
    // 4 × 2: the file's second row becomes row 0.
    std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8};
    auto file = bitmap_file(4, 2, 8, data);
    // 54 is the 14-byte file header plus the 40-byte info header, where the colour table begins.
    // Entry 9 therefore starts at 54 + 4 × 9 = 90, in blue, green, red, reserved order.
    file[54 + 4 * 9] = 0x10;
    file[54 + 4 * 9 + 1] = 0x20;
    file[54 + 4 * 9 + 2] = 0x30;
    file[54 + 4 * 9 + 3] = 0x00;
    ASSERT_EQ(bmp_file_load(&record, write("eight.bmp", file).c_str()), 1);
    EXPECT_EQ(record.info_header.biBitCount, 8);
    EXPECT_EQ(record.info_header.biWidth, 4);
    // biClrUsed keeps the file's 16, yet all 256 entries are read.
    EXPECT_EQ(record.info_header.biClrUsed, 16u);
    EXPECT_EQ(std::vector<uint8_t>(record.pixels, record.pixels + 8),
              (std::vector<uint8_t>{5, 6, 7, 8, 1, 2, 3, 4}));
    const plat_palette_entry& e = record.palette_entries[9];
    EXPECT_EQ(e.red, 0x30);
    EXPECT_EQ(e.green, 0x20);
    EXPECT_EQ(e.blue, 0x10);
    // flags comes out 0x04 although the file's reserved byte is 0, so it is not copied from the
    // file.
    EXPECT_EQ(e.flags, 0x04);
    EXPECT_EQ(record.palette_entries[255].red, 0);  // entries past biClrUsed are read too
    EXPECT_EQ(record.palette_entries[255].blue, 255);
}

// 24-bit pixels are packed to 5 bits per channel. For blue FF, green 80, red 08: (08 >> 3) << 10 |
// (80 >> 3) << 5 | FF >> 3 = 0x400 | 0x200 | 0x1F = 0x061F, stored low byte first. White becomes
// 0x7FFF.
TEST_F(bmp, twenty_four_bit_becomes_555) {
    // 2 × 1: (blue FF, green 80, red 08) and white.
    std::vector<uint8_t> data = {0xFF, 0x80, 0x08, 0xFF, 0xFF, 0xFF};
    plat_palette_entry before = record.palette_entries[3] = {1, 2, 3, 4};
    ASSERT_EQ(bmp_file_load(&record, write("deep.bmp", bitmap_file(2, 1, 24, data)).c_str()), 1);
    EXPECT_EQ(record.info_header.biBitCount, 16);
    // biSizeImage keeps the file's 2 × 3 = 6 bytes.
    EXPECT_EQ(record.info_header.biSizeImage, 6u);
    EXPECT_EQ(record.pixels[0] | record.pixels[1] << 8, 0x061F);
    EXPECT_EQ(record.pixels[2] | record.pixels[3] << 8, 0x7FFF);
    // Entry 3 was set to {1, 2, 3, 4} beforehand, and a 24-bit load must not touch the palette.
    EXPECT_EQ(std::memcmp(&record.palette_entries[3], &before, 4), 0);
}

// Because pixels are taken from the end of the file, the 37 stray bytes are skipped even though
// bfOffBits does not count them. Rows still come out top first.
TEST_F(bmp, sixteen_bit_kept_and_pixels_taken_from_the_end) {
    // 2 × 2 with 37 stray bytes between the headers and the pixels.
    std::vector<uint8_t> data = {1, 0, 2, 0, 3, 0, 4, 0};
    ASSERT_EQ(bmp_file_load(&record, write("gap.bmp", bitmap_file(2, 2, 16, data, 37)).c_str()), 1);
    EXPECT_EQ(std::vector<uint8_t>(record.pixels, record.pixels + 8),
              (std::vector<uint8_t>{3, 0, 4, 0, 1, 0, 2, 0}));
}

// A second load into the same record must replace the pixels. Unload returns 1, nulls the pointer,
// and returns 1 again on an already empty record.
TEST_F(bmp, reload_replaces_and_unload_twice_is_harmless) {
    ASSERT_EQ(bmp_file_load(&record, write("a.bmp", bitmap_file(4, 1, 8, {9, 9, 9, 9})).c_str()), 1);
    ASSERT_EQ(bmp_file_load(&record, write("b.bmp", bitmap_file(4, 1, 8, {7, 7, 7, 7})).c_str()), 1);
    EXPECT_EQ(record.pixels[0], 7);  // the sanitizer build shows the first buffer was freed
    EXPECT_EQ(bmp_file_unload(&record), 1);
    EXPECT_EQ(record.pixels, nullptr);
    EXPECT_EQ(bmp_file_unload(&record), 1);
}

TEST_F(bmp, bad_signature_keeps_pixels_and_stores_the_header) {
    ASSERT_EQ(bmp_file_load(&record, write("ok.bmp", bitmap_file(4, 1, 8, {5, 5, 5, 5})).c_str()), 1);
    uint8_t* kept = record.pixels;
    auto file = bitmap_file(4, 1, 8, {1, 1, 1, 1});
    file[0] = 'M';
    file[1] = 'B';
    EXPECT_EQ(bmp_file_load(&record, write("sig.bmp", file).c_str()), 0);
    EXPECT_EQ(record.pixels, kept);
    // The header is stored even though the load fails. 'M' is the low byte and 'B' the high byte,
    // giving 0x424D.
    EXPECT_EQ(record.file_header.bfType, 0x424D);
    EXPECT_EQ(bmp_file_load(&record, "missing.bmp"), 0);
    EXPECT_EQ(record.pixels, kept);
}

// Offsets 18, 22, 28, 30 and 34 are width, height, bit count, compression and biSizeImage in the
// info header. Every case must return 0 and leave the record, including its pixel pointer and the
// pixel bytes, as it was.
TEST_F(bmp, hostile_and_unsupported_headers_leave_the_record_untouched) {
    ASSERT_EQ(bmp_file_load(&record, write("ok.bmp", bitmap_file(4, 2, 8, std::vector<uint8_t>(8, 5))).c_str()), 1);
    const bmp_file before = record;
    const std::vector<uint8_t> eight(8, 1);
    const std::vector<uint8_t> content(record.pixels, record.pixels + 8);
    struct hostile {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The pixel data holds width × height × bits / 8 bytes of 1 before one 32-bit field is
    // overwritten. For example, 4 × 2 at 24 bits gives 24 bytes.
    auto patched = [&](int bits, size_t at, uint32_t value, int width = 4, int height = 2) {
        auto f = bitmap_file(width, height, bits, std::vector<uint8_t>(size_t(width * height * bits / 8), 1));
        put32(f, at, value);
        return f;
    };
    auto truncated = bitmap_file(4, 2, 8, eight);
    truncated.resize(54 + 500);
    // 0x40000001 × 2 rows × 3 bytes and 0x10000 × 0x10000 both exceed 32 bits. Width 3 at 8 bits
    // needs row padding to 4. A cut to 54 + 500 bytes is shorter than the 1024-byte colour table.
    std::vector<hostile> cases = {
        {"huge biSizeImage", patched(8, 34, 0xFFFFFFF0u)},
        {"biSizeImage larger than the file", patched(8, 34, 2000)},
        {"biSizeImage smaller than the rows", patched(8, 34, 4)},
        {"biSizeImage zero", patched(8, 34, 0)},
        {"width × height overflowing", patched(24, 18, 0x40000001u, 4, 2)},
        {"width and height both huge", [&] { auto f = patched(8, 18, 0x10000); put32(f, 22, 0x10000); return f; }()},
        {"negative width", patched(8, 18, uint32_t(-4))},
        {"zero width", patched(8, 18, 0)},
        {"negative height (top-down)", patched(8, 22, uint32_t(-2))},
        {"zero height", patched(8, 22, 0)},
        {"compressed", patched(8, 30, 1)},
        {"32 bits", [&] { auto f = bitmap_file(4, 2, 8, eight); put16(f, 28, 32); return f; }()},
        {"4 bits", [&] { auto f = bitmap_file(4, 2, 8, eight); put16(f, 28, 4); return f; }()},
        {"padded rows", bitmap_file(3, 2, 8, std::vector<uint8_t>(8, 1))},
        {"truncated colour table", truncated},
        {"only a file header", std::vector<uint8_t>{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"empty file", {}},
    };
    for (const hostile& h : cases) {
        SCOPED_TRACE(h.name);
        EXPECT_EQ(bmp_file_load(&record, write("hostile.bmp", h.bytes).c_str()), 0);
        EXPECT_TRUE(same(record, before));
    }
    EXPECT_EQ(std::vector<uint8_t>(record.pixels, record.pixels + 8), content);
}

// Describe fills the facts without loading. Bytes after the pixel data still count as loadable,
// while a compressed or cut file keeps is_bitmap at 1 but returns 0 with a reason. A file full of
// 'x' is not recognised as a bitmap at all.
TEST_F(bmp, describe_reads_the_headers_and_says_why_a_file_cannot_load) {
    bmp_file_facts facts;
    ASSERT_EQ(bmp_file_describe(write("ok.bmp", bitmap_file(4, 2, 8, std::vector<uint8_t>(8, 5))).c_str(), &facts), 1);
    EXPECT_EQ(facts.is_bitmap, 1);
    EXPECT_EQ(facts.width, 4);
    EXPECT_EQ(facts.height, 2);
    EXPECT_EQ(facts.bits, 8);
    EXPECT_EQ(facts.trailing_bytes, 0u);
    EXPECT_STREQ(facts.reason, "");

    // Bytes after the pixel data: loadable, but the loader reads from the end.
    bitmap_spec spec = bitmap_of(4, 2, 8, std::vector<uint8_t>(8, 5));
    spec.trailing = 9;
    ASSERT_EQ(bmp_file_describe(write("tail.bmp", bitmap_bytes(spec)).c_str(), &facts), 1);
    EXPECT_EQ(facts.trailing_bytes, 9u);

    auto compressed = bitmap_file(4, 2, 8, std::vector<uint8_t>(8, 1));
    put32(compressed, 30, 1);
    auto cut = bitmap_file(4, 2, 8, std::vector<uint8_t>(8, 1));
    cut.resize(54 + 500);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t is_bitmap;
        const char* reason;
    } cases[] = {
        {"not a bitmap", std::vector<uint8_t>(80, 'x'), 0, "not a Windows bitmap"},
        {"compressed", compressed, 1, "a compressed bitmap, which the game cannot read"},
        {"cut short", cut, 1, "a damaged bitmap (cut short: its pixel data runs past the end of the file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bmp_file_describe(write("bad.bmp", c.bytes).c_str(), &facts), 0);
        EXPECT_EQ(facts.is_bitmap, c.is_bitmap);
        EXPECT_STREQ(facts.reason, c.reason);
    }
    EXPECT_EQ(bmp_file_describe("missing.bmp", &facts), 0);
    // A file that cannot be opened reports the reader's open error and the short reason "missing".
    EXPECT_EQ(facts.open_error, FILE_READER_MISSING);
    EXPECT_STREQ(facts.reason, "missing");
}

// A failed load records "name: reason" as the last error. A later successful load does not clear
// it.
TEST_F(bmp, a_failed_load_names_the_file_and_the_reason_in_the_last_error) {
    last_error_clear();
    EXPECT_EQ(bmp_file_load(&record, "missing.bmp"), 0);
    EXPECT_STREQ(last_error_text(), "missing.bmp: missing");
    auto cut = bitmap_file(4, 2, 8, std::vector<uint8_t>(8, 1));
    cut.resize(54 + 500);
    EXPECT_EQ(bmp_file_load(&record, write("cut.bmp", cut).c_str()), 0);
    EXPECT_STREQ(last_error_text(),
                 "cut.bmp: a damaged bitmap (cut short: its pixel data runs past the end of the file)");
    // A success keeps the reason of the last failure.
    EXPECT_EQ(bmp_file_load(&record, write("ok.bmp", bitmap_file(4, 1, 8, {1, 2, 3, 4})).c_str()), 1);
    EXPECT_STREQ(last_error_text(),
                 "cut.bmp: a damaged bitmap (cut short: its pixel data runs past the end of the file)");
}

// Three rows of 2 bytes are reversed in place, and a single row succeeds unchanged. A negative
// width or a null buffer returns 0 and leaves the bytes as they were.
TEST(bmp_flip, rows_reverse_in_place) {
    std::vector<uint8_t> rows = {1, 1, 2, 2, 3, 3};
    EXPECT_EQ(bmp_flip_rows(rows.data(), 2, 3), 1);
    EXPECT_EQ(rows, (std::vector<uint8_t>{3, 3, 2, 2, 1, 1}));
    EXPECT_EQ(bmp_flip_rows(rows.data(), 2, 1), 1);
    EXPECT_EQ(bmp_flip_rows(rows.data(), -2, 3), 0);
    EXPECT_EQ(bmp_flip_rows(nullptr, 2, 3), 0);
    EXPECT_EQ(rows, (std::vector<uint8_t>{3, 3, 2, 2, 1, 1}));
}

}  // namespace
