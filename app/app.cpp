#include "app/app.h"

#include "game/game.h"

namespace {
constexpr const char* WINDOW_CLASS_NAME = "DIRIVUDIV";
constexpr const char* WINDOW_TITLE = "Lumo Game Console";
}  // namespace

const plat_icon* app_window_icon = nullptr;

intptr_t window_proc(plat_window* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    switch (message) {
    case PLAT_WM_CREATE:
        return 0;
    case PLAT_WM_PAINT:
        plat_validate_window(window);
        return 0;
    case PLAT_WM_DESTROY:
        plat_post_quit_message(0);
        return 0;
    default:
        return plat_default_window_proc(window, message, wparam, lparam);
    }
}

int app_main(plat_instance instance) {
    plat_window_class window_class{};
    window_class.style = PLAT_CS_DBLCLKS | PLAT_CS_OWNDC | PLAT_CS_HREDRAW | PLAT_CS_VREDRAW;
    window_class.proc = window_proc;
    window_class.instance = instance;
    window_class.icon = PLAT_IDI_APPLICATION;
    window_class.cursor = PLAT_IDC_ARROW;
    window_class.background_brush = PLAT_BLACK_BRUSH;
    window_class.class_name = WINDOW_CLASS_NAME;
    window_class.icon_image = app_window_icon;
    if (plat_register_class(&window_class) != PLAT_OK) return 0;

    plat_window* window = plat_create_window(0, WINDOW_CLASS_NAME, WINDOW_TITLE,
                                             PLAT_WS_POPUP | PLAT_WS_VISIBLE, 0, 0, 64, 48,
                                             instance);
    if (!window) return 0;
    main_window = window;
    app_instance = instance;

    plat_message message{};
    if (game_init()) {
        // At most one message per pass, then one frame; the loop never waits
        // for messages, its pace is the frame pace of game_main.
        for (;;) {
            if (plat_peek_message(&message)) {
                if (message.message == PLAT_WM_QUIT) break;
                plat_translate_message(&message);
                plat_dispatch_message(&message);
            }
            if (!game_main()) break;
        }
    }
    game_shutdown();
    return static_cast<int>(message.wparam);
}
