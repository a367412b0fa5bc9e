// Palette cycling: a tunnel drawn once, and only its colours turn.
// The tunnel is drawn into a plain-memory image; every frame only the
// palette turns (four ranges of 32 colours rotated), and the tunnel seems to
// rush towards the viewer.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <grumbo/gfx/clock.h>
#include <grumbo/gfx/display.h>
#include <grumbo/gfx/palette.h>
#include <grumbo/gfx/text.h>
#include <grumbo/input/input.h>
#include <grumbo/sprite/image.h>
#include <grumbo/start/start.h>

namespace {

constexpr int CYCLE = 32;       // colours in one turn of the cycle
constexpr int LEVELS = 4;       // the same colours at four brightnesses, far to near
constexpr uint8_t FIRST = 32;   // level l holds entries FIRST + l × CYCLE ...

// A colour of the rainbow for position 0..1 of the cycle, at `bright` 0..1.
plat_palette_entry rainbow(double position, double bright) {
    auto channel = [&](double offset) {
        const double wave = 0.5 + 0.5 * std::cos(6.2831853 * (position - offset));
        return uint8_t(std::lround(255 * bright * (0.15 + 0.85 * wave)));
    };
    return {channel(0.0), channel(1.0 / 3), channel(2.0 / 3), PC_NOCOLLAPSE};
}

// The tunnel's pixel at (x, y): rings of depth, twisted a little, in a
// checkerboard of twelve sectors; brighter near the viewer.
uint8_t tunnel_pixel(int x, int y) {
    const double dx = x - 319.5, dy = y - 239.5;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance < 30) return 0;  // the far end: black
    const double depth = 2400 / distance;
    const double sector = (std::atan2(dy, dx) / 6.2831853 + 0.5) * 12 + depth / 8;
    const int colour = (int(depth) + (int(sector) % 2) * CYCLE / 2) % CYCLE;
    const int level = distance < 60 ? 0 : distance < 110 ? 1 : distance < 190 ? 2 : 3;
    return uint8_t(FIRST + level * CYCLE + colour);
}

}  // namespace

int main() {
    start_options options = start_defaults();
    options.title = "grumbo example: palette";
    options.windowed = 1;
    if (!start_init(&options)) {
        std::fprintf(stderr, "palette: cannot start: %s\n", plat_last_error());
        return 1;
    }
    plat_palette_entry palette[256] = {};
    for (int level = 0; level < LEVELS; ++level)
        for (int i = 0; i < CYCLE; ++i)
            palette[FIRST + level * CYCLE + i] = rainbow(double(i) / CYCLE, 0.3 + 0.7 * level / 3);
    palette[255] = {255, 255, 255, PC_NOCOLLAPSE};
    palette_set_all(palette);

    // The whole picture, made once.
    image tunnel{};
    if (!image_create(&tunnel, 0, 0, 640, 480)) {
        start_shutdown();
        return 1;
    }
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) tunnel.pixels[y * 640 + x] = tunnel_pixel(x, y);
    tunnel.attributes |= IMAGE_LOADED;

    bool running = true;
    while (running && start_pump()) {
        clock_start();
        keyboard_read();
        running = !(keyboard_state[PLAT_KEY_ESCAPE] & INPUT_DOWN);
        // Only the colours move: each range turns by one entry a frame.
        for (int level = 0; level < LEVELS; ++level) palette_rotate(FIRST + level * CYCLE, CYCLE);
        if (uint8_t* memory = back_lock()) {
            image_draw(&tunnel, memory, back_pitch, 0);
            back_unlock();
        }
        text_draw_rgb("PALETTE CYCLING: DRAWN ONCE, ONLY THE COLOURS TURN", 8, 8, 0xFFFFFF,
                      back_surface);
        display_flip();
        clock_wait(30);
    }
    image_destroy(&tunnel);
    start_shutdown();
    return 0;
}
