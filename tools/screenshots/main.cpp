// Draws a page of the built-in font in several colours, and frames of the
// two game wipes part-way through, on the headless display, as PNGs.
#include <cstdio>
#include <string>

#include "game/screens.h"
#include "gfx/clock.h"
#include "gfx/display.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_video.h"
#include "platform/window.h"

namespace {

std::string out_dir;  // where the PNGs go

// Hands every message to the default handler. The window class needs a procedure, and this tool
// reacts to nothing.
intptr_t quiet_proc(plat_window* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return plat_default_window_proc(window, message, wparam, lparam);
}

// Saves the current screen as out_dir/name and prints the path. On failure it reports to standard
// error and returns false, and the callers carry on.
bool save(const char* name) {
    std::string path = out_dir + "/" + name;
    if (!headless_save_png(path.c_str())) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// A palette of a few plain colours over the default ramps.
void install_page_palette() {
    // Starts from the current palette and overwrites only the first nine entries, so the remaining
    // ramps stay as they were.
    plat_palette_entry palette[256];
    palette_get_all(palette);
    const plat_palette_entry plain[] = {
        {0, 0, 0, PC_NOCOLLAPSE},       {255, 255, 255, PC_NOCOLLAPSE}, {0, 255, 0, PC_NOCOLLAPSE},
        {255, 0, 0, PC_NOCOLLAPSE},     {0, 220, 220, PC_NOCOLLAPSE},   {255, 230, 0, PC_NOCOLLAPSE},
        {255, 140, 0, PC_NOCOLLAPSE},   {180, 120, 255, PC_NOCOLLAPSE}, {24, 24, 40, PC_NOCOLLAPSE},
    };
    for (int i = 0; i < int(sizeof plain / sizeof plain[0]); ++i) palette[i] = plain[i];
    palette_set_all(palette);
}

bool font_page() {
    install_page_palette();
    // Index 8 is the last of the plain colours installed above, used as the background.
    surface_fill(primary_surface, 8);
    const uint32_t colours[] = {0xFFFFFF, 0x00FF00, 0x0000FF, 0xDCDC00, 0x00E6FF, 0xFF78B4};
    std::string all;
    // All 95 printable ASCII characters, 32 to 126.
    for (int c = 32; c <= 126; ++c) all += char(c);
    int32_t y = 12;
    for (int line = 0; line < 6; ++line, y += 14) {
        std::string part = all.substr(size_t(line % 2) * 48, 48);
        text_draw_rgb(part.c_str(), 12, y, colours[line], primary_surface);
    }
    y += 8;
    text_draw_rgb("The quick brown fox jumps over the lazy dog: 0123456789!", 12, y, 0xFFFFFF,
                  primary_surface);
    text_draw_rgb("MISSLES USED: 42", 10, y + 26, 0x00FF00, primary_surface);
    text_draw_rgb("GRUMBOS PAST: 3", 400, y + 26, 0x00FF00, primary_surface);
    text_draw_rgb("YOUR HIT/MISS RATIO WAS: 0.87", 190, y + 52, 0x0000FF, primary_surface);
    // The story as the title screen shows it, brightening line by line.
    for (int32_t i = 0; i < STORY_LINE_COUNT; ++i)
        text_draw_rgb(story_lines[i], 35, y + 90 + i * 16, STORY_CYAN * uint32_t(75 + i * 20),
                      primary_surface);
    return save("font_page.png");
}

// A busy picture to wipe: diagonal bands of the ramps and a line of text.
void wipe_picture() {
    // Installs the shadow palette in full, undoing the colours the font page set.
    palette_set_all(palette_shadow);
    uint8_t* memory = primary_lock();
    if (!memory) return;
    for (int32_t y = 0; y < display_height; ++y)
        for (int32_t x = 0; x < display_width; ++x) {
            int32_t band = ((x + y) / 40) % 3;
            // Each band adds 0, 64 or 128 to a base of 20 plus 0 to 43, giving values in 20–63,
            // 84–127 or 148–191. For example, pixel (0,0) gets 20.
            memory[y * primary_pitch + x] = uint8_t(band * 64 + 20 + ((x * 2 + y) / 16) % 44);
        }
    primary_unlock();
    text_draw_rgb("LEVEL 3", 300, 230, 0xFFFFFF, primary_surface);
}

// Saves the screen as chosen steps of a transition begin.
struct frame_grab {
    // The value of clock_start_tick at the last counted change. Starting from the current value
    // makes the first change after the transition begins count as step 1.
    uint32_t last_start;
    int32_t steps = 0;
    int32_t want[2];
    const char* names[2];
    bool ok = true;
    static void on_tick(uint32_t, void* user) {
        auto* grab = static_cast<frame_grab*>(user);
        // Ticks where clock_start_tick has not changed since the last counted one are ignored.
        if (clock_start_tick == grab->last_start) return;
        grab->last_start = clock_start_tick;
        ++grab->steps;
        for (int i = 0; i < 2; ++i)
            if (grab->steps == grab->want[i] + 1) grab->ok &= save(grab->names[i]);
    }
};

bool wipe_frames(int32_t effect, int32_t first, int32_t second, const char* first_name,
                 const char* second_name) {
    wipe_picture();
    frame_grab grab{clock_start_tick, 0, {first, second}, {first_name, second_name}};
    // The surface stays locked for the whole transition, which draws straight into primary_pixels.
    // If the lock fails, nothing is drawn or saved.
    if (!primary_lock()) return false;
    headless_set_tick_hook(frame_grab::on_tick, &grab);
    transition_run(effect, primary_pixels, primary_pitch);
    // The hook points at grab on this stack frame, so it is removed before returning.
    headless_set_tick_hook(nullptr, nullptr);
    primary_unlock();
    return grab.ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Status 2 means wrong usage. Status 1 means no display or a picture that could not be saved.
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshots <output folder>\n");
        return 2;
    }
    out_dir = argv[1];
    headless_reset();
    plat_window_class window_class{};
    window_class.proc = quiet_proc;
    window_class.class_name = "SCREENSHOTS";
    plat_register_class(&window_class);
    // The display needs a window, so one 640×480 popup is created and stored in main_window before
    // display_init runs.
    main_window = plat_create_window(0, "SCREENSHOTS", "screenshots", PLAT_WS_POPUP, 0, 0, 640, 480,
                                     plat_get_instance());
    if (!main_window || !display_init(640, 480, 8)) {
        std::fprintf(stderr, "screenshots: no display\n");
        return 1;
    }
    // Keeps the palette as it was at start and puts it back after the font page changed its first
    // nine entries.
    plat_palette_entry start[256];
    palette_get_all(start);
    bool ok = font_page();
    palette_set_all(start);
    // Half-way is 80 of the 160 steps of both wipes.
    ok &= wipe_frames(TRANSITION_WIPE_VERTICAL, 40, 80, "wipe_vertical_quarter.png",
                      "wipe_vertical_half.png");
    // Using &= lets every picture be attempted even after a failure. The status reports whether
    // any of them failed.
    ok &= wipe_frames(TRANSITION_WIPE_ALL, 40, 80, "wipe_edges_quarter.png", "wipe_edges_half.png");
    display_shutdown();
    plat_quit();
    return ok ? 0 : 1;
}
