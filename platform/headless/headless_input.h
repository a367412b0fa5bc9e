/// @file
/// Scripted input of the headless back end, for tests and tools: keys by
/// PLAT_KEY_* code, mouse motion, buttons and wheel, and attached joysticks
/// with names, axes, hats and buttons. The game and the library never
/// include this file.
#pragma once

#include <cstdint>

#include "../input_devices.h"
#include "../api.h"

GRUMBO_API_BEGIN

/// No keys or buttons down, no joysticks attached, no scripted failures, and
/// nothing pending for open devices (they stay valid and acquired; a joystick
/// device now reads as lost).
void headless_input_reset();

/// A key (PLAT_KEY_* code) goes down or up.
void headless_input_set_key(uint8_t code, bool down);
/// The mouse moves by (dx, dy) and the wheel by dz; acquired mouse devices
/// report the sum at their next read.
void headless_input_move_mouse(int32_t dx, int32_t dy, int32_t dz = 0);
/// Mouse button 0..3 goes down or up. A press released before the next read
/// is still reported by that read.
void headless_input_set_mouse_button(int button, bool down);

/// Attaches a joystick at the end of the enumeration order and returns its
/// index (0 for the first). `needs_poll`: its state changes only when polled;
/// otherwise a poll reports that it had nothing to do.
int headless_input_add_joystick(const char* product_name, bool needs_poll = false);
/// Detaches it: its device then reads as lost and it is no longer enumerated.
void headless_input_remove_joystick(int index);
/// Raw axis values in -32768..32767 (axis 0 X, 1 Y, 2 Z, 3 Rx, 4 Ry, 5 Rz, 6-7 sliders).
void headless_input_set_joystick_axis(int index, int axis, int32_t value);
/// Hat 0..3 in hundredths of a degree clockwise from north, -1 centred.
///@{
void headless_input_set_joystick_hat(int index, int hat, int32_t value);
void headless_input_set_joystick_button(int index, int button, bool down);
///@}
/// Times a joystick was polled.
int headless_input_poll_count(int index);

/// Platform input calls that can be made to fail.
enum class headless_input_call {
    create, create_device, query_pollable, set_cooperative_level, set_data_format,
    set_property, acquire, poll, get_state
};
/// Every later such call returns `code`; PLAT_OK makes it work again.
void headless_input_fail(headless_input_call call, int32_t code);

/// Input objects and devices alive, and devices acquired (for leak checks).
///@{
int32_t headless_input_live_objects();
int32_t headless_input_acquired_devices();
///@}
/// 1 while the pointer is captured for relative motion (a mouse is acquired).
bool headless_input_mouse_captured();

GRUMBO_API_END
