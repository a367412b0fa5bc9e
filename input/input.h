/// @file
/// The input layer: one input object and at most one keyboard, mouse and
/// joystick device. A read copies the device's immediate state into its
/// global record, which callers read directly; there is no event queue.
///
/// Order: input_init must succeed before a device is opened; a device's read
/// follows its init; device releases come before input_shutdown. Results are
/// 1 on success and 0 on failure.
///
/// keyboard_state is indexed by the PLAT_KEY_* scan codes of
/// platform/input_devices.h (PLAT_KEY_ESCAPE 0x01, PLAT_KEY_SPACE 0x39, ...).
#pragma once

#include <cstddef>
#include <cstdint>

#include "../platform/input_devices.h"
#include "../platform/api.h"

GRUMBO_API_BEGIN

/// The mouse record: lX, lY, lZ movement since the previous read (lZ the
/// wheel); rgbButtons[i] has bit 0x80 set while button i is down.
using mouse_state_record = plat_mouse_state;
/// The joystick record: absolute axes (lX, lY within the ranges given to
/// joystick_init), hats and 32 buttons.
using joystick_state_record = plat_joystick_state;

static_assert(sizeof(mouse_state_record) == 16);
static_assert(offsetof(mouse_state_record, lX) == 0 && offsetof(mouse_state_record, lY) == 4);
static_assert(sizeof(joystick_state_record) == 80);
static_assert(offsetof(joystick_state_record, lX) == 0 &&
              offsetof(joystick_state_record, lY) == 4);

/// A key is down when bit 0x80 of its byte is set.
constexpr uint8_t INPUT_DOWN = 0x80;
/// Length of joystick_name, terminator included.
constexpr int JOYSTICK_NAME_SIZE = 80;

/// The input object; null until input_init succeeds.
extern plat_input* input_object;
/// The opened devices; null until their init created them.
///@{
extern plat_input_device* keyboard_device;
extern plat_input_device* mouse_device;
///@}
/// The joystick through its pollable interface.
extern plat_input_device* joystick_device;
/// Instance of the joystick the last enumeration chose; all zero while none was found.
extern plat_guid joystick_guid;
/// Product name of that joystick, NUL-terminated, at most 79 characters.
extern char joystick_name[JOYSTICK_NAME_SIZE];
/// 1 once joystick_init has succeeded.
extern int joystick_found;

/// The records filled by the reads.
///@{
extern uint8_t keyboard_state[256];
extern mouse_state_record mouse_state;
extern joystick_state_record joystick_state;
///@}

/// Creates input_object (a second call keeps the first object).
int input_init();
/// Releases input_object if there is one.
void input_shutdown();

/// Open and acquire the system keyboard or mouse. A device left over from an
/// earlier init is released first.
///@{
int keyboard_init();
int mouse_init();
///@}
/// Finds the first attached joystick, opens it with the given X and Y ranges
/// and acquires it; sets joystick_found.
int joystick_init(int32_t min_x, int32_t max_x, int32_t min_y, int32_t max_y);

/// Fill keyboard_state / mouse_state; without a device, zero the record and return 0.
/// A key or button that went down and up again since the previous read is
/// reported down by this read.
///@{
int keyboard_read();
int mouse_read();
///@}
/// Whether `key` (a PLAT_KEY_* code) went down since the read before the
/// latest keyboard_read: a press, not a held state. A key held down through
/// both reads is not pressed; a tap that came and went between them is.
/// Returns 1 for a press, else 0. Needs keyboard_init and then keyboard_read
/// first; 0 without a keyboard device, before its first read and after a
/// read that failed.
int keyboard_pressed(uint8_t key);
/// Polls and fills joystick_state; 0 without touching it while no joystick was found.
int joystick_read();

/// Unacquire and release the device if it was created; safe to call again.
///@{
void keyboard_release();
void mouse_release();
void joystick_release();
///@}

/// Enumeration callback of joystick_init: takes the reported device into the
/// plat_guid that `context` points to and its product name into
/// joystick_name, and stops the enumeration.
int32_t joystick_enum_callback(const plat_input_device_instance* instance, void* context);

GRUMBO_API_END
