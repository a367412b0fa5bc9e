// Shared by the window code of every back end: the window record and the
// hooks each back end implements.
#pragma once

#include <string>

#include "platform/window.h"

struct plat_window {
    std::string class_name;
    std::string title;
    plat_window_proc proc = nullptr;
    const plat_icon* icon = nullptr;  // the class's icon picture, or null
    uint32_t style = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// The one window created by plat_create_window, or null.
plat_window* common_main_window();
// Forgets every window class, the window and all queued messages.
void common_reset_windows();
// The window system asked to close: posts the close request (PLAT_WM_DESTROY)
// to the window and remembers it for plat_close_requested.
void common_post_system_close();
// Records why a call failed, for plat_last_error.
void common_set_error(const std::string& message);

// Implemented by each back end.
// Takes in pending OS events; may post messages to the queue.
void backend_pump_events();
// Gives the new window its OS counterpart; PLAT_OK or an error code.
int32_t backend_open_window(plat_window* window);
// Destroys the OS counterpart of the window.
void backend_close_window(plat_window* window);
// Shows or hides the pointer over the window.
void backend_show_cursor(bool visible);
