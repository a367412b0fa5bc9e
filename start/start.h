/// @file
/// A short start: one call opens everything a 640 × 480 × 8 program needs
/// (the window, the display with a full-screen clipper, sound, the keyboard
/// and the mouse), one call per frame pumps the window's messages, one call
/// closes it all in order. What it opens is left in the library's usual
/// globals (main_window, back_surface, display_clipper, sound_device,
/// keyboard_device, mouse_device, ...), so every other operation of the
/// library works on it as usual.
///
///     start_options options = start_defaults();
///     options.title = "My game";
///     if (!start_init(&options)) return 1;
///     while (start_pump()) {
///         keyboard_read();
///         if (keyboard_state[PLAT_KEY_ESCAPE] & INPUT_DOWN) break;
///         surface_fill(back_surface, 0);
///         ... draw into back_surface ...
///         display_flip();
///     }
///     start_shutdown();
///
/// Results are 1 for success and 0 for failure.
#pragma once

#include <cstdint>

#include "../input/input.h"
#include "../platform/api.h"
#include "../platform/video.h"
#include "../platform/window.h"

GRUMBO_API_BEGIN

/// The screen every program gets: 640 × 480 pixels, 8 bits (256 colours).
///@{
constexpr int32_t START_SCREEN_WIDTH = 640;
constexpr int32_t START_SCREEN_HEIGHT = 480;
constexpr int32_t START_SCREEN_BITS = 8;
///@}

/// How the program wants to start. Get the defaults from start_defaults()
/// and change what you need; every field has a sensible default.
struct start_options {
    /// The window's title. Default "grumbo program".
    const char* title;
    /// The name the library's messages on stderr begin with ("NAME: no
    /// audio device, playing without sound"). Null: the title.
    const char* program_name;
    /// 1: a 640 × 480 window; 0 (default): full screen on the desktop.
    int32_t windowed;
    /// 1: open no sound output; the sound operations then fail quietly.
    int32_t mute;
    /// How the picture fills a larger screen: PLAT_SCALE_FIT (default) or PLAT_SCALE_INTEGER.
    int32_t scale;
    /// How it reaches the screen: PLAT_PRESENT_AUTO (default), _GPU or _CPU.
    int32_t present;
    /// 1: ask the system to give the main thread the processor back
    /// promptly after each wait (a higher priority where allowed, short
    /// scheduling slices). 0 (default): leave the scheduling alone.
    int32_t high_priority;
    /// The window class to register. Null (default): "GRUMBO_START".
    const char* window_class;
    /// The window procedure. Null (default): the library's own, which posts
    /// the quit message when the window is asked to close (PLAT_WM_DESTROY).
    plat_window_proc window_proc;
    /// The window's icon in the title bar and task bar, where the window
    /// system shows one. Null (default): the system's own icon.
    const plat_icon* icon;
};

/// The default options: full screen, sound on, fit, auto, no priority request.
start_options start_defaults();

/// Starts the platform with `options` (null: the defaults), registers the
/// window class, creates the window (setting main_window and app_instance),
/// opens the display at 640 × 480 × 8 with a full-screen clipper in
/// display_clipper, opens sound, the input object, the keyboard and the
/// mouse. A sound device that cannot be opened is not a failure: the
/// program runs silent.
/// Returns 1 when everything else is open. Returns 0, with nothing left
/// open, when the platform, the window, the display or the input cannot be
/// opened (plat_last_error() then says why, for the platform and the window)
/// and when the program is already started: a second call changes nothing.
int32_t start_init(const start_options* options);

/// Handles at most one waiting window message (so call it once per frame).
/// Returns 1 while the program goes on; 0 once the quit message arrived
/// (after a close request: the window's close button, Alt+F4, or a
/// PLAT_WM_DESTROY the program posted to main_window) and before start_init
/// or after start_shutdown.
int32_t start_pump();

/// The exit code the quit message carried; 0 until one arrived.
int32_t start_exit_code();

/// 1 between a successful start_init and start_shutdown.
int32_t start_running();

/// Releases the keyboard, the mouse and the input object, shuts sound and
/// the display, destroys the window and stops the platform, in that order;
/// main_window and app_instance are null again. Sprites and sounds the
/// program made should be destroyed before. Returns 1, or 0 when the program
/// was not started (nothing is done).
int32_t start_shutdown();

GRUMBO_API_END
