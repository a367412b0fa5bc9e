// Keyboard, mouse and joystick devices over SDL.
#include "platform/sdl/sdl_internal.h"

void sdl_input_handle_event(const SDL_Event&) {}
