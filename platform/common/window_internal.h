// Shared by the window code of every back end: the window record and the
// shared calls back ends make (their own duties are listed in backend.h).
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
    void* backend = nullptr;  // the back end's counterpart (an SDL window), null if it keeps none
};

// The one window created by plat_create_window, or null.
plat_window* common_main_window();
// Forgets every window class, the window and all queued messages.
void common_reset_windows();
// The window system asked to close: posts the close request (PLAT_WM_DESTROY)
// to the window and remembers it for plat_close_requested.
void common_post_system_close();
// The running program's path as Linux tells it (/proc/self/exe), or "".
std::string common_linux_program_path();
// Records why a call failed, for plat_last_error.
void common_set_error(const std::string& message);
