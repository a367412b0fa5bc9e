// Opens the program's window on the SDL back end, opens the mouse and the
// keyboard through the input layer and reads them every 5 ms until it has
// seen what the driving script sends: motion, a click of the primary button
// and a press of G. Prints what it read; exit status 0 once all three came.
#include <cstdio>
#include <cstdlib>

#include "input/input.h"
#include "platform/window.h"

namespace {

intptr_t probe_proc(plat_window* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return plat_default_window_proc(window, message, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
    // The horizontal movement to wait for; the script sends more than the screen is wide.
    long want_dx = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
    if (plat_init() != PLAT_OK) {
        std::printf("FAIL: %s\n", plat_last_error());
        return 1;
    }
    plat_window_class window_class{};
    window_class.proc = probe_proc;
    window_class.class_name = "INPUTPROBE";
    plat_register_class(&window_class);
    main_window = plat_create_window(0, "INPUTPROBE", "Input Probe", PLAT_WS_POPUP | PLAT_WS_VISIBLE,
                                     0, 0, 640, 480, plat_get_instance());
    app_instance = plat_get_instance();
    if (!main_window || input_init() != 1 || mouse_init() != 1 || keyboard_init() != 1) {
        std::printf("FAIL: could not open the window or the devices\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    long dx = 0, dy = 0;
    bool clicked = false, key_seen = false;
    uint32_t start = plat_ticks();
    while (plat_ticks() - start < 15000) {
        plat_message message;
        while (plat_peek_message(&message)) plat_dispatch_message(&message);
        if (mouse_read()) {
            dx += mouse_state.lX;
            dy += mouse_state.lY;
            if (mouse_state.rgbButtons[0] & INPUT_DOWN) clicked = true;
        }
        if (keyboard_read() && (keyboard_state[PLAT_KEY_G] & INPUT_DOWN)) key_seen = true;
        if (dx >= want_dx && dy > 0 && clicked && key_seen) break;
        plat_sleep(5);
    }
    std::printf("motion %ld %ld button0 %d key_g %d\n", dx, dy, clicked ? 1 : 0, key_seen ? 1 : 0);
    keyboard_release();
    mouse_release();
    input_shutdown();
    plat_quit();
    return dx >= want_dx && dy > 0 && clicked && key_seen ? 0 : 1;
}
