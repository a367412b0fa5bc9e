// The input layer over the platform's input devices.
#include "input/input.h"

#include <cstring>

#include "platform/window.h"

plat_input* input_object = nullptr;
plat_input_device* keyboard_device = nullptr;
plat_input_device* mouse_device = nullptr;
plat_input_device* joystick_device = nullptr;
plat_guid joystick_guid{};
char joystick_name[JOYSTICK_NAME_SIZE] = {};
int joystick_found = 0;
uint8_t keyboard_state[256] = {};
mouse_state_record mouse_state{};
joystick_state_record joystick_state{};

namespace {

// The presses the latest keyboard_read took in, 0x80 each (keyboard_pressed).
uint8_t keyboard_presses[256] = {};

// Both system devices are read in the background without exclusive use.
constexpr uint32_t COOPERATIVE_FLAGS = PLAT_DISCL_BACKGROUND | PLAT_DISCL_NONEXCLUSIVE;

void release_device(plat_input_device*& device) {
    if (!device) return;
    plat_input_device_unacquire(device);
    plat_input_device_release(device);
    device = nullptr;
}

// Steps shared by the keyboard and the mouse; stops at the first failure and
// leaves what was done so far in place for the release operation.
int open_system_device(const plat_guid& guid, const plat_data_format& format,
                       plat_input_device*& device) {
    // A device left by an earlier init would otherwise be lost.
    release_device(device);
    if (plat_input_create_device(input_object, &guid, &device) != PLAT_OK) return 0;
    if (plat_input_device_set_cooperative_level(device, main_window, COOPERATIVE_FLAGS) != PLAT_OK)
        return 0;
    if (plat_input_device_set_data_format(device, &format) != PLAT_OK) return 0;
    if (plat_input_device_acquire(device) != PLAT_OK) return 0;
    return 1;
}

int read_system_device(plat_input_device* device, void* record, uint32_t size) {
    if (!device) {
        std::memset(record, 0, size);
        return 0;
    }
    return plat_input_device_get_state(device, size, record) == PLAT_OK ? 1 : 0;
}

void set_axis_range(uint32_t axis_offset, int32_t min, int32_t max) {
    plat_prop_range range{};
    range.header.size = sizeof(plat_prop_range);
    range.header.header_size = sizeof(plat_prop_header);
    range.header.object = axis_offset;
    range.header.how = PLAT_PH_BYOFFSET;
    range.lMin = min;
    range.lMax = max;
    // A range the device refuses leaves its default; nothing to do about it.
    plat_input_device_set_property(joystick_device, PLAT_PROP_RANGE, &range.header);
}

}  // namespace

int input_init() {
    if (input_object) return 1;
    return plat_input_create(app_instance, PLAT_INPUT_VERSION, &input_object) == PLAT_OK ? 1 : 0;
}

void input_shutdown() {
    if (!input_object) return;
    plat_input_release(input_object);
    input_object = nullptr;
}

int keyboard_init() {
    std::memset(keyboard_presses, 0, sizeof keyboard_presses);
    return open_system_device(PLAT_GUID_SYS_KEYBOARD, plat_df_keyboard, keyboard_device);
}
int mouse_init() { return open_system_device(PLAT_GUID_SYS_MOUSE, plat_df_mouse, mouse_device); }

int32_t joystick_enum_callback(const plat_input_device_instance* instance, void* context) {
    if (!instance || !context) return PLAT_ENUM_STOP;
    std::memcpy(context, &instance->guid_instance, sizeof(plat_guid));
    // The platform's name field need not be terminated: stop at its end.
    size_t length = strnlen(instance->product_name, sizeof instance->product_name);
    if (length > JOYSTICK_NAME_SIZE - 1) length = JOYSTICK_NAME_SIZE - 1;
    std::memcpy(joystick_name, instance->product_name, length);
    joystick_name[length] = '\0';
    return PLAT_ENUM_STOP;
}

int joystick_init(int32_t min_x, int32_t max_x, int32_t min_y, int32_t max_y) {
    release_device(joystick_device);
    // Forget an earlier find, so an unplugged joystick is not opened again by name.
    joystick_guid = plat_guid{};
    std::memset(joystick_name, 0, sizeof joystick_name);
    plat_input_enum_devices(input_object, PLAT_DEVTYPE_JOYSTICK, joystick_enum_callback,
                            &joystick_guid, PLAT_EDFL_ATTACHEDONLY);

    plat_input_device* device = nullptr;
    if (plat_input_create_device(input_object, &joystick_guid, &device) != PLAT_OK) return 0;
    plat_input_device_query_pollable(device, &joystick_device);
    plat_input_device_release(device);
    if (!joystick_device) return 0;

    if (plat_input_device_set_cooperative_level(joystick_device, main_window, COOPERATIVE_FLAGS) !=
        PLAT_OK)
        return 0;
    if (plat_input_device_set_data_format(joystick_device, &plat_df_joystick) != PLAT_OK) return 0;
    set_axis_range(PLAT_JOFS_X, min_x, max_x);
    set_axis_range(PLAT_JOFS_Y, min_y, max_y);
    if (plat_input_device_acquire(joystick_device) != PLAT_OK) return 0;
    joystick_found = 1;
    return 1;
}

int keyboard_read() {
    const int read = read_system_device(keyboard_device, keyboard_state, sizeof keyboard_state);
    if (!read || plat_input_device_get_presses(keyboard_device, sizeof keyboard_presses,
                                               keyboard_presses) != PLAT_OK)
        std::memset(keyboard_presses, 0, sizeof keyboard_presses);
    return read;
}

int keyboard_pressed(uint8_t key) { return (keyboard_presses[key] & INPUT_DOWN) != 0 ? 1 : 0; }
int mouse_read() { return read_system_device(mouse_device, &mouse_state, sizeof mouse_state); }

int joystick_read() {
    if (!joystick_found) return 0;
    if (!joystick_device) {
        std::memset(&joystick_state, 0, sizeof joystick_state);
        return 0;
    }
    // A joystick the platform keeps up to date needs no poll and is read all the same.
    int32_t polled = plat_input_device_poll(joystick_device);
    if (polled != PLAT_OK && polled != PLAT_INPUT_NOEFFECT) return 0;
    return plat_input_device_get_state(joystick_device, sizeof joystick_state, &joystick_state) ==
                   PLAT_OK
               ? 1
               : 0;
}

void keyboard_release() {
    release_device(keyboard_device);
    std::memset(keyboard_presses, 0, sizeof keyboard_presses);
}
void mouse_release() { release_device(mouse_device); }
void joystick_release() { release_device(joystick_device); }
