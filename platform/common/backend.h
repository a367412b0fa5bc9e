// What a back end owes: the one list of functions that every back end
// (platform/sdl, platform/headless, platform/web) defines, and the only calls
// the shared code in platform/common makes into a back end. The shared code
// builds every plat_* call of the interface headers on these. A new back end
// implements exactly this list, named backend_<part>_<duty>, and feeds events
// into the shared intake (common_input_*, common_post_system_close).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/audio_internal.h"
#include "platform/common/input_internal.h"
#include "platform/common/surface_internal.h"
#include "platform/common/window_internal.h"

// --- core: start-up, the clock ---------------------------------------------------------
// Starts the back end (for plat_init); PLAT_OK, or an error code after common_set_error says why.
int32_t backend_core_init();
// Stops it, after the window is gone (for plat_quit); harmless when it never started.
void backend_core_quit();
// The instance handle of this program (for plat_get_instance).
plat_instance backend_core_instance();
// The full path of the running program as UTF-8, or "" when the system cannot tell (for plat_program_path).
std::string backend_core_program_path();
// Shows why the program cannot start where a player without a console sees it, or nothing (for plat_report_fatal).
void backend_core_report_fatal(const char* text);
// Milliseconds since the back end started, wrapping at 2^32 (for plat_ticks).
uint32_t backend_core_ticks();
// Gives up the processor for about ms milliseconds, 0 just yields, pumping events meanwhile (for plat_sleep).
void backend_core_sleep(uint32_t ms);
// Gives up the processor for a fraction of a millisecond, without pumping events (for plat_yield).
void backend_core_yield();

// --- window ---------------------------------------------------------------------------
// Gives the new window its system counterpart (kept in window->backend if any); PLAT_OK or an error code.
int32_t backend_window_open(plat_window* window);
// Destroys the system counterpart of the window.
void backend_window_close(plat_window* window);
// Takes in pending system events (may post messages) and keeps the picture fresh.
void backend_window_pump();
// Shows or hides the pointer over the window.
void backend_window_show_cursor(bool visible);
// True while the window has the input focus and is not minimised (for plat_window_active).
bool backend_window_active();

// --- video ----------------------------------------------------------------------------
// The primary's picture changed by a flip: present it now, or at the next pump of events.
void backend_video_flipped(plat_surface* primary);
// The primary is being released: drop whatever presenting holds for it.
void backend_video_primary_released(plat_surface* primary);
// Shows the primary through the current palette: at once with `force`, else only when due.
void backend_video_refresh(bool force);

// --- input ----------------------------------------------------------------------------
// Immediate key state by virtual key, after pumping events (for plat_async_key_state).
uint16_t backend_input_key_state(int32_t virtual_key);
// Called when the first input object or device comes to life; PLAT_OK or an error code.
int32_t backend_input_open();
// Called after the last input object or device goes.
void backend_input_close();
// Takes in pending events before a device read.
void backend_input_pump();
// Called whenever a mouse device is acquired or unacquired (capture or free the pointer).
void backend_input_mouse_acquire_changed();
// The attached joysticks in the order the system reports them.
std::vector<joystick_listing> backend_input_joysticks();
// Opens the joystick with this instance; PLAT_ERR_NO_DEVICE if it is not attached.
int32_t backend_input_joystick_open(const plat_guid& guid_instance, int32_t* id);
// Closes a joystick opened by backend_input_joystick_open.
void backend_input_joystick_close(int32_t id);
// PLAT_OK after bringing it up to date, PLAT_INPUT_NOEFFECT if it needs no poll, PLAT_ERR_INPUT_LOST once gone.
int32_t backend_input_joystick_poll(int32_t id);
// Reads its raw state; PLAT_OK or PLAT_ERR_INPUT_LOST.
int32_t backend_input_joystick_read(int32_t id, joystick_raw_state* out);

// --- audio ----------------------------------------------------------------------------
// Opens the output and sets audio->output_rate; it may pull mixer_mix at once. PLAT_OK or PLAT_ERR_NO_DEVICE.
int32_t backend_audio_open(plat_audio* audio);
// Stops the pulling and closes the output; no mixer_mix runs after it returns.
void backend_audio_close(plat_audio* audio);
// Whether a new buffer of this many bytes is taken (a test back end may refuse).
bool backend_audio_accepts_buffer(plat_audio* audio, uint32_t bytes);
