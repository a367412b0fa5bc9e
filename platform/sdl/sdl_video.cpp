// Presenting the 8-bit primary surface in the SDL window.
#include "platform/sdl/sdl_internal.h"

void sdl_video_refresh(bool) {}
