// Shared by the screens and end-to-end tests: a headless window and display
// opened the way the game opens them, and read-back helpers that tell whether
// a text was drawn at a place by comparing the screen with the same text
// drawn alone on a blank scratch surface.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/display.h"
#include "gfx/text.h"
#include "platform/headless/headless.h"
#include "platform/video.h"
#include "platform/window.h"
#include "tests/support/test_display.h"

namespace screens_test {

// A window to post close requests to, and the game's display.
inline void open_window_and_display() { open_test_display(true); }
inline void close_window_and_display() { close_test_display(); }

// All pixels of an unlocked surface, rows packed (640 × 480).
inline std::vector<uint8_t> read_pixels(plat_surface* surface) {
    std::vector<uint8_t> out(640 * 480, 0);
    int32_t pitch = 0;
    uint8_t* memory = surface_lock(surface, &pitch);
    if (!memory) return out;
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) out[y * 640 + x] = memory[y * pitch + x];
    surface_unlock(surface, memory);
    return out;
}

// True when `pixels` show exactly `text` at (x, y) in `colour`, on blank
// ground, with `after` blank pixels after it (default: one character cell,
// so "1234" is not "12345").
inline ::testing::AssertionResult text_shown(const std::vector<uint8_t>& pixels,
                                             const char* text, int32_t x, int32_t y,
                                             uint32_t colour, int32_t after = -1) {
    plat_surface* scratch = surface_create_offscreen(640, 480, 0);
    if (!scratch) return ::testing::AssertionFailure() << "no scratch surface";
    surface_fill(scratch, 0);
    text_draw_rgb(text, x, y, colour, scratch);
    const std::vector<uint8_t> expected = read_pixels(scratch);
    plat_surface_release(scratch);
    const int32_t right = std::min(640, x + text_width(text) + (after < 0 ? text_width("0") : after));
    const int32_t bottom = std::min(480, y + text_height());
    bool inked = false;
    for (int32_t row = y; row < bottom; ++row) {
        for (int32_t col = x; col < right; ++col) {
            const uint8_t want = expected[row * 640 + col];
            inked = inked || want != 0;
            if (pixels[row * 640 + col] != want)
                return ::testing::AssertionFailure()
                       << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << col
                       << ", " << row << ") is " << int(pixels[row * 640 + col]) << ", not "
                       << int(want);
        }
    }
    if (!inked) return ::testing::AssertionFailure() << "\"" << text << "\" draws no pixels";
    return ::testing::AssertionSuccess();
}

// True when every pixel of `text` drawn at (x, y) in `colour` is on screen;
// the ground around the glyphs may be anything (a picture, a burst).
inline ::testing::AssertionResult glyphs_shown(const std::vector<uint8_t>& pixels,
                                               const char* text, int32_t x, int32_t y,
                                               uint32_t colour) {
    plat_surface* scratch = surface_create_offscreen(640, 480, 0);
    if (!scratch) return ::testing::AssertionFailure() << "no scratch surface";
    surface_fill(scratch, 0);
    text_draw_rgb(text, x, y, colour, scratch);
    const std::vector<uint8_t> expected = read_pixels(scratch);
    plat_surface_release(scratch);
    int32_t inked = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == 0) continue;
        ++inked;
        if (pixels[i] != expected[i])
            return ::testing::AssertionFailure() << "\"" << text << "\" at (" << x << ", " << y
                                                 << "): pixel (" << i % 640 << ", " << i / 640
                                                 << ") missing";
    }
    if (!inked) return ::testing::AssertionFailure() << "\"" << text << "\" draws no pixels";
    return ::testing::AssertionSuccess();
}

// True when the box holds nothing but colour 0.
inline bool box_blank(const std::vector<uint8_t>& pixels, int32_t x, int32_t y, int32_t w,
                      int32_t h) {
    for (int32_t row = y; row < y + h; ++row)
        for (int32_t col = x; col < x + w; ++col)
            if (pixels[row * 640 + col] != 0) return false;
    return true;
}

}  // namespace screens_test
