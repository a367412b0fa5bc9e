// The nine screen transitions in turn, over a sunset drawn with primitives.
// Each scene is shown for a moment, then the transition runs on the visible
// screen (the wipes and the dissolve on its locked memory, the fades on the
// palette), and the palette is put back for the next one.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <grumbo/gfx/clock.h>
#include <grumbo/gfx/display.h>
#include <grumbo/gfx/palette.h>
#include <grumbo/gfx/primitives.h>
#include <grumbo/gfx/text.h>
#include <grumbo/input/input.h>
#include <grumbo/start/start.h>

namespace {

constexpr int HOLD_FRAMES = 40;  // a scene stays this long before its transition
constexpr uint8_t SKY = 16, SUN = 96, FAR_HILLS = 120, NEAR_HILLS = 121, WATER = 128;
const char* const NAMES[9] = {"FADE TO BLACK", "FADE TO WHITE",    "VERTICAL WIPE",
                              "HORIZONTAL WIPE", "DISSOLVE",       "WIPE FROM ALL SIDES",
                              "FADE TO BLUE",  "FADE TO RED",      "FADE TO GREEN"};

void ramp(plat_palette_entry* palette, int first, int count, int r0, int g0, int b0, int r1,
          int g1, int b1) {
    for (int i = 0; i < count; ++i)
        palette[first + i] = {uint8_t(r0 + (r1 - r0) * i / (count - 1)),
                              uint8_t(g0 + (g1 - g0) * i / (count - 1)),
                              uint8_t(b0 + (b1 - b0) * i / (count - 1)), PC_NOCOLLAPSE};
}

// Height of a range of hills at column x.
int hills(int x, double scale, double phase, int base) {
    const double wave = std::sin(x * 0.013 + phase) + 0.5 * std::sin(x * 0.037 + phase * 2);
    return base - int(scale * wave);
}

// A sunset over a lake, drawn with runs and pixels into locked memory.
void draw_sunset(uint8_t* memory, int32_t pitch) {
    for (int y = 0; y < 330; ++y) row_fill(0, 639, y, SKY + y * 64 / 330, memory, pitch);
    for (int y = 170; y < 290; ++y)
        for (int x = 260; x < 380; ++x)
            if ((x - 320) * (x - 320) + (y - 230) * (y - 230) < 60 * 60)
                pixel_plot(x, y, SUN + (y - 170) / 8, memory, pitch);
    for (int x = 0; x < 640; ++x) {
        column_fill(hills(x, 50, 0.5, 250), 329, x, FAR_HILLS, memory, pitch);
        column_fill(hills(x, 35, 2.0, 300), 329, x, NEAR_HILLS, memory, pitch);
    }
    // The lake darkens towards the viewer; the sun's path glitters on it.
    for (int y = 330; y < 480; ++y) {
        row_fill(0, 639, y, WATER + (y - 330) * 32 / 150, memory, pitch);
        const int half = 50 - (y - 330) / 4 + (y * 7 % 13);
        if (y % 5 < 2) row_fill(320 - half, 320 + half, y, SUN + 8 + (y - 330) / 24, memory, pitch);
    }
}

}  // namespace

int main() {
    start_options options = start_defaults();
    options.title = "grumbo example: transitions";
    options.windowed = 1;
    if (!start_init(&options)) {
        std::fprintf(stderr, "transitions: cannot start: %s\n", plat_last_error());
        return 1;
    }
    plat_palette_entry palette[256] = {};
    ramp(palette, SKY, 32, 40, 30, 110, 200, 90, 150);
    ramp(palette, SKY + 32, 32, 200, 90, 150, 255, 170, 90);
    ramp(palette, SUN, 15, 255, 250, 200, 255, 140, 40);
    palette[FAR_HILLS] = {90, 50, 110, PC_NOCOLLAPSE};
    palette[NEAR_HILLS] = {40, 20, 60, PC_NOCOLLAPSE};
    ramp(palette, WATER, 32, 150, 80, 120, 20, 20, 60);
    palette[255] = {255, 255, 255, PC_NOCOLLAPSE};
    palette_set_all(palette);

    bool running = true;
    for (int effect = 0; running; effect = (effect + 1) % 9) {
        for (int frame = 0; running && frame < HOLD_FRAMES; ++frame) {
            clock_start();
            keyboard_read();
            running = start_pump() && !(keyboard_state[PLAT_KEY_ESCAPE] & INPUT_DOWN);
            if (uint8_t* memory = back_lock()) {
                draw_sunset(memory, back_pitch);
                back_unlock();
            }
            char caption[64];
            std::snprintf(caption, sizeof caption, "%d OF 9: %s", effect + 1, NAMES[effect]);
            text_draw_rgb(caption, 320 - text_width(caption) / 2, 20, 0xFFFFFF, back_surface);
            // A bar runs out until the transition starts.
            rect_fill(220, 44, 220 + 200 * (HOLD_FRAMES - frame) / HOLD_FRAMES, 48, 255,
                      back_surface);
            display_flip();
            clock_wait(25);
        }
        if (!running) break;
        // The transition runs on what is on screen, to its end.
        if (uint8_t* memory = primary_lock()) {
            transition_run(effect, memory, primary_pitch);
            primary_unlock();
        }
        plat_sleep(300);
        palette_set_all(palette);  // the fades changed it
    }
    start_shutdown();
    return 0;
}
