// Draws one test picture through the display layer, then changes the
// palette and draws straight onto the visible surface without a flip.
// Linked twice: with the headless back end it saves both pictures as PNGs;
// with the SDL back end (or the Win32 one, under Wine) it shows them in a
// window for a screenshot, moving from one to the next when the files named
// on the command line appear.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "gfx/display.h"
#include "gfx/primitives.h"
#include "platform/window.h"
#ifdef X11_PICTURE_HEADLESS
#include "platform/headless/headless_video.h"
#elif !defined(_WIN32)
#include "platform/sdl/sdl_internal.h"
#endif

namespace {

intptr_t window_proc(plat_window* w, uint32_t m, uintptr_t wp, intptr_t lp) {
    return plat_default_window_proc(w, m, wp, lp);
}

[[maybe_unused]] bool exists(const char* path) {
    struct stat st;
    return stat(path, &st) == 0;
}

// Pumps the window (and so the 60 Hz refresh) until `path` exists or ~20 s pass.
[[maybe_unused]] bool wait_for(const char* path) {
    for (int i = 0; i < 2000; ++i) {
        if (exists(path)) return true;
        plat_message message;
        while (plat_peek_message(&message)) plat_dispatch_message(&message);
        plat_sleep(10);
    }
    return false;
}

[[maybe_unused]] void touch(const char* path) {
    if (FILE* f = std::fopen(path, "w")) std::fclose(f);
}

void draw_first_picture() {
    plat_palette_entry colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {uint8_t(i * 37), uint8_t(255 - i), uint8_t(i * 11 + 40), PC_NOCOLLAPSE};
    colours[0] = {0, 0, 0, PC_NOCOLLAPSE};
    plat_palette_set_entries(display_palette, 0, 0, 256, colours);
    std::memcpy(palette_shadow, colours, sizeof colours);

    surface_fill(back_surface, 0);
    for (int i = 0; i < 12; ++i)
        rect_fill(i * 50 + 10, i * 30 + 5, i * 50 + 90, i * 30 + 70, uint32_t(i * 20 + 3), back_surface);
    // A keyed, stretched sprite straddling the right edge.
    plat_surface* sprite = surface_create_offscreen(24, 16, 0);
    uint8_t* p = nullptr;
    int32_t pitch = 0;
    if (sprite && (p = surface_lock(sprite, &pitch))) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) p[y * pitch + x] = ((x / 3 + y / 2) % 3) ? uint8_t(x * 9 + y) : 0;
        surface_unlock(sprite, p);
        plat_rect to{560, 380, 680, 460};
        plat_surface_blit(back_surface, &to, sprite, nullptr, PLAT_BLT_KEYSRC);
    }
    plat_surface_release(sprite);
    if (uint8_t* memory = back_lock()) {
        line_draw_clipped(-50, 20, 700, 470, 250, memory, back_pitch);
        line_draw_clipped(320, -10, 10, 479, 251, memory, back_pitch);
        row_fill(0, 639, 0, 252, memory, back_pitch);
        row_fill(0, 639, 479, 252, memory, back_pitch);
        column_fill(0, 479, 0, 253, memory, back_pitch);
        column_fill(0, 479, 639, 253, memory, back_pitch);
        back_unlock();
    }
    display_flip();
}

// Shown by the refresh alone: no flip follows.
void draw_second_picture() {
    plat_palette_entry bright[8];
    for (int i = 0; i < 8; ++i) bright[i] = {255, uint8_t(i * 30), 0, PC_NOCOLLAPSE};
    plat_palette_set_entries(display_palette, 0, 3, 8, bright);
    if (uint8_t* memory = primary_lock()) {
        for (int y = 200; y < 260; ++y) row_fill(100, 540, y, 254, memory, primary_pitch);
        primary_unlock();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s first second [done]\n", argv[0]);
        return 2;
    }
    if (plat_init() != PLAT_OK) {
        std::fprintf(stderr, "%s\n", plat_last_error());
        return 1;
    }
    plat_window_class wc{};
    wc.proc = window_proc;
    wc.class_name = "PICTURE";
    plat_register_class(&wc);
    main_window = plat_create_window(0, "PICTURE", "display picture", PLAT_WS_POPUP | PLAT_WS_VISIBLE,
                                     0, 0, 640, 480, plat_get_instance());
#if !defined(X11_PICTURE_HEADLESS) && !defined(_WIN32)
    // A bare X server has no window manager to make the window full-screen:
    // SDL would draw for the whole screen into a window the server keeps at
    // 640 × 480. Windowed, both agree on the size.
    if (main_window) SDL_SetWindowFullscreen(sdl_window(), 0);
#endif
    if (!main_window || !display_init(640, 480, 8)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    int status = 0;
    draw_first_picture();
#ifdef X11_PICTURE_HEADLESS
    if (!headless_save_png(argv[1])) status = 1;
    draw_second_picture();
    if (!headless_save_png(argv[2])) status = 1;
#else
    // A flip is shown at the next pump of events; the script answers each
    // "shown" file with the next file name.
    plat_sleep(0);
    touch("first.shown");
    if (!wait_for(argv[1])) status = 1;
    draw_second_picture();
    touch("second.shown");
    if (!wait_for(argv[2])) status = 1;
#endif
    display_shutdown();
    plat_quit();
    return status;
}
