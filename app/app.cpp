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

start_options app_start_options() {
    start_options options = start_defaults();
    options.title = WINDOW_TITLE;
    options.program_name = "grumbo";
    options.window_class = WINDOW_CLASS_NAME;
    options.window_proc = window_proc;
    // A frame's wait is long and its work short: the game wants the
    // processor back as soon as a wait ends.
    options.high_priority = 1;
    options.icon = app_window_icon;
    return options;
}

int app_main(plat_instance, const start_options* options, bool* started) {
    const start_options chosen = options ? *options : app_start_options();
    const bool opened = start_init(&chosen) == 1;
    if (started) *started = opened;
    if (!opened) return 0;

    if (game_init()) {
        // At most one message per pass, then one frame; the loop never waits
        // for messages, its pace is the frame pace of game_main.
        while (start_pump() && game_main()) {
        }
    }
    game_shutdown();
    start_shutdown();
    return start_exit_code();
}
