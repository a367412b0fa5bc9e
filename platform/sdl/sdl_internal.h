// Shared between the files of the SDL back end only. The core (sdl_core.cpp)
// reaches the other halves through the list in platform/common/backend.h and
// through sdl_input_handle_event; they reach the window through the shared
// window record, never back into the core.
#pragma once

#include <SDL.h>

#include "platform/common/window_internal.h"

// The SDL window behind the program's one window; null before it exists.
inline SDL_Window* sdl_window() {
    plat_window* window = common_main_window();
    return window ? static_cast<SDL_Window*>(window->backend) : nullptr;
}

// Implemented by sdl_input.cpp: sees every event the pump takes in
// (mouse wheel, focus changes, device arrival) before it is dropped.
void sdl_input_handle_event(const SDL_Event& event);
