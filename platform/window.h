/// @file
/// The operating-system side of the program: start-up of the back end, one
/// top-level window with a window procedure, a message queue, an immediate key
/// state, a millisecond tick counter and sleep.
///
/// Every call that can fail returns PLAT_OK (0) on success and a non-zero
/// PLAT_ERR_* code otherwise, so callers test "== PLAT_OK" exactly as they
/// would test a device result.
#pragma once

#include <cstdint>

#include "api.h"

GRUMBO_API_BEGIN

constexpr int32_t PLAT_OK = 0;               ///< success
constexpr int32_t PLAT_ERR_GENERIC = 1;      ///< the call failed for a reason of the back end
constexpr int32_t PLAT_ERR_INVALID = 2;      ///< an argument the call cannot take
constexpr int32_t PLAT_ERR_NO_MEMORY = 3;    ///< an allocation failed
constexpr int32_t PLAT_ERR_BUSY = 4;         ///< the object is locked or in use
constexpr int32_t PLAT_ERR_NO_DEVICE = 5;    ///< the device does not exist or is not open
constexpr int32_t PLAT_ERR_UNSUPPORTED = 6;  ///< the back end cannot do this

/// Window messages the program uses (the classic numbering).
///@{
constexpr uint32_t PLAT_WM_CREATE = 0x0001;
constexpr uint32_t PLAT_WM_DESTROY = 0x0002;
constexpr uint32_t PLAT_WM_PAINT = 0x000F;
constexpr uint32_t PLAT_WM_QUIT = 0x0012;
///@}

/// Virtual key codes for plat_async_key_state.
///@{
constexpr int32_t PLAT_VK_SPACE = 0x20;
constexpr int32_t PLAT_VK_ESCAPE = 0x1B;
constexpr int32_t PLAT_VK_RETURN = 0x0D;
///@}
/// The primary mouse button: down while it is held over the window; its
/// state also has PLAT_KEY_STATE_PRESSED set when it went down since the
/// previous look, so a click shorter than the time between two looks is seen.
constexpr int32_t PLAT_VK_LBUTTON = 0x01;

/// Window class style bits and window style bits.
///@{
constexpr uint32_t PLAT_CS_VREDRAW = 0x0001;
constexpr uint32_t PLAT_CS_HREDRAW = 0x0002;
constexpr uint32_t PLAT_CS_DBLCLKS = 0x0008;
constexpr uint32_t PLAT_CS_OWNDC = 0x0020;
constexpr uint32_t PLAT_WS_POPUP = 0x80000000u;
constexpr uint32_t PLAT_WS_VISIBLE = 0x10000000u;
///@}

/// Stock resources a window class can name.
///@{
constexpr int32_t PLAT_IDI_APPLICATION = 32512;
constexpr int32_t PLAT_IDC_ARROW = 32512;
constexpr int32_t PLAT_BLACK_BRUSH = 4;
///@}

/// A picture for the window's icon: ARGB pixels (alpha in the top byte, 0 is
/// transparent), top row first.
struct plat_icon {
    int32_t width;           ///< pixels across
    int32_t height;          ///< rows
    const uint32_t* pixels;  ///< width × height of them
};

struct plat_window;                  ///< one top-level window
using plat_instance = void*;         ///< the program instance handed to the entry

/// A window procedure: handles one message sent to `window`, returns its result.
using plat_window_proc = intptr_t (*)(plat_window* window, uint32_t message,
                                      uintptr_t wparam, intptr_t lparam);

/// A window class: what plat_register_class records under class_name.
struct plat_window_class {
    uint32_t style;            ///< PLAT_CS_* bits
    plat_window_proc proc;     ///< the windows' procedure
    int32_t class_extra;       ///< extra bytes for the class (0)
    int32_t window_extra;      ///< extra bytes for each window (0)
    plat_instance instance;    ///< the program's instance
    int32_t icon;              ///< PLAT_IDI_APPLICATION or 0
    int32_t cursor;            ///< PLAT_IDC_ARROW or 0
    int32_t background_brush;  ///< PLAT_BLACK_BRUSH or 0
    const char* menu_name;     ///< null: no menu
    const char* class_name;    ///< the name windows are created by
    /// The icon's picture, shown in the title bar and task bar where the
    /// window system has them; null: the system's default icon.
    const plat_icon* icon_image;
};

/// One message of the queue.
struct plat_message {
    plat_window* window;  ///< the window it is for (null: the thread)
    uint32_t message;     ///< PLAT_WM_*
    uintptr_t wparam;     ///< first parameter (PLAT_WM_QUIT: the exit code)
    intptr_t lparam;      ///< second parameter
};

/// How the user asked the devices to start, taken before they open. The
/// entry sets it before plat_init; back ends read it when they open the
/// window and the sound output.
struct plat_settings {
    int32_t windowed = 0;       ///< 1: a 640 × 480 window instead of full screen
    int32_t mute = 0;           ///< 1: open no sound output (plat_audio_create: PLAT_ERR_NO_DEVICE)
    int32_t scale = 0;          ///< PLAT_SCALE_* of platform/video.h (0: fit)
    int32_t present = 0;        ///< PLAT_PRESENT_* of platform/video.h (0: auto)
    int32_t high_priority = 0;  ///< 1: plat_init asks the system to run the main thread promptly
};
/// Copies the settings; null goes back to the defaults (full screen, sound on).
void plat_configure(const plat_settings* settings);
/// The settings in force.
const plat_settings* plat_current_settings();

/// The name the platform's messages on stderr begin with ("NAME: no audio
/// device, ..."); copied. Null or empty: messages carry no name (the default).
void plat_set_program_name(const char* name);
/// The name set, "" until one is.
const char* plat_program_name();

/// Starts the back end (for SDL: the video subsystem). On failure returns a
/// PLAT_ERR_* code and plat_last_error() says why in words.
int32_t plat_init();
/// Stops the back end; destroys the window if one exists. Safe to call twice.
void plat_quit();
/// A human-readable reason for the last failure of plat_init or a window call.
const char* plat_last_error();
/// The instance handle of this program.
plat_instance plat_get_instance();
/// The full path of the running program as UTF-8, or "" when the system
/// cannot tell. The text stays valid until the next call.
const char* plat_program_path();
/// Shows a reason the program cannot start where the player sees it, when
/// the standard error leads nowhere (on Windows, a program started from the
/// desktop has no console): a message box there, nothing elsewhere. The
/// caller prints the same text on stderr as usual.
void plat_report_fatal(const char* text);

/// Registers a window class by name; PLAT_ERR_INVALID if the name is taken or missing.
int32_t plat_register_class(const plat_window_class* window_class);
/// Creates the one top-level window of a registered class; the window
/// procedure receives PLAT_WM_CREATE before this returns. Null on failure.
plat_window* plat_create_window(uint32_t ex_style, const char* class_name, const char* title,
                                uint32_t style, int32_t x, int32_t y, int32_t width,
                                int32_t height, plat_instance instance);
/// The title the window was created with (for tests and tools).
const char* plat_window_title(const plat_window* window);
/// The icon picture of the window's class, or null (for tests and tools).
const plat_icon* plat_window_icon(const plat_window* window);
/// Removes and returns the oldest message, after taking in pending OS events.
/// Returns 1 when a message was stored in *out, 0 when the queue is empty. Never waits.
int32_t plat_peek_message(plat_message* out);
/// Kept for the loop's shape; there is no key translation to do.
int32_t plat_translate_message(const plat_message* message);
/// Calls the window procedure of the message's window; returns its result.
intptr_t plat_dispatch_message(const plat_message* message);
/// What a window procedure returns for a message it does not handle.
intptr_t plat_default_window_proc(plat_window* window, uint32_t message, uintptr_t wparam,
                                  intptr_t lparam);
/// Appends a message to the queue; PLAT_OK or PLAT_ERR_INVALID for an unknown window.
int32_t plat_post_message(plat_window* window, uint32_t message, uintptr_t wparam,
                          intptr_t lparam);
/// Appends the quit message with the given exit code.
void plat_post_quit_message(int32_t exit_code);
/// Marks the window as painted (the program draws nothing through the window system).
void plat_validate_window(plat_window* window);
/// 1 once the window system has asked the program to close (the close
/// button, Alt+F4, an interrupt). The close request is posted to the queue
/// too; this lets loops that handle no messages, such as the title screen,
/// notice it.
int32_t plat_close_requested();
/// Shows (1) or hides (0) the mouse pointer over the window; returns the new show count.
int32_t plat_show_cursor(int32_t show);

/// 1 while the window has the input focus and is not minimised; 0 while
/// another window has the focus, while it is minimised and before it exists.
int32_t plat_window_active();

/// The bit of plat_async_key_state that is set while the key is down.
constexpr uint16_t PLAT_KEY_STATE_DOWN = 0x8000;
/// The bit set when the key went down since the previous look (PLAT_VK_LBUTTON only).
constexpr uint16_t PLAT_KEY_STATE_PRESSED = 0x0001;
/// Immediate key state: PLAT_KEY_STATE_DOWN when the key is down at the moment of
/// the call. Takes in pending OS events first, so a key pressed during a
/// nested loop or a sleep is seen at the next poll.
uint16_t plat_async_key_state(int32_t virtual_key);
/// 1 while the key is down at the moment of the call, else 0.
inline int32_t plat_key_down(int32_t virtual_key) {
    return (plat_async_key_state(virtual_key) & PLAT_KEY_STATE_DOWN) != 0 ? 1 : 0;
}

/// Milliseconds since the back end started, wrapping at 2^32.
uint32_t plat_ticks();
/// Gives up the processor for about ms milliseconds (0: just yield).
void plat_sleep(uint32_t ms);
/// Gives up the processor for a small fraction of a millisecond, without
/// pumping events: for the last stretch of a wait that watches plat_ticks,
/// which would otherwise spin. Reads no input and moves no clock.
void plat_yield();

/// The program's one window and its instance, stored by the program's entry
/// and handed by the display, sound and input layers to their devices; the
/// game posts its close request to main_window. Null until the entry sets them.
///@{
extern plat_window* main_window;
extern plat_instance app_instance;
///@}

GRUMBO_API_END
