// BOBs: shared frames, animation sequences, rebound and collisions.
// Ten balls share one set of spinning frames, play an animation sequence,
// rebound from the screen's edges and knock each other away, flashing when
// they meet. The balls are drawn by the program itself.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <grumbo/gfx/clock.h>
#include <grumbo/gfx/display.h>
#include <grumbo/gfx/palette.h>
#include <grumbo/gfx/primitives.h>
#include <grumbo/gfx/text.h>
#include <grumbo/input/input.h>
#include <grumbo/sprite/bob.h>
#include <grumbo/start/start.h>

namespace {

constexpr int SIZE = 40;                       // a ball's frame
constexpr int BALLS = 10;
constexpr int SPIN = 0, FLASH = 1;             // animation sequences
constexpr uint8_t SKY = 128;                   // 64 entries of the background's gradient
// Ramps of 16 shades: the ball, its stripes, and both when it flashes.
constexpr uint8_t RED = 16, CREAM = 32, HOT = 48, WHITE = 64;
constexpr int VELOCITY[BALLS][2] = {{3, 2}, {-2, 3}, {4, -1}, {-3, -3}, {2, -4},
                                    {-4, 1}, {1, 3},  {3, -2}, {-1, -4}, {-3, 2}};

void ramp(plat_palette_entry* palette, int first, int count, int r0, int g0, int b0, int r1,
          int g1, int b1) {
    for (int i = 0; i < count; ++i)
        palette[first + i] = {uint8_t(r0 + (r1 - r0) * i / (count - 1)),
                              uint8_t(g0 + (g1 - g0) * i / (count - 1)),
                              uint8_t(b0 + (b1 - b0) * i / (count - 1)), PC_NOCOLLAPSE};
}

// Frame `frame` (0-7 spinning, 8-15 the same flashing) of a striped ball,
// lit from the top left; index 0 outside it is transparent.
void paint_ball(plat_surface* surface, int frame) {
    int32_t pitch = 0;
    uint8_t* pixels = surface_lock(surface, &pitch);
    if (!pixels) return;
    const double turn = (frame % 8) * 3.14159265 / 16;
    const bool flash = frame >= 8;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const double nx = (x + 0.5 - SIZE / 2.0) / (SIZE / 2.0);
            const double ny = (y + 0.5 - SIZE / 2.0) / (SIZE / 2.0);
            const double r2 = nx * nx + ny * ny;
            uint8_t index = 0;
            if (r2 < 1) {
                const double nz = std::sqrt(1 - r2);
                const double light = std::fmax(0.0, (-0.5 * nx - 0.6 * ny + 0.62 * nz) / 0.98);
                const int shade = int(std::lround(3 + 12 * light));
                const bool stripe = std::sin(4 * (std::atan2(nx, nz) + turn)) > 0;
                index = uint8_t((stripe ? (flash ? WHITE : CREAM) : (flash ? HOT : RED)) + shade);
            }
            pixels[y * pitch + x] = index;
        }
    }
    surface_unlock(surface, pixels);
}

}  // namespace

int main() {
    start_options options = start_defaults();
    options.title = "grumbo example: bobs";
    options.windowed = 1;
    if (!start_init(&options)) {
        std::fprintf(stderr, "bobs: cannot start: %s\n", plat_last_error());
        return 1;
    }
    plat_palette_entry palette[256] = {};
    ramp(palette, SKY, 64, 10, 10, 40, 70, 20, 90);
    ramp(palette, RED, 16, 40, 0, 10, 240, 40, 60);
    ramp(palette, CREAM, 16, 60, 50, 40, 255, 245, 220);
    ramp(palette, HOT, 16, 80, 30, 0, 255, 160, 0);
    ramp(palette, WHITE, 16, 90, 90, 60, 255, 255, 200);
    palette_set_all(palette);

    // One ball owns the 16 frames and the two sequences; the others share them.
    bob master{};
    bob_create(&master, 0, 0, SIZE, SIZE, 16, BOB_SHOWN, 0);
    for (int frame = 0; frame < 16; ++frame) paint_ball(master.frame_surfaces[frame], frame);
    const int spin[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    const int flash[8] = {8, 9, 10, 11, 12, 13, 14, 15};
    bob_define_anim(&master, SPIN, 8, spin);
    bob_define_anim(&master, FLASH, 8, flash);
    bob balls[BALLS] = {};
    for (int i = 0; i < BALLS; ++i) {
        bob_share_frames(&master, &balls[i]);
        balls[i].attributes |= BOB_PLAY_SEQUENCES | BOB_REBOUND;
        bob_set_position(&balls[i], 40 + (i % 5) * 120, 80 + (i / 5) * 200);
        bob_set_velocity(&balls[i], VELOCITY[i][0], VELOCITY[i][1]);
        bob_set_anim_period(&balls[i], 2 + i % 3);
        bob_select_anim(&balls[i], SPIN);
    }

    int hits = 0;
    while (start_pump()) {
        clock_start();
        keyboard_read();
        if (keyboard_state[PLAT_KEY_ESCAPE] & INPUT_DOWN) break;
        for (int band = 0; band < 64; ++band)
            rect_fill(0, band * 480 / 64, 640, (band + 1) * 480 / 64, SKY + band, back_surface);

        for (bob& ball : balls) bob_move(&ball);
        // Two balls that meet while closing in swap their velocities and flash.
        for (int i = 0; i < BALLS; ++i) {
            for (int j = i + 1; j < BALLS; ++j) {
                bob& a = balls[i];
                bob& b = balls[j];
                const int closing = (b.pos_x - a.pos_x) * (b.vel_x - a.vel_x) +
                                    (b.pos_y - a.pos_y) * (b.vel_y - a.vel_y);
                if (closing >= 0 || !bob_hit_test(&a, &b)) continue;
                const int ax = a.vel_x, ay = a.vel_y;
                bob_set_velocity(&a, b.vel_x, b.vel_y);
                bob_set_velocity(&b, ax, ay);
                ++hits;
                bob* pair[2] = {&a, &b};
                for (bob* ball : pair) {
                    ball->user_counters[0] = 24;  // frames of flashing
                    bob_select_anim(ball, FLASH);
                }
            }
        }
        for (bob& ball : balls) {
            if (ball.user_counters[0] > 0 && --ball.user_counters[0] == 0)
                bob_select_anim(&ball, SPIN);
            bob_draw(&ball, back_surface);
            bob_animate(&ball);
        }
        char line[64];
        std::snprintf(line, sizeof line, "BALLS MET: %d      ESCAPE ENDS", hits);
        text_draw_rgb(line, 8, 8, 0xFFFFFF, back_surface);
        display_flip();
        clock_wait(25);
    }
    for (bob& ball : balls) bob_destroy_shared(&ball);
    bob_destroy(&master);
    start_shutdown();
    return 0;
}
