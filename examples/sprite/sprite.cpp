// A sprite moved with the arrow keys over a tiled background.
// The start-up in one call, a sprite (a BOB) with four frames, tiles drawn
// from one BOB; the pictures are drawn by the program itself into the
// sprites' frames.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <grumbo/gfx/clock.h>
#include <grumbo/gfx/display.h>
#include <grumbo/gfx/palette.h>
#include <grumbo/gfx/text.h>
#include <grumbo/input/input.h>
#include <grumbo/sprite/bob.h>
#include <grumbo/start/start.h>

namespace {

constexpr int TILE = 32;                 // the background's tiles, 20 × 15 of them
constexpr int HERO = 32;                 // the sprite's size
constexpr int SPEED = 4;                 // pixels per frame
constexpr uint8_t GRASS = 16, PATH = 32, BODY = 48, FLOWER = 64;  // first entries of colour ramps

// Sets `count` palette entries from `first`, shading from one colour to another.
void ramp(plat_palette_entry* palette, int first, int count, int r0, int g0, int b0, int r1,
          int g1, int b1) {
    for (int i = 0; i < count; ++i) {
        palette[first + i] = {uint8_t(r0 + (r1 - r0) * i / (count - 1)),
                              uint8_t(g0 + (g1 - g0) * i / (count - 1)),
                              uint8_t(b0 + (b1 - b0) * i / (count - 1)), PC_NOCOLLAPSE};
    }
}

// A small repeatable noise value 0..3 for pixel (x, y).
int noise(int x, int y) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return int((h ^ (h >> 15)) & 3);
}

// A flower on grass: five petals around a yellow heart.
uint8_t flower_pixel(int x, int y) {
    const int dx = x - 16, dy = y - 16;
    if (dx * dx + dy * dy <= 4) return FLOWER + 3;
    for (int petal = 0; petal < 5; ++petal) {
        const int px = dx - int(5 * std::cos(petal * 1.2566));
        const int py = dy - int(5 * std::sin(petal * 1.2566));
        if (px * px + py * py <= 6) return FLOWER;
    }
    return uint8_t(GRASS + noise(x, y));
}

// Draws frame `frame` of `sprite` pixel by pixel: paint(x, y) gives each index.
template <typename Paint>
void paint_frame(bob* sprite, int frame, Paint paint) {
    int32_t pitch = 0;
    uint8_t* pixels = surface_lock(sprite->frame_surfaces[frame], &pitch);
    if (!pixels) return;
    for (int y = 0; y < sprite->frame_height; ++y)
        for (int x = 0; x < sprite->frame_width; ++x) pixels[y * pitch + x] = paint(x, y);
    surface_unlock(sprite->frame_surfaces[frame], pixels);
}

// The hero: a round body with eyes that look the way it walks (frames 0-3:
// right, left, up, down); index 0 around it is transparent.
uint8_t hero_pixel(int x, int y, int look) {
    const int dx = x - 15, dy = y - 16;
    const int d2 = dx * dx + dy * dy;
    if (d2 > 14 * 14) return 0;
    static const int eye_x[4] = {3, -3, 0, 0}, eye_y[4] = {0, 0, -3, 3};
    for (int side = -5; side <= 5; side += 10) {
        const int ex = dx - side - eye_x[look], ey = dy + 3 - eye_y[look];
        if (ex * ex + ey * ey <= 3) return 1;  // pupil
        if ((dx - side) * (dx - side) + (dy + 3) * (dy + 3) <= 16) return 255;  // eye
    }
    const int light = (dx + 6) * (dx + 6) + (dy + 6) * (dy + 6);  // lit from the top left
    return uint8_t(BODY + 15 - (light / 40 > 15 ? 15 : light / 40));
}

}  // namespace

int main() {
    start_options options = start_defaults();
    options.title = "grumbo example: sprite";
    options.windowed = 1;
    if (!start_init(&options)) {
        std::fprintf(stderr, "sprite: cannot start: %s\n", plat_last_error());
        return 1;
    }
    plat_palette_entry palette[256] = {};
    ramp(palette, GRASS, 4, 40, 110, 40, 70, 150, 60);
    ramp(palette, PATH, 4, 150, 120, 80, 190, 160, 110);
    ramp(palette, BODY, 16, 120, 20, 60, 255, 120, 170);
    ramp(palette, FLOWER, 4, 250, 240, 250, 255, 220, 40);
    palette[1] = {10, 10, 30, PC_NOCOLLAPSE};
    palette[255] = {255, 255, 255, PC_NOCOLLAPSE};
    palette_set_all(palette);

    // Three tiles (grass, path, flowers) and the hero's four looks.
    bob tile{}, hero{};
    bob_create(&tile, 0, 0, TILE, TILE, 3, BOB_SHOWN, 0);
    paint_frame(&tile, 0, [](int x, int y) { return uint8_t(GRASS + noise(x, y)); });
    paint_frame(&tile, 1, [](int x, int y) { return uint8_t(PATH + noise(x, y)); });
    paint_frame(&tile, 2, flower_pixel);
    // The map: a path winding down the screen, flowers here and there.
    int map[15][20] = {};
    for (int row = 0, last = 9; row < 15; ++row) {
        const int column = 9 + int(std::lround(4 * std::sin(row * 0.7)));
        for (int c = 0; c < 20; ++c) {
            const bool on_path = c >= std::min(column, last) && c <= std::max(column, last) + 1;
            map[row][c] = on_path ? 1 : row > 0 && (row * 7 + c * 13) % 11 == 0 ? 2 : 0;
        }
        last = column;
    }
    bob_create(&hero, 320 - HERO / 2, 240 - HERO / 2, HERO, HERO, 4, BOB_SHOWN, 0);
    for (int look = 0; look < 4; ++look)
        paint_frame(&hero, look, [look](int x, int y) { return hero_pixel(x, y, look); });

    while (start_pump()) {
        clock_start();
        keyboard_read();
        if (keyboard_state[PLAT_KEY_ESCAPE] & INPUT_DOWN) break;
        // Arrow keys move the hero and turn its eyes; the screen's edges hold it.
        const int vx = ((keyboard_state[PLAT_KEY_RIGHT] & INPUT_DOWN) ? SPEED : 0) -
                       ((keyboard_state[PLAT_KEY_LEFT] & INPUT_DOWN) ? SPEED : 0);
        const int vy = ((keyboard_state[PLAT_KEY_DOWN] & INPUT_DOWN) ? SPEED : 0) -
                       ((keyboard_state[PLAT_KEY_UP] & INPUT_DOWN) ? SPEED : 0);
        if (vx || vy) hero.current_frame = vx > 0 ? 0 : vx < 0 ? 1 : vy < 0 ? 2 : 3;
        int x = hero.pos_x + vx, y = hero.pos_y + vy;
        x = x < 0 ? 0 : x > 640 - HERO ? 640 - HERO : x;
        y = y < 0 ? 0 : y > 480 - HERO ? 480 - HERO : y;
        bob_set_position(&hero, x, y);

        // The background, one tile at a time.
        for (int row = 0; row < 15; ++row) {
            for (int column = 0; column < 20; ++column) {
                tile.current_frame = map[row][column];
                bob_set_position(&tile, column * TILE, row * TILE);
                bob_draw(&tile, back_surface);
            }
        }
        bob_draw(&hero, back_surface);
        text_draw_rgb("ARROW KEYS MOVE, ESCAPE ENDS", 8, 8, 0xFFFFFF, back_surface);
        display_flip();
        clock_wait(25);
    }
    bob_destroy(&hero);
    bob_destroy(&tile);
    start_shutdown();
    return 0;
}
