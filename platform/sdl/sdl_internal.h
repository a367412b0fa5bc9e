// Shared between the files of the SDL back end only.
#pragma once

#include <SDL.h>

// The SDL window behind the program's one window; null before it exists.
SDL_Window* sdl_window();

// Implemented by sdl_video.cpp: shows the primary surface through the current
// palette. Without `force` it does so only when a refresh is due (about 60 Hz),
// so the pump can call it as often as it likes.
void sdl_video_refresh(bool force);

// Implemented by sdl_input.cpp: sees every event the pump takes in
// (mouse wheel, focus changes, device arrival) before it is dropped.
void sdl_input_handle_event(const SDL_Event& event);
