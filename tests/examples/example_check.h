// What every example's headless check shares. A check is one file,
// <name>_check.cpp, linked beside the example's own <name>.cpp against the
// headless library: it defines example_check_frame(), which is called after
// every flip of the screen with the frame's number (1 for the first flip) and
// the picture on screen. It scripts input through the headless controls,
// looks at what the example shows, and calls check_passed() once it has seen
// enough; the example is then asked to close (Escape and the window's close
// button). The program exits with status 0 only when the check passed: a
// failed look exits with 1 at once, a run that ends without a pass (or
// goes on past the frame limit) exits with 1 too.
//
// GRUMBO_EXAMPLE_SHOT=FILE.png saves the picture of the frame that passed,
// for the examples page and the README.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <grumbo/platform/headless/headless.h>
#include <grumbo/platform/headless/headless_audio.h>
#include <grumbo/platform/headless/headless_input.h>
#include <grumbo/platform/headless/headless_video.h>
#include <grumbo/platform/window.h>

// The picture on screen after a flip: palette indices and the palette.
struct check_picture {
    std::vector<uint8_t> indices;
    plat_palette_entry palette[256];
    int32_t width = 0, height = 0;
    uint8_t at(int32_t x, int32_t y) const {
        return indices[size_t(y) * size_t(width) + size_t(x)];
    }
    // Pixels of the rectangle [x0, x1) × [y0, y1) whose index is within low..high.
    int32_t count(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int low, int high) const {
        int32_t found = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) found += at(x, y) >= low && at(x, y) <= high;
        return found;
    }
    // Pixels that are not black on screen.
    int32_t lit() const {
        int32_t found = 0;
        for (uint8_t i : indices)
            found += palette[i].red + palette[i].green + palette[i].blue > 0;
        return found;
    }
};

// Written by each check.
void example_check_frame(int frame, const check_picture& picture);
// The frame by which the check must have passed.
extern const int example_check_frame_limit;

namespace example_check_detail {
inline bool passed = false;
inline bool closing = false;
inline int frames = 0;
inline int passed_at = 0;

inline void ask_to_close() {
    closing = true;
    headless_input_set_key(PLAT_KEY_ESCAPE, true);
    headless_set_key(PLAT_VK_ESCAPE, true);
    headless_close_window();
}

inline void on_flip(plat_surface*, void*) {
    ++frames;
    if (closing) return;
    if (frames > example_check_frame_limit) {
        std::fprintf(stderr, "check: FAIL not passed by frame %d\n", example_check_frame_limit);
        std::_Exit(1);
    }
    check_picture picture;
    if (!headless_read_indices(&picture.indices, picture.palette, &picture.width,
                               &picture.height)) {
        std::fprintf(stderr, "check: FAIL no picture at frame %d\n", frames);
        std::_Exit(1);
    }
    example_check_frame(frames, picture);
    if (passed) {
        passed_at = frames;
        if (const char* shot = std::getenv("GRUMBO_EXAMPLE_SHOT")) headless_save_png(shot);
        ask_to_close();
    }
}

inline void at_exit() {
    if (passed) {
        std::printf("check: passed at frame %d\n", passed_at);
        return;
    }
    std::fprintf(stderr, "check: FAIL the example ended at frame %d before the check passed\n",
                 frames);
    std::_Exit(1);
}

// Installed before main: only the hook (a plain pointer) and the exit handler.
struct installer {
    installer() {
        headless_set_flip_hook(on_flip, nullptr);
        std::atexit(at_exit);
    }
};
inline installer install;
}  // namespace example_check_detail

// Ends the check with a pass: the example is asked to close.
inline void check_passed() { example_check_detail::passed = true; }

// Fails the check at once when `ok` is false.
inline void check(bool ok, int frame, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "check: FAIL at frame %d: %s\n", frame, what);
    std::_Exit(1);
}
