// Screen transitions: palette fades run on the whole palette, wipes blacken
// locked screen memory with clipped runs, the dissolve plots random pixels.
#include "gfx/clock.h"
#include "gfx/display.h"
#include "gfx/palette.h"
#include "gfx/primitives.h"
#include "gfx/random.h"
#include "platform/window.h"

namespace {

constexpr int32_t FADE_BLACK_STEPS = 80;
constexpr int32_t FADE_STEPS = 64;
// Pixels the dissolve plots for each pixel of the screen.
constexpr int64_t DISSOLVE_PASSES = 4;

uint8_t drop(uint8_t value, int32_t amount) { return value > amount ? value - amount : 0; }
uint8_t rise(uint8_t value, int32_t amount) { return value + amount < 255 ? value + amount : 255; }

// False once the window was closed: the rest of an effect is not waited for.
bool going_on() { return plat_close_requested() == 0; }

// One palette fade: `steps` times change every entry from `first` on, install
// the palette and wait out the step.
template <typename Change>
void fade(int32_t steps, int32_t first, Change change) {
    plat_palette_entry work[PALETTE_SIZE];
    for (int32_t step = 0; step < steps && going_on(); ++step) {
        clock_start();
        palette_get_all(work);
        for (int32_t i = first; i < PALETTE_SIZE; ++i) change(work[i]);
        palette_set_all(work);
        clock_wait(TRANSITION_STEP_MS);
    }
}

// Waits out one step of a wipe; false when the effect is to stop instead.
bool wait_step() {
    if (!going_on()) return false;
    clock_start();
    clock_wait(TRANSITION_STEP_MS);
    return true;
}

void columns_pair(int32_t s, int32_t width, int32_t height, uint8_t* memory, int32_t pitch) {
    int32_t bottom = height - 1;
    column_fill(0, bottom, width - 1 - s, 0, memory, pitch);
    column_fill(0, bottom, s, 0, memory, pitch);
    column_fill(0, bottom, width - 2 - s, 0, memory, pitch);
    column_fill(0, bottom, s + 1, 0, memory, pitch);
}

void rows_pair(int32_t s, int32_t width, int32_t height, uint8_t* memory, int32_t pitch) {
    int32_t right = width - 1;
    row_fill(0, right, height - 1 - s, 0, memory, pitch);
    row_fill(0, right, s, 0, memory, pitch);
    row_fill(0, right, height - 2 - s, 0, memory, pitch);
    row_fill(0, right, s + 1, 0, memory, pitch);
}

}  // namespace

void transition_run(int32_t effect, uint8_t* memory, int32_t pitch) {
    const int32_t width = display_width, height = display_height;
    // The memory effects need memory that holds at least one row of the screen.
    bool memory_ok = memory && width > 0 && height > 0 && pitch >= width;

    switch (effect) {
    case TRANSITION_FADE_BLACK:
        // Entry 0 stays: it is the colour the screen is cleared to.
        fade(FADE_BLACK_STEPS, 1, [](plat_palette_entry& e) {
            e.red = e.red > 4 ? e.red - 3 : 0;
            e.green = e.green > 4 ? e.green - 3 : 0;
            e.blue = e.blue > 4 ? e.blue - 3 : 0;
        });
        break;
    case TRANSITION_FADE_WHITE:
        fade(FADE_STEPS, 0, [](plat_palette_entry& e) {
            e.red = rise(e.red, 4);
            e.green = rise(e.green, 4);
            e.blue = rise(e.blue, 4);
        });
        break;
    case TRANSITION_WIPE_VERTICAL:
        if (!memory_ok) break;
        for (int32_t s = 0; s < width / 2; s += 2) {
            if (!wait_step()) break;
            columns_pair(s, width, height, memory, pitch);
        }
        break;
    case TRANSITION_WIPE_HORIZONTAL:
        if (!memory_ok) break;
        for (int32_t s = 0; s < height / 2; s += 2) {
            if (!wait_step()) break;
            rows_pair(s, width, height, memory, pitch);
        }
        break;
    case TRANSITION_DISSOLVE: {
        if (!memory_ok) break;
        const int64_t pixels = int64_t{width} * height * DISSOLVE_PASSES + 1;
        for (int64_t i = 0; i < pixels; ++i) {
            // Row first, then column: the order of draws is part of the effect.
            int32_t y = random_next() % height;
            int32_t x = random_next() % width;
            pixel_plot(x, y, 0, memory, pitch);
        }
        break;
    }
    case TRANSITION_WIPE_ALL:
        if (!memory_ok) break;
        for (int32_t s = 0; s < width / 2; s += 2) {
            if (!wait_step()) break;
            // The rows meet in the middle first, then start over from the edges.
            int32_t r = height / 2 > 0 ? s % (height / 2) : 0;
            rows_pair(r, width, height, memory, pitch);
            columns_pair(s, width, height, memory, pitch);
        }
        break;
    case TRANSITION_FADE_BLUE:
        fade(FADE_STEPS, 0, [](plat_palette_entry& e) {
            e.red = drop(e.red, 4);
            e.green = drop(e.green, 4);
            e.blue = rise(e.blue, 6);
        });
        break;
    case TRANSITION_FADE_RED:
        fade(FADE_STEPS, 0, [](plat_palette_entry& e) {
            e.red = rise(e.red, 6);
            e.green = drop(e.green, 4);
            e.blue = drop(e.blue, 4);
        });
        break;
    case TRANSITION_FADE_GREEN:
        fade(FADE_STEPS, 0, [](plat_palette_entry& e) {
            e.red = drop(e.red, 4);
            e.green = rise(e.green, 6);
            e.blue = drop(e.blue, 4);
        });
        break;
    default:
        break;  // not an effect
    }
}
