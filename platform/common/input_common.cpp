// The input object and devices, the same on every back end: lifecycle rules,
// data formats, axis ranges and the records. Back ends feed key and mouse
// events in and list and read their joysticks.
#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/common/backend.h"

namespace {

// --- The module's state ----------------------------------------------------------------
// Every object and device alive, whether the back end is open for them, and
// the key and button state the back ends' events leave here. Owned by this
// file; the tests' reset goes through common_input_release_all and
// common_input_clear_pending.
std::vector<plat_input_device*> live_devices;  // every device not yet released
int32_t live_inputs = 0;                       // input objects not yet released
bool backend_open = false;                     // backend_input_open succeeded
// Indexed by an 8-bit code, so every code is in range.
uint8_t key_down[256] = {};                    // keys down now, by PLAT_KEY_* code
bool button_down[MOUSE_BUTTON_COUNT] = {};     // mouse buttons down now
// Consumed only by common_input_take_button_press, independent of each device's own pressed flags.
bool button_pressed[MOUSE_BUTTON_COUNT] = {};  // went down since the immediate state last looked
// Zero means no forced result; a nonzero entry is returned in place of the call's own work.
int32_t scripted_failure[static_cast<int>(input_call::count)] = {};  // tests: forced results
// --- end of the module's state ---------------------------------------------------------

int32_t forced(input_call call) { return scripted_failure[static_cast<int>(call)]; }

// Opens the back end for the first object or device.
int32_t retain_backend() {
    // Later objects and devices reuse the open back end; a failed open leaves backend_open false,
    // so the next create tries again.
    if (backend_open) return PLAT_OK;
    int32_t result = backend_input_open();
    backend_open = result == PLAT_OK;
    return result;
}

void drop_backend_if_unused() {
    // Runs after each release and closes only once no input object and no device remain.
    if (backend_open && live_inputs == 0 && live_devices.empty()) {
        backend_input_close();
        backend_open = false;
    }
}

bool is_live(const plat_input_device* device) {
    // A linear search, so a released or unknown pointer gives false; every device call checks this
    // before touching the device.
    return device && std::find(live_devices.begin(), live_devices.end(), device) != live_devices.end();
}

// Motion totals can pass the 32-bit range between reads; the record gets the nearest 32-bit value.
int32_t clamp_to_int32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Maps -32768..32767 linearly onto min..max, ends onto ends.
int32_t scale_axis(int32_t raw, int32_t min, int32_t max) {
    // The raw value is shifted to 0..65535 and scaled in 64 bits so the range product cannot
    // overflow: raw 0 with range -1000..1000 gives -1000 + 32768 × 2000 / 65535 = -1000 + 1000 =
    // 0, and raw -32768 gives exactly min.
    int64_t from = std::clamp(raw, -32768, 32767) + int64_t{32768};
    return static_cast<int32_t>(min + from * (int64_t{max} - min) / 65535);
}

void read_joystick(plat_input_device* device, const joystick_raw_state& raw,
                   plat_joystick_state* out) {
    // Axes 0 to 7 fill X, Y, Z, Rx, Ry, Rz and the two sliders, in that order.
    int32_t axes[JOYSTICK_AXIS_COUNT];
    for (int i = 0; i < JOYSTICK_AXIS_COUNT; ++i)
        axes[i] = scale_axis(raw.axes[i], device->range_min[i], device->range_max[i]);
    out->lX = axes[0];
    out->lY = axes[1];
    out->lZ = axes[2];
    out->lRx = axes[3];
    out->lRy = axes[4];
    out->lRz = axes[5];
    out->rglSlider[0] = axes[6];
    out->rglSlider[1] = axes[7];
    for (int i = 0; i < JOYSTICK_HAT_COUNT; ++i)
        out->rgdwPOV[i] = raw.hats[i] < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(raw.hats[i] % 36000);
    // A held button is 0x80, the same high-bit form the keyboard and mouse records use.
    for (int i = 0; i < JOYSTICK_BUTTON_COUNT; ++i) out->rgbButtons[i] = raw.buttons[i] ? 0x80 : 0;
}

}  // namespace

bool plat_guid_equal(const plat_guid& a, const plat_guid& b) {
    // Compared byte for byte.
    return std::memcmp(&a, &b, sizeof(plat_guid)) == 0;
}

// --- event intake ------------------------------------------------------------------------

void common_input_key(uint8_t code, bool down) {
    // Only the change from up to down marks a press, and only for acquired keyboards; the mark
    // outlives a release before the next read, so a quick tap still shows in get_state.
    if (down && !key_down[code])
        for (plat_input_device* device : live_devices)
            if (device->acquired && device->dev_type == PLAT_DEVTYPE_KEYBOARD)
                device->pressed[code] = 1;
    key_down[code] = down;
}

// Each acquired mouse adds the motion to its totals until get_state takes and zeroes them; a mouse
// acquired later does not see it.
void common_input_mouse_motion(int32_t dx, int32_t dy, int32_t dz) {
    for (plat_input_device* device : live_devices) {
        if (!device->acquired || device->dev_type != PLAT_DEVTYPE_MOUSE) continue;
        device->motion[0] += dx;
        device->motion[1] += dy;
        device->motion[2] += dz;
    }
}

void common_input_mouse_button(int button, bool down) {
    // Buttons outside the tracked range are ignored.
    if (button < 0 || button >= MOUSE_BUTTON_COUNT) return;
    // The process-wide press flag, read by the immediate state, is kept separately from the
    // per-device flags below.
    if (down && !button_down[button]) button_pressed[button] = true;
    if (down && !button_down[button])
        for (plat_input_device* device : live_devices)
            if (device->acquired && device->dev_type == PLAT_DEVTYPE_MOUSE)
                device->pressed[button] = 1;
    button_down[button] = down;
}

// Reading the state consumes the press: a second call with no new press returns only the down bit.
uint16_t common_input_primary_button_state() {
    const uint16_t pressed = common_input_take_button_press(0) ? PLAT_KEY_STATE_PRESSED : 0;
    return static_cast<uint16_t>((button_down[0] ? PLAT_KEY_STATE_DOWN : 0) | pressed);
}

bool common_input_take_button_press(int button) {
    // True at most once per press.
    if (button < 0 || button >= MOUSE_BUTTON_COUNT || !button_pressed[button]) return false;
    button_pressed[button] = false;
    return true;
}

// Clears only the shared key and button state; per-device pending data is cleared by
// common_input_clear_pending.
void common_input_release_all() {
    std::memset(key_down, 0, sizeof key_down);
    std::fill(std::begin(button_down), std::end(button_down), false);
    std::fill(std::begin(button_pressed), std::end(button_pressed), false);
}

void common_input_clear_pending() {
    for (plat_input_device* device : live_devices) {
        std::memset(device->motion, 0, sizeof device->motion);
        std::memset(device->pressed, 0, sizeof device->pressed);
        std::memset(device->read_presses, 0, sizeof device->read_presses);
    }
}

bool common_input_mouse_acquired() {
    return std::any_of(live_devices.begin(), live_devices.end(), [](const plat_input_device* d) {
        return d->acquired && d->dev_type == PLAT_DEVTYPE_MOUSE;
    });
}

// Objects and devices together, both of which keep the back end open.
int32_t common_input_live_objects() {
    return live_inputs + static_cast<int32_t>(live_devices.size());
}

int32_t common_input_acquired_devices() {
    return static_cast<int32_t>(std::count_if(live_devices.begin(), live_devices.end(),
                                              [](const plat_input_device* d) { return d->acquired; }));
}

void common_input_fail(input_call call, int32_t code) {
    // input_call::count names no call and is ignored; a code of 0 removes a forced result.
    if (call != input_call::count) scripted_failure[static_cast<int>(call)] = code;
}

// --- the input object ----------------------------------------------------------------------

int32_t plat_input_create(plat_instance, uint32_t version, plat_input** out) {
    // *out is cleared before the other checks, so it is null on every later failure.
    if (!out) return PLAT_ERR_INVALID;
    *out = nullptr;
    // The instance only names the caller here, so none is needed.
    if (version != PLAT_INPUT_VERSION) return PLAT_ERR_INVALID;
    // A forced result is returned before the back end is touched, so it never opens it.
    if (int32_t result = forced(input_call::create)) return result;
    if (int32_t result = retain_backend(); result != PLAT_OK) return result;
    *out = new plat_input;
    // Counted so that drop_backend_if_unused keeps the back end open while this object lives.
    ++live_inputs;
    return PLAT_OK;
}

int32_t plat_input_enum_devices(plat_input* input, uint32_t dev_type,
                                plat_enum_devices_callback callback, void* context,
                                uint32_t) {
    if (!input || !callback) return PLAT_ERR_INVALID;
    // Only joysticks are listed: the system keyboard and mouse are reached by their guids.
    if (dev_type != PLAT_DEVTYPE_JOYSTICK) return PLAT_OK;
    for (const joystick_listing& joystick : backend_input_joysticks()) {
        plat_input_device_instance instance{};
        instance.size = sizeof instance;
        instance.guid_instance = joystick.guid_instance;
        instance.guid_product = joystick.guid_product;
        instance.dev_type = PLAT_DEVTYPE_JOYSTICK;
        // Names are cut to leave the last byte of the zeroed instance untouched, so both names end
        // in a zero byte.
        size_t length = std::min(joystick.name.size(), sizeof instance.product_name - 1);
        std::memcpy(instance.product_name, joystick.name.data(), length);
        std::memcpy(instance.instance_name, joystick.name.data(), length);
        // The stop value ends the listing, which still returns PLAT_OK.
        if (callback(&instance, context) == PLAT_ENUM_STOP) break;
    }
    return PLAT_OK;
}

int32_t plat_input_create_device(plat_input* input, const plat_guid* guid,
                                 plat_input_device** out) {
    if (!out) return PLAT_ERR_INVALID;
    *out = nullptr;
    if (!input || !guid) return PLAT_ERR_INVALID;
    if (int32_t result = forced(input_call::create_device)) return result;
    uint32_t type = 0;
    int32_t joystick_id = -1;
    // Keyboard and mouse are chosen by their fixed guids; any other guid is taken as a joystick,
    // which the back end must open before a device is allocated.
    if (plat_guid_equal(*guid, PLAT_GUID_SYS_KEYBOARD)) {
        type = PLAT_DEVTYPE_KEYBOARD;
    } else if (plat_guid_equal(*guid, PLAT_GUID_SYS_MOUSE)) {
        type = PLAT_DEVTYPE_MOUSE;
    } else {
        type = PLAT_DEVTYPE_JOYSTICK;
        if (int32_t result = backend_input_joystick_open(*guid, &joystick_id); result != PLAT_OK)
            return result;
    }
    auto* device = new plat_input_device;
    device->dev_type = type;
    device->guid = *guid;
    device->joystick_id = joystick_id;
    // Each axis reports 0..65535 until set_property gives it another range.
    std::fill(std::begin(device->range_min), std::end(device->range_min), 0);
    std::fill(std::begin(device->range_max), std::end(device->range_max), 65535);
    // Registered so that event intake reaches it and is_live accepts it.
    live_devices.push_back(device);
    *out = device;
    return PLAT_OK;
}

void plat_input_release(plat_input* input) {
    // The object is deleted only when its count reaches zero.
    if (!input || --input->refs > 0) return;
    delete input;
    --live_inputs;
    drop_backend_if_unused();
}

// --- devices ---------------------------------------------------------------------------------

int32_t plat_input_device_query_pollable(plat_input_device* device, plat_input_device** out) {
    if (!out) return PLAT_ERR_INVALID;
    *out = nullptr;
    if (!is_live(device)) return PLAT_ERR_INVALID;
    if (int32_t result = forced(input_call::query_pollable)) return result;
    // The same device is returned with one more reference, so each result needs its own release.
    ++device->refs;
    *out = device;
    return PLAT_OK;
}

int32_t plat_input_device_set_cooperative_level(plat_input_device* device, plat_window* window,
                                                uint32_t flags) {
    if (!is_live(device)) return PLAT_ERR_INVALID;
    // Exactly one of exclusive and nonexclusive, and one of foreground and background, must be
    // set: both or neither of a pair is invalid.
    bool exclusive = flags & PLAT_DISCL_EXCLUSIVE, nonexclusive = flags & PLAT_DISCL_NONEXCLUSIVE;
    bool foreground = flags & PLAT_DISCL_FOREGROUND, background = flags & PLAT_DISCL_BACKGROUND;
    if (exclusive == nonexclusive || foreground == background) return PLAT_ERR_INVALID;
    if (foreground && !window) return PLAT_ERR_INVALID;
    // The level cannot change while the device is acquired.
    if (device->acquired) return PLAT_ERR_BUSY;
    if (int32_t result = forced(input_call::set_cooperative_level)) return result;
    // Only recorded; acquire does not check it.
    device->cooperative = true;
    return PLAT_OK;
}

int32_t plat_input_device_set_data_format(plat_input_device* device,
                                          const plat_data_format* format) {
    // The format must be for the device's own type; beyond that only the fact that one was set is
    // kept.
    if (!is_live(device) || !format || format->dev_type != device->dev_type) return PLAT_ERR_INVALID;
    if (device->acquired) return PLAT_ERR_BUSY;
    if (int32_t result = forced(input_call::set_data_format)) return result;
    device->has_format = true;
    return PLAT_OK;
}

int32_t plat_input_device_set_property(plat_input_device* device, uint32_t property,
                                       const plat_prop_header* header) {
    if (!is_live(device) || !header) return PLAT_ERR_INVALID;
    // Only the range property, and only on joysticks.
    if (property != PLAT_PROP_RANGE || device->dev_type != PLAT_DEVTYPE_JOYSTICK)
        return PLAT_ERR_UNSUPPORTED;
    if (header->size != sizeof(plat_prop_range) || header->header_size != sizeof(plat_prop_header) ||
        header->how != PLAT_PH_BYOFFSET)
        return PLAT_ERR_INVALID;
    const auto* range = reinterpret_cast<const plat_prop_range*>(header);
    // `object` is a byte offset of 4-byte axes in the joystick record: 8 selects axis 2, Z in
    // read_joystick's order, while 6 is refused.
    uint32_t axis = header->object / 4;
    // The range must be non-empty and ordered.
    if (header->object % 4 != 0 || axis >= JOYSTICK_AXIS_COUNT || range->lMin >= range->lMax)
        return PLAT_ERR_INVALID;
    if (device->acquired) return PLAT_ERR_BUSY;
    if (int32_t result = forced(input_call::set_property)) return result;
    device->range_min[axis] = range->lMin;
    device->range_max[axis] = range->lMax;
    return PLAT_OK;
}

int32_t plat_input_device_acquire(plat_input_device* device) {
    if (!is_live(device)) return PLAT_ERR_INVALID;
    // A data format must be set first.
    if (!device->has_format) return PLAT_ERR_INVALID;
    // Acquiring an acquired device succeeds without clearing its pending data.
    if (device->acquired) return PLAT_OK;
    if (int32_t result = forced(input_call::acquire)) return result;
    // Input starts flowing now: nothing from before counts.
    device->acquired = true;
    std::memset(device->motion, 0, sizeof device->motion);
    std::memset(device->pressed, 0, sizeof device->pressed);
    std::memset(device->read_presses, 0, sizeof device->read_presses);
    // The back end hears each change in a mouse's acquisition.
    if (device->dev_type == PLAT_DEVTYPE_MOUSE) backend_input_mouse_acquire_changed();
    return PLAT_OK;
}

int32_t plat_input_device_unacquire(plat_input_device* device) {
    if (!is_live(device)) return PLAT_ERR_INVALID;
    // Unacquiring a device that is not acquired has no effect.
    if (!device->acquired) return PLAT_INPUT_NOEFFECT;
    device->acquired = false;
    if (device->dev_type == PLAT_DEVTYPE_MOUSE) backend_input_mouse_acquire_changed();
    return PLAT_OK;
}

int32_t plat_input_device_poll(plat_input_device* device) {
    if (!is_live(device)) return PLAT_ERR_INVALID;
    if (!device->acquired) return PLAT_ERR_NOT_ACQUIRED;
    if (int32_t result = forced(input_call::poll)) return result;
    // Keyboards and mice are fed by events, so polling them has nothing to do.
    if (device->dev_type != PLAT_DEVTYPE_JOYSTICK) return PLAT_INPUT_NOEFFECT;
    return backend_input_joystick_poll(device->joystick_id);
}

namespace {
// Counts only successful mouse reads.
uint32_t mouse_reads = 0;  // mouse records read so far
}  // namespace

uint32_t common_input_mouse_reads() { return mouse_reads; }

int32_t plat_input_device_get_state(plat_input_device* device, uint32_t size, void* record) {
    if (!is_live(device) || !record) return PLAT_ERR_INVALID;
    if (!device->has_format) return PLAT_ERR_INVALID;
    // The size must match the record size of the device's type.
    uint32_t expected = device->dev_type == PLAT_DEVTYPE_KEYBOARD ? plat_df_keyboard.record_size
                        : device->dev_type == PLAT_DEVTYPE_MOUSE  ? plat_df_mouse.record_size
                                                                  : plat_df_joystick.record_size;
    if (size != expected) return PLAT_ERR_INVALID;
    if (!device->acquired) return PLAT_ERR_NOT_ACQUIRED;
    if (int32_t result = forced(input_call::get_state)) return result;
    // Events that arrived since the last pump belong to this read.
    backend_input_pump();

    if (device->dev_type == PLAT_DEVTYPE_KEYBOARD) {
        auto* keys = static_cast<uint8_t*>(record);
        // A key reads as down if held now or pressed since the last read, so a tap between reads
        // shows exactly once.
        for (int i = 0; i < 256; ++i) keys[i] = (key_down[i] || device->pressed[i]) ? 0x80 : 0;
        // This read's presses are kept for get_presses, then cleared so the next read starts
        // afresh.
        std::memcpy(device->read_presses, device->pressed, sizeof device->pressed);
        std::memset(device->pressed, 0, sizeof device->pressed);
        return PLAT_OK;
    }
    if (device->dev_type == PLAT_DEVTYPE_MOUSE) {
        plat_mouse_state state{};
        // Motion since the last read; the totals are zeroed once the record is written.
        state.lX = clamp_to_int32(device->motion[0]);
        state.lY = clamp_to_int32(device->motion[1]);
        state.lZ = clamp_to_int32(device->motion[2]);
        for (int i = 0; i < MOUSE_BUTTON_COUNT; ++i)
            state.rgbButtons[i] = (button_down[i] || device->pressed[i]) ? 0x80 : 0;
        std::memcpy(record, &state, sizeof state);
        std::memset(device->motion, 0, sizeof device->motion);
        std::memcpy(device->read_presses, device->pressed, sizeof device->pressed);
        std::memset(device->pressed, 0, sizeof device->pressed);
        ++mouse_reads;
        return PLAT_OK;
    }
    joystick_raw_state raw{};
    // Joysticks are read from the back end on every call, and its failure is passed on unchanged.
    if (int32_t result = backend_input_joystick_read(device->joystick_id, &raw); result != PLAT_OK)
        return result;
    plat_joystick_state state{};
    read_joystick(device, raw, &state);
    std::memcpy(record, &state, sizeof state);
    return PLAT_OK;
}

// Reports the presses seen by the latest get_state without consuming them, so repeated calls agree
// until the next read; joysticks are unsupported.
int32_t plat_input_device_get_presses(plat_input_device* device, uint32_t size, void* record) {
    if (!is_live(device) || !record) return PLAT_ERR_INVALID;
    if (!device->has_format) return PLAT_ERR_INVALID;
    uint32_t expected = device->dev_type == PLAT_DEVTYPE_KEYBOARD ? plat_df_keyboard.record_size
                        : device->dev_type == PLAT_DEVTYPE_MOUSE  ? plat_df_mouse.record_size
                                                                  : 0;
    if (expected == 0) return PLAT_ERR_UNSUPPORTED;
    if (size != expected) return PLAT_ERR_INVALID;
    if (!device->acquired) return PLAT_ERR_NOT_ACQUIRED;
    if (device->dev_type == PLAT_DEVTYPE_KEYBOARD) {
        auto* keys = static_cast<uint8_t*>(record);
        for (int i = 0; i < 256; ++i) keys[i] = device->read_presses[i] ? 0x80 : 0;
        return PLAT_OK;
    }
    plat_mouse_state state{};
    for (int i = 0; i < MOUSE_BUTTON_COUNT; ++i)
        state.rgbButtons[i] = device->read_presses[i] ? 0x80 : 0;
    std::memcpy(record, &state, sizeof state);
    return PLAT_OK;
}

void plat_input_device_release(plat_input_device* device) {
    // Unknown pointers are ignored, and the device stays alive while other references remain.
    if (!is_live(device) || --device->refs > 0) return;
    // Unacquired first, so the back end hears a mouse leaving.
    if (device->acquired) plat_input_device_unacquire(device);
    // Keyboards and mice carry -1 here and have nothing to close.
    if (device->joystick_id >= 0) backend_input_joystick_close(device->joystick_id);
    // is_live has already shown that the device is in the list.
    live_devices.erase(std::find(live_devices.begin(), live_devices.end(), device));
    delete device;
    // Releasing the last device may close the back end.
    drop_backend_if_unused();
}

// Maps a virtual key code to a PLAT_KEY code, giving 0 for any key not listed.
uint8_t common_key_code_of(int32_t virtual_key) {
    if (virtual_key == PLAT_VK_ESCAPE) return PLAT_KEY_ESCAPE;
    if (virtual_key == PLAT_VK_SPACE) return PLAT_KEY_SPACE;
    if (virtual_key == PLAT_VK_RETURN) return PLAT_KEY_RETURN;
    if (virtual_key >= 'A' && virtual_key <= 'Z') {
        static const uint8_t letters[26] = {
            PLAT_KEY_A, PLAT_KEY_B, PLAT_KEY_C, PLAT_KEY_D, PLAT_KEY_E, PLAT_KEY_F, PLAT_KEY_G,
            PLAT_KEY_H, PLAT_KEY_I, PLAT_KEY_J, PLAT_KEY_K, PLAT_KEY_L, PLAT_KEY_M, PLAT_KEY_N,
            PLAT_KEY_O, PLAT_KEY_P, PLAT_KEY_Q, PLAT_KEY_R, PLAT_KEY_S, PLAT_KEY_T, PLAT_KEY_U,
            PLAT_KEY_V, PLAT_KEY_W, PLAT_KEY_X, PLAT_KEY_Y, PLAT_KEY_Z};
        // The table is indexed from 'A', so 'C' gives PLAT_KEY_C.
        return letters[virtual_key - 'A'];
    }
    // 1..9 then 0, in the same order in both numberings.
    if (virtual_key >= '1' && virtual_key <= '9')
        return static_cast<uint8_t>(PLAT_KEY_1 + (virtual_key - '1'));
    if (virtual_key == '0') return PLAT_KEY_0;
    return 0;
}
