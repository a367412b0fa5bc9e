// Shared set-up of the sprite tests: a headless 640 × 480 × 8 display opened
// once per program with the game's one-rectangle clipper, in-memory 8-bit
// sprite sheets, and read-back of the back surface.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/display.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "tests/support/test_display.h"
#include "sprite/bmp_file.h"

namespace sprite_test {

// Opens the display the way the game does, once for the whole program.
inline ::testing::Environment* const display_env =
    ::testing::AddGlobalTestEnvironment(new test_display_environment(true));

// An 8-bit sheet held in memory: pixel (x, y) = shade(x, y).
struct sheet {
    std::vector<uint8_t> buffer;
    bmp_file bitmap{};

    template <typename Shade>
    sheet(int32_t width, int32_t height, Shade shade)
        : buffer(static_cast<size_t>(width) * static_cast<size_t>(height)) {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                buffer[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(shade(x, y));
        bitmap.file_header.bfType = BMP_SIGNATURE;
        bitmap.info_header.biWidth = width;
        bitmap.info_header.biHeight = height;
        bitmap.info_header.biBitCount = 8;
        bitmap.info_header.biSizeImage = static_cast<uint32_t>(buffer.size());
        bitmap.pixels = buffer.data();
    }
    sheet(const sheet&) = delete;
    sheet& operator=(const sheet&) = delete;
};

// A shade that is never 0 and differs between neighbours in both directions.
inline uint8_t pattern(int32_t x, int32_t y) {
    return static_cast<uint8_t>((x * 7 + y * 13) % 251 + 1);
}

// The back surface's pixels in (x, y, width, height), rows packed.
inline std::vector<uint8_t> read_back(int32_t x, int32_t y, int32_t width, int32_t height) {
    std::vector<uint8_t> out;
    uint8_t* memory = back_lock();
    EXPECT_NE(memory, nullptr);
    if (!memory) return out;
    for (int32_t row = 0; row < height; ++row)
        for (int32_t col = 0; col < width; ++col)
            out.push_back(memory[(y + row) * back_pitch + x + col]);
    back_unlock();
    return out;
}

inline uint8_t back_pixel(int32_t x, int32_t y) { return read_back(x, y, 1, 1)[0]; }

// The whole back surface, for comparing two pictures.
inline std::vector<uint8_t> read_screen() { return read_back(0, 0, 640, 480); }

}  // namespace sprite_test
