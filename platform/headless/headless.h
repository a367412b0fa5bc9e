/// @file
/// Controls of the headless back end, for tests and tools. The game and the
/// library never include this file.
#pragma once

#include <cstdint>

#include "../api.h"

GRUMBO_API_BEGIN

/// Puts the back end in its start state: clock at `start_ticks`, no keys down,
/// no window, no classes, no messages. Video, audio and input keep their own resets.
void headless_reset(uint32_t start_ticks = 0);
/// The virtual clock. Every plat_ticks() read advances it by 1 ms first, and
/// plat_sleep(n) advances it by n ms (at least 1), so spin waits always end.
///@{
uint32_t headless_now();
void headless_set_ticks(uint32_t ticks);
///@}
/// Total milliseconds passed in plat_sleep since the last reset.
uint64_t headless_slept_ms();
/// Calls of plat_yield since the last reset (they leave the clock as it is).
uint64_t headless_yields();
/// Scripted immediate key state, by virtual key code. Escape, space, Return,
/// letters and digits also go down or up on the keyboard device, as a real key
/// does (headless_input_set_key moves the keyboard device only).
void headless_set_key(int32_t virtual_key, bool down);
/// Called with the clock's new value whenever the clock advances; lets a test
/// press and release keys at given times. Null removes it.
///@{
using headless_tick_hook = void (*)(uint32_t now, void* user);
void headless_set_tick_hook(headless_tick_hook hook, void* user);
///@}
/// The window system's close (button, Alt+F4): posts the close request and
/// makes plat_close_requested report it.
void headless_close_window();
/// Whether the program has hidden the mouse pointer.
bool headless_cursor_hidden();
/// The window gains (true) or loses (false) the input focus, as when another
/// window is chosen or the window is minimised; plat_window_active follows.
/// Losing it lets go of every scripted key and mouse button. Active after a reset.
void headless_set_window_active(bool active);

GRUMBO_API_END
