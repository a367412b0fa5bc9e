// The top of the program: the window procedure and the message loop that
// drives game_init, game_main and game_shutdown, on a program opened by the
// library's start-up (start/start.h).
#pragma once

#include <cstdint>

#include "platform/window.h"
#include "start/start.h"

// Answers the window's messages: create and paint are handled quietly, the
// close request (PLAT_WM_DESTROY) posts the quit message.
intptr_t window_proc(plat_window* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// The icon picture given to the window's class; null (the start value) keeps
// the system's default icon. The desktop program sets it before app_main.
extern const plat_icon* app_window_icon;
// The game's icon, drawn by tools/assetgen when the desktop program is built
// (linked into that program only, which is built with GRUMBO_WINDOW_ICON).
extern const plat_icon app_window_icon_image;

// The game's start-up settings: its window class and title, its name in
// messages, a request for prompt scheduling, and window_proc.
start_options app_start_options();

// Starts the program with `options` (null: app_start_options()), runs the game
// and its message loop, shuts everything down; returns the program's exit
// code (0 after the quit message, 0 when the program cannot start). When
// `started` is given it tells whether the start-up succeeded.
int app_main(plat_instance instance, const start_options* options = nullptr,
             bool* started = nullptr);
