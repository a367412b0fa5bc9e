// Shared by the input code of every back end: the device records, the event
// intake that back ends feed (their own duties are listed in backend.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input_devices.h"

// Axes of a joystick as the back end reports them, before ranges apply.
constexpr int JOYSTICK_AXIS_COUNT = 8;  // X, Y, Z, Rx, Ry, Rz, slider 0, slider 1
constexpr int JOYSTICK_HAT_COUNT = 4;
constexpr int JOYSTICK_BUTTON_COUNT = 32;
constexpr int MOUSE_BUTTON_COUNT = 4;

struct plat_input {
    int32_t refs = 1;
};

struct plat_input_device {
    int32_t refs = 1;                       // references held (the pollable interface adds one)
    uint32_t dev_type = 0;                  // PLAT_DEVTYPE_*
    plat_guid guid{};                       // what it was created from
    int32_t joystick_id = -1;               // the back end's handle of an opened joystick
    bool cooperative = false;               // a cooperative level was set
    bool has_format = false;                // a data format was set
    bool acquired = false;                  // input flows into it
    int32_t range_min[JOYSTICK_AXIS_COUNT]; // axis ranges; 0 to 65535 unless set
    int32_t range_max[JOYSTICK_AXIS_COUNT];
    // Intake since the previous read, so nothing that happened between two
    // reads is lost or counted twice.
    int64_t motion[3] = {};                        // mouse x, y, wheel
    uint8_t pressed[256] = {};                     // keys or buttons that went down
    uint8_t read_presses[256] = {};                // what the latest read took from `pressed`
};

// Raw state of one joystick: axes in -32768..32767, hats -1 (centred) or in
// hundredths of a degree, buttons 0 or 1.
struct joystick_raw_state {
    int32_t axes[JOYSTICK_AXIS_COUNT];
    int32_t hats[JOYSTICK_HAT_COUNT];
    uint8_t buttons[JOYSTICK_BUTTON_COUNT];
};

// One attached joystick as a back end lists it.
struct joystick_listing {
    plat_guid guid_instance;
    plat_guid guid_product;
    std::string name;
};

// --- event intake, called by the back ends -------------------------------------------
// A key (PLAT_KEY_* code) went down or up.
void common_input_key(uint8_t code, bool down);
// The keyboard's code (PLAT_KEY_*) of a virtual key (PLAT_VK_*, letters and
// digits as their characters), for back ends that are handed virtual keys;
// 0 for keys it has none for.
uint8_t common_key_code_of(int32_t virtual_key);
// The mouse moved or the wheel turned (positive: away from the user).
void common_input_mouse_motion(int32_t dx, int32_t dy, int32_t dz);
void common_input_mouse_button(int button, bool down);
// 1 when mouse button 0..3 went down since the previous call; clears that.
bool common_input_take_button_press(int button);
// The immediate state of the primary button: 0x8000 while down, 0x0001 when
// it went down since the previous look.
uint16_t common_input_primary_button_state();
// Every key and button up (focus lost, test reset).
void common_input_release_all();
// Forgets motion and presses that open devices have not read yet (test reset).
void common_input_clear_pending();
// 1 while some mouse device is acquired.
bool common_input_mouse_acquired();
// Mouse records read so far: a back end sees from it whether the program
// reads the mouse (in play) or not (a title or a pause).
uint32_t common_input_mouse_reads();
// Input objects and devices alive (tests look for leaks with it).
int32_t common_input_live_objects();
int32_t common_input_acquired_devices();

// Which platform call a scripted failure applies to (tests only).
enum class input_call {
    create, create_device, query_pollable, set_cooperative_level, set_data_format,
    set_property, acquire, poll, get_state, count
};
// Makes every later `call` return `code` (PLAT_OK: normal again).
void common_input_fail(input_call call, int32_t code);
