// Memory images: creation, loading cells from an 8-bit sheet, opaque and
// transparent copies into plain memory, destruction.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sprite/bob.h"
#include "sprite/bmp_file.h"
#include "sprite/image.h"

namespace {

// A 20 × 12 sheet of 3 × 2 cells on a one-pixel grid: 0 on the grid lines,
// 20 × y + x (never 0) inside the cells.
struct small_sheet {
    // A 20 × 12 sheet with one byte per pixel: x % 4 == 0 and y % 3 == 0 are the grid lines, so
    // cells cover x 1 to 3, 5 to 7 and so on, and y 1 to 2, 4 to 5 and so on.
    std::vector<uint8_t> buffer = std::vector<uint8_t>(20 * 12);
    bmp_file bitmap{};
    small_sheet() {
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 20; ++x)
                buffer[y * 20 + x] =
                    (x % 4 == 0 || y % 3 == 0) ? 0 : static_cast<uint8_t>(y * 20 + x);
        // A positive height, 8 bits per pixel and a size field equal to the whole buffer make this
        // a bitmap the loaders accept.
        bitmap.info_header.biWidth = 20;
        bitmap.info_header.biHeight = 12;
        bitmap.info_header.biBitCount = 8;
        bitmap.info_header.biSizeImage = 20 * 12;
        bitmap.pixels = buffer.data();
    }
    uint8_t at(int32_t x, int32_t y) const { return buffer[y * 20 + x]; }
};

// Destination memory with a pitch wider than any image, prefilled.
struct canvas {
    static constexpr int32_t pitch = 32;
    // Prefilled with 0xEE, so any byte a draw did not write still reads 0xEE.
    std::vector<uint8_t> memory = std::vector<uint8_t>(pitch * 16, 0xEE);
    uint8_t at(int32_t x, int32_t y) const { return memory[y * pitch + x]; }
};

TEST(Image, CreateZeroesTheBufferAndIsNotDrawnUntilLoaded) {
    image picture;
    // Junk bytes first, so each field checked below must have been set by image_create.
    std::memset(&picture, 0x77, sizeof picture);
    ASSERT_EQ(image_create(&picture, 4, 5, 3, 2), 1);
    EXPECT_EQ(picture.status, 1);
    EXPECT_EQ(picture.attributes, 0u);
    EXPECT_EQ(picture.pos_x, 4);
    EXPECT_EQ(picture.pos_y, 5);
    // The byte count is width × height, 3 × 2 = 6.
    EXPECT_EQ(picture.byte_count, 6);
    EXPECT_EQ(std::vector<uint8_t>(picture.pixels, picture.pixels + 6), std::vector<uint8_t>(6, 0));
    canvas c;
    // Not yet loaded, so the draw is refused and the canvas stays 0xEE.
    EXPECT_EQ(image_draw(&picture, c.memory.data(), canvas::pitch, 0), 0);
    EXPECT_EQ(c.memory, std::vector<uint8_t>(canvas::pitch * 16, 0xEE));
    EXPECT_EQ(image_destroy(&picture), 1);
}

TEST(Image, LoadsByCellOrPixelAndDrawsOpaqueOrTransparent) {
    small_sheet sheet;
    image by_cell{}, by_pixel{};
    ASSERT_EQ(image_create(&by_cell, 2, 3, 3, 2), 1);
    ASSERT_EQ(image_create(&by_pixel, 2, 3, 3, 2), 1);
    // Cell (2, 1) starts at pixel (2 × 4 + 1, 1 × 3 + 1) = (9, 4).
    ASSERT_EQ(image_load(&by_cell, &sheet.bitmap, 2, 1, LOAD_BY_CELL), 1);
    // Pixel (9, 4) is where cell (2, 1) starts, so both images must hold the same pixels.
    ASSERT_EQ(image_load(&by_pixel, &sheet.bitmap, 9, 4, LOAD_BY_PIXEL), 1);
    EXPECT_TRUE(by_cell.attributes & IMAGE_LOADED);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x) {
            EXPECT_EQ(by_cell.pixels[y * 3 + x], sheet.at(9 + x, 4 + y));
            EXPECT_EQ(by_pixel.pixels[y * 3 + x], sheet.at(9 + x, 4 + y));
        }

    // A zero inside the picture: transparent skips it, opaque writes it.
    by_cell.pixels[1] = 0;
    // The image sits at (2, 3), so its 3 × 2 pixels land at x 2 to 4 and y 3 to 4.
    for (int32_t transparent : {0, 1}) {
        canvas c;
        ASSERT_EQ(image_draw(&by_cell, c.memory.data(), canvas::pitch, transparent), 1);
        EXPECT_EQ(c.at(2, 3), by_cell.pixels[0]);
        // pixels[1] lands at (3, 3): skipped in transparent mode, written as 0 in opaque mode.
        EXPECT_EQ(c.at(3, 3), transparent ? 0xEE : 0);
        EXPECT_EQ(c.at(4, 4), by_cell.pixels[5]);
        // The four pixels just outside the image on each side stay untouched.
        EXPECT_EQ(c.at(1, 3), 0xEE);
        EXPECT_EQ(c.at(5, 3), 0xEE);
        EXPECT_EQ(c.at(2, 5), 0xEE);
        EXPECT_EQ(c.at(2, 2), 0xEE);
    }
    image_destroy(&by_cell);
    image_destroy(&by_pixel);
}

TEST(Image, AnAllZeroImageIsInvisibleTransparentAndARectangleOpaque) {
    small_sheet sheet;
    image picture{};
    ASSERT_EQ(image_create(&picture, 1, 1, 4, 3), 1);
    // The load sets the loaded bit, which draws require; the pixels are then zeroed.
    ASSERT_EQ(image_load(&picture, &sheet.bitmap, 0, 0, LOAD_BY_PIXEL), 1);
    std::memset(picture.pixels, 0, 12);
    canvas see_through;
    ASSERT_EQ(image_draw(&picture, see_through.memory.data(), canvas::pitch, 1), 1);
    EXPECT_EQ(see_through.memory, std::vector<uint8_t>(canvas::pitch * 16, 0xEE));
    canvas opaque;
    ASSERT_EQ(image_draw(&picture, opaque.memory.data(), canvas::pitch, 0), 1);
    // Since the canvas starts at 0xEE, the zeros counted are exactly the bytes written: 4 × 3 =
    // 12.
    int32_t zeros = 0;
    for (uint8_t v : opaque.memory) zeros += v == 0;
    EXPECT_EQ(zeros, 12);
    EXPECT_EQ(opaque.at(1, 1), 0);
    // (1, 1) and (4, 3) are the first and last pixels of the 4 × 3 image placed at (1, 1).
    EXPECT_EQ(opaque.at(4, 3), 0);
    image_destroy(&picture);
}

TEST(Image, LoadRefusesCellsOutsideTheBitmapAndUnreadableBitmaps) {
    small_sheet sheet;
    image picture{};
    ASSERT_EQ(image_create(&picture, 0, 0, 3, 2), 1);
    // The last cells that fit: column 4 (pixels 17–19), row 3 (rows 10–11).
    ASSERT_EQ(image_load(&picture, &sheet.bitmap, 4, 3, LOAD_BY_CELL), 1);
    std::vector<uint8_t> loaded(picture.pixels, picture.pixels + 6);

    struct {
        const char* what;
        // Worked: column 5 starts at x 21 and row 4 at y 13, both off the sheet; pixel x 18 needs
        // columns 18 to 20 and pixel y 11 needs rows 11 to 12; 0x40000000 × 3 does not fit in 32
        // bits.
        int32_t x, y, mode;
    } cells[] = {
        {"column 5", 5, 0, LOAD_BY_CELL},
        {"row 4", 0, 4, LOAD_BY_CELL},
        {"pixel past the right edge", 18, 0, LOAD_BY_PIXEL},
        {"pixel past the bottom", 0, 11, LOAD_BY_PIXEL},
        {"negative", -1, 0, LOAD_BY_PIXEL},
        {"huge cell", 0, 0x40000000, LOAD_BY_CELL},
    };
    for (auto c : cells)
        EXPECT_EQ(image_load(&picture, &sheet.bitmap, c.x, c.y, c.mode), 0) << c.what;
    bmp_file sixteen = sheet.bitmap;
    sixteen.info_header.biBitCount = 16;
    bmp_file empty = sheet.bitmap;
    empty.pixels = nullptr;
    bmp_file short_buffer = sheet.bitmap;
    // A size field of 20 × 11 = 220 bytes is shorter than the 240 the header claims.
    short_buffer.info_header.biSizeImage = 20 * 11;
    for (const bmp_file* bad : {&sixteen, &empty, &short_buffer})
        EXPECT_EQ(image_load(&picture, bad, 4, 3, LOAD_BY_CELL), 0);
    EXPECT_EQ(image_load(&picture, nullptr, 0, 0, LOAD_BY_CELL), 0);
    // None of the refused loads wrote into the image.
    EXPECT_EQ(std::vector<uint8_t>(picture.pixels, picture.pixels + 6), loaded);
    image_destroy(&picture);
    // After destroy the record is cleared, so a load into it is refused.
    EXPECT_EQ(image_load(&picture, &sheet.bitmap, 0, 0, LOAD_BY_CELL), 0) << "destroyed";
    EXPECT_EQ(image_load(nullptr, &sheet.bitmap, 0, 0, LOAD_BY_CELL), 0);
}

TEST(Image, DestroyClearsTheRecordOnceAndBadSizesAreRefused) {
    image picture{};
    ASSERT_EQ(image_create(&picture, 7, 8, 5, 5), 1);
    // The loaded bit is set by hand, to show that destroy clears it too.
    picture.attributes |= IMAGE_LOADED;
    EXPECT_EQ(image_destroy(&picture), 1);
    image zero{};
    // Destroy leaves the record with the same bytes as a zero-initialised one.
    EXPECT_EQ(std::memcmp(&picture, &zero, sizeof picture), 0);
    // A second destroy finds a cleared record and returns 0.
    EXPECT_EQ(image_destroy(&picture), 0);
    EXPECT_EQ(image_destroy(nullptr), 0);
    EXPECT_EQ(image_draw(&picture, nullptr, 0, 0), 0);

    struct {
        int32_t width, height;
    } sizes[] = {{0, 4}, {4, 0}, {-3, 4}, {4, -3}, {65536, 65536}};
    for (auto size : sizes) {
        image bad;
        // Junk first, so the null pixel pointer checked below must have been set by the refused
        // create.
        std::memset(&bad, 0x33, sizeof bad);
        EXPECT_EQ(image_create(&bad, 0, 0, size.width, size.height), 0);
        EXPECT_EQ(bad.pixels, nullptr);
    }
    EXPECT_EQ(image_create(nullptr, 0, 0, 1, 1), 0);
}

}  // namespace
