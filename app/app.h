// The top of the program: the window class, the one window and the message
// loop that drives game_init, game_main and game_shutdown.
#pragma once

#include <cstdint>

#include "platform/window.h"

// Answers the window's messages: create and paint are handled quietly, the
// close request (PLAT_WM_DESTROY) posts the quit message.
intptr_t window_proc(plat_window* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// The icon picture given to the window's class; null (the start value) keeps
// the system's default icon. The desktop program sets it before app_main.
extern const plat_icon* app_window_icon;
// The game's icon, drawn by tools/assetgen when the desktop program is built
// (linked into that program only, which is built with GRUMBO_WINDOW_ICON).
extern const plat_icon app_window_icon_image;

// Registers the class, creates the window, runs the game and its message
// loop; returns the program's exit code (0 after the quit message, 0 when the
// window cannot be made).
int app_main(plat_instance instance);
