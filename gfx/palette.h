/// @file
/// The palette: single-entry and whole-palette access over palette_shadow and
/// the device palette, rotation of a range, a plain-text palette file, and the
/// screen transitions (palette fades and wipes of locked screen memory).
/// Results are 1 for success and 0 for failure.
#pragma once

#include <cstdint>

#include "../platform/video.h"
#include "../platform/api.h"

GRUMBO_API_BEGIN

/// Transition effect numbers for transition_run.
///@{
constexpr int32_t TRANSITION_FADE_BLACK = 0;
constexpr int32_t TRANSITION_FADE_WHITE = 1;
constexpr int32_t TRANSITION_WIPE_VERTICAL = 2;
constexpr int32_t TRANSITION_WIPE_HORIZONTAL = 3;
constexpr int32_t TRANSITION_DISSOLVE = 4;
constexpr int32_t TRANSITION_WIPE_ALL = 5;
constexpr int32_t TRANSITION_FADE_BLUE = 6;
constexpr int32_t TRANSITION_FADE_RED = 7;
constexpr int32_t TRANSITION_FADE_GREEN = 8;
///@}

/// Milliseconds each timed transition step takes on the frame clock.
constexpr uint32_t TRANSITION_STEP_MS = 12;

/// Sets device entry `index` (0–255) and copies it into palette_shadow; 0 for a bad index.
int32_t palette_set_entry(int32_t index, const plat_palette_entry* entry);
/// Copies palette_shadow entry `index` out (the device is not read); 0 for a bad index.
int32_t palette_get_entry(int32_t index, plat_palette_entry* entry);
/// Copies all 256 entries of palette_shadow out.
int32_t palette_get_all(plat_palette_entry* palette);
/// Copies 256 entries into palette_shadow, then sets all device entries from it.
int32_t palette_set_all(const plat_palette_entry* palette);
/// Moves entries first … first + count − 1 one index up on the device, the last
/// to `first`, then reloads palette_shadow from the device. A count of 0 or a
/// range past entry 255 does nothing and returns 0.
int32_t palette_rotate(int32_t first, int32_t count);
/// Reads a palette file into the caller's 256 entries (not the device or the
/// shadow). A short file leaves the entries it does not hold as they were.
/// 0 only when the file cannot be opened.
int32_t palette_load_file(const char* file_name, plat_palette_entry* palette);
/// Writes 256 entries as a palette file, replacing any old one; 0 when it
/// cannot be created.
int32_t palette_save_file(const char* file_name, const plat_palette_entry* palette);

/// Runs transition `effect` (0–8, others do nothing) to its end. Effects 2–5
/// draw into locked 8-bit screen memory of display_height rows of `pitch`
/// bytes; with null memory they do nothing. The palette effects ignore it.
/// Once the window system has asked to close (plat_close_requested) the
/// effect stops after its current step: a program that is ending does not
/// wait for it.
void transition_run(int32_t effect, uint8_t* memory, int32_t pitch);

GRUMBO_API_END
