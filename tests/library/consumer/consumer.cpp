// A user's program of the plainest kind, for the consumer tests: a window,
// the display, a palette entry and a filled square, one frame each 20 ms
// until Escape or the window's close.
#include <grumbo/grumbo.h>

namespace {

intptr_t window_proc(plat_window* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (message == PLAT_WM_DESTROY) {
        plat_post_quit_message(0);
        return 0;
    }
    return plat_default_window_proc(window, message, wparam, lparam);
}

}  // namespace

int main() {
    const plat_settings settings{1, 1};  // a window, no sound
    plat_configure(&settings);
    if (plat_init() != PLAT_OK) return 1;
    plat_window_class window_class{};
    window_class.proc = window_proc;
    window_class.instance = plat_get_instance();
    window_class.class_name = "consumer";
    if (plat_register_class(&window_class) != PLAT_OK) return 1;
    main_window = plat_create_window(0, "consumer", "consumer", PLAT_WS_POPUP | PLAT_WS_VISIBLE,
                                     0, 0, 640, 480, plat_get_instance());
    app_instance = plat_get_instance();
    if (!main_window || !display_init(640, 480, 8)) return 1;

    const plat_palette_entry orange{255, 128, 0, PC_NOCOLLAPSE};
    palette_set_entry(7, &orange);
    int status = 0;
    for (bool running = true; running;) {
        plat_message message{};
        while (plat_peek_message(&message)) {
            if (message.message == PLAT_WM_QUIT) running = false;
            plat_translate_message(&message);
            plat_dispatch_message(&message);
        }
        if (plat_key_down(PLAT_VK_ESCAPE)) running = false;
        clock_start();
        surface_fill(back_surface, 0);
        rect_fill(300, 220, 340, 260, 7, back_surface);
        if (!display_flip()) status = 1;
        clock_wait(20);
    }
    display_shutdown();
    plat_quit();
    return status;
}
