// Shared set-up of the palette, transition, text and font tests: a headless
// 640 × 480 × 8 display opened once per program, and read-back helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/display.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "tests/support/test_display.h"

namespace gfx_screen {

// Opens the display the way the game does, once for the whole program.
inline ::testing::Environment* const display_env =
    ::testing::AddGlobalTestEnvironment(new test_display_environment(false));

// All pixels of an unlocked surface, rows packed.
inline std::vector<uint8_t> read_surface(plat_surface* surface) {
    std::vector<uint8_t> out;
    int32_t pitch = 0;
    int32_t width = 0, height = 0;
    plat_surface_size(surface, &width, &height);
    uint8_t* memory = surface_lock(surface, &pitch);
    EXPECT_NE(memory, nullptr);
    if (!memory) return out;
    for (int32_t y = 0; y < height; ++y)
        out.insert(out.end(), memory + y * pitch, memory + y * pitch + width);
    surface_unlock(surface, memory);
    return out;
}

// The device palette as the screen shows it.
inline std::vector<plat_palette_entry> device_palette() {
    std::vector<plat_palette_entry> out(256);
    plat_palette_get_entries(display_palette, 0, 0, 256, out.data());
    return out;
}

inline bool same_entry(const plat_palette_entry& a, const plat_palette_entry& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.flags == b.flags;
}

}  // namespace gfx_screen
