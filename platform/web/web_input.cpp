// Keyboard, mouse and gamepads in the browser. Keys come by their physical
// code (the key's place on the keyboard, whatever the layout), the mouse as
// relative motion (held by Pointer Lock after a click on the canvas while the
// game reads a mouse), and gamepads through the Gamepad API.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/common/backend.h"
#include "platform/web/web_internal.h"

namespace {

// KeyboardEvent.code names to classic PC scan codes.
struct key_name {
    const char* code;
    uint8_t key;
};
constexpr key_name key_names[] = {
    {"Escape", PLAT_KEY_ESCAPE}, {"Digit1", PLAT_KEY_1}, {"Digit2", PLAT_KEY_2},
    {"Digit3", PLAT_KEY_3}, {"Digit4", PLAT_KEY_4}, {"Digit5", PLAT_KEY_5},
    {"Digit6", PLAT_KEY_6}, {"Digit7", PLAT_KEY_7}, {"Digit8", PLAT_KEY_8},
    {"Digit9", PLAT_KEY_9}, {"Digit0", PLAT_KEY_0}, {"Minus", PLAT_KEY_MINUS},
    {"Equal", PLAT_KEY_EQUALS}, {"Backspace", PLAT_KEY_BACK}, {"Tab", PLAT_KEY_TAB},
    {"KeyQ", PLAT_KEY_Q}, {"KeyW", PLAT_KEY_W}, {"KeyE", PLAT_KEY_E}, {"KeyR", PLAT_KEY_R},
    {"KeyT", PLAT_KEY_T}, {"KeyY", PLAT_KEY_Y}, {"KeyU", PLAT_KEY_U}, {"KeyI", PLAT_KEY_I},
    {"KeyO", PLAT_KEY_O}, {"KeyP", PLAT_KEY_P}, {"BracketLeft", PLAT_KEY_LBRACKET},
    {"BracketRight", PLAT_KEY_RBRACKET}, {"Enter", PLAT_KEY_RETURN},
    {"ControlLeft", PLAT_KEY_LCONTROL}, {"KeyA", PLAT_KEY_A}, {"KeyS", PLAT_KEY_S},
    {"KeyD", PLAT_KEY_D}, {"KeyF", PLAT_KEY_F}, {"KeyG", PLAT_KEY_G}, {"KeyH", PLAT_KEY_H},
    {"KeyJ", PLAT_KEY_J}, {"KeyK", PLAT_KEY_K}, {"KeyL", PLAT_KEY_L},
    {"Semicolon", PLAT_KEY_SEMICOLON}, {"Quote", PLAT_KEY_APOSTROPHE},
    {"Backquote", PLAT_KEY_GRAVE}, {"ShiftLeft", PLAT_KEY_LSHIFT},
    {"Backslash", PLAT_KEY_BACKSLASH}, {"KeyZ", PLAT_KEY_Z}, {"KeyX", PLAT_KEY_X},
    {"KeyC", PLAT_KEY_C}, {"KeyV", PLAT_KEY_V}, {"KeyB", PLAT_KEY_B}, {"KeyN", PLAT_KEY_N},
    {"KeyM", PLAT_KEY_M}, {"Comma", PLAT_KEY_COMMA}, {"Period", PLAT_KEY_PERIOD},
    {"Slash", PLAT_KEY_SLASH}, {"ShiftRight", PLAT_KEY_RSHIFT},
    {"NumpadMultiply", PLAT_KEY_MULTIPLY}, {"AltLeft", PLAT_KEY_LALT},
    {"Space", PLAT_KEY_SPACE}, {"CapsLock", PLAT_KEY_CAPITAL}, {"F1", PLAT_KEY_F1},
    {"F2", PLAT_KEY_F2}, {"F3", PLAT_KEY_F3}, {"F4", PLAT_KEY_F4}, {"F5", PLAT_KEY_F5},
    {"F6", PLAT_KEY_F6}, {"F7", PLAT_KEY_F7}, {"F8", PLAT_KEY_F8}, {"F9", PLAT_KEY_F9},
    {"F10", PLAT_KEY_F10}, {"NumLock", PLAT_KEY_NUMLOCK}, {"ScrollLock", PLAT_KEY_SCROLL},
    {"Numpad7", PLAT_KEY_NUMPAD7}, {"Numpad8", PLAT_KEY_NUMPAD8},
    {"Numpad9", PLAT_KEY_NUMPAD9}, {"NumpadSubtract", PLAT_KEY_SUBTRACT},
    {"Numpad4", PLAT_KEY_NUMPAD4}, {"Numpad5", PLAT_KEY_NUMPAD5},
    {"Numpad6", PLAT_KEY_NUMPAD6}, {"NumpadAdd", PLAT_KEY_ADD}, {"Numpad1", PLAT_KEY_NUMPAD1},
    {"Numpad2", PLAT_KEY_NUMPAD2}, {"Numpad3", PLAT_KEY_NUMPAD3},
    {"Numpad0", PLAT_KEY_NUMPAD0}, {"NumpadDecimal", PLAT_KEY_DECIMAL},
    {"IntlBackslash", PLAT_KEY_OEM_102}, {"F11", PLAT_KEY_F11}, {"F12", PLAT_KEY_F12},
    {"F13", PLAT_KEY_F13}, {"F14", PLAT_KEY_F14}, {"F15", PLAT_KEY_F15},
    {"KanaMode", PLAT_KEY_KANA}, {"IntlRo", PLAT_KEY_ABNT_C1}, {"Convert", PLAT_KEY_CONVERT},
    {"NonConvert", PLAT_KEY_NOCONVERT}, {"IntlYen", PLAT_KEY_YEN},
    {"NumpadEqual", PLAT_KEY_NUMPADEQUALS}, {"MediaTrackPrevious", PLAT_KEY_PREVTRACK},
    {"MediaTrackNext", PLAT_KEY_NEXTTRACK}, {"NumpadEnter", PLAT_KEY_NUMPADENTER},
    {"ControlRight", PLAT_KEY_RCONTROL}, {"AudioVolumeMute", PLAT_KEY_MUTE},
    {"LaunchApp2", PLAT_KEY_CALCULATOR}, {"MediaPlayPause", PLAT_KEY_PLAYPAUSE},
    {"MediaStop", PLAT_KEY_MEDIASTOP}, {"AudioVolumeDown", PLAT_KEY_VOLUMEDOWN},
    {"AudioVolumeUp", PLAT_KEY_VOLUMEUP}, {"BrowserHome", PLAT_KEY_WEBHOME},
    {"NumpadComma", PLAT_KEY_NUMPADCOMMA}, {"NumpadDivide", PLAT_KEY_DIVIDE},
    {"PrintScreen", PLAT_KEY_SYSRQ}, {"AltRight", PLAT_KEY_RALT}, {"Pause", PLAT_KEY_PAUSE},
    {"Home", PLAT_KEY_HOME}, {"ArrowUp", PLAT_KEY_UP}, {"PageUp", PLAT_KEY_PRIOR},
    {"ArrowLeft", PLAT_KEY_LEFT}, {"ArrowRight", PLAT_KEY_RIGHT}, {"End", PLAT_KEY_END},
    {"ArrowDown", PLAT_KEY_DOWN}, {"PageDown", PLAT_KEY_NEXT}, {"Insert", PLAT_KEY_INSERT},
    {"Delete", PLAT_KEY_DELETE}, {"MetaLeft", PLAT_KEY_LWIN}, {"MetaRight", PLAT_KEY_RWIN},
    {"ContextMenu", PLAT_KEY_APPS}, {"Power", PLAT_KEY_POWER}, {"Sleep", PLAT_KEY_SLEEP},
};

// Marks a guid as one of ours: data1 carries the gamepad's index on the page.
constexpr uint16_t GUID_TAG_WEB = 0x5745;
constexpr uint16_t GUID_TAG_PAD = 0x5041;
constexpr int32_t MAX_GAMEPADS = 16;

bool listening = false;             // the page's handlers are registered
bool keys_down[256] = {};           // by PLAT_KEY_* code
bool focused = true;                // the page has the input focus
bool visible = true;                // the page is shown (not a hidden tab or minimised)
bool pointer_locked = false;        // the canvas holds the pointer
bool have_last_position = false;    // last_x/last_y hold the pointer's last place
long last_x = 0, last_y = 0;        // screen position of the last unlocked motion
bool pad_open[MAX_GAMEPADS] = {};   // gamepads opened, by index

const char* const CANVAS = "#canvas";

uint8_t key_of(const char* code) {
    for (const key_name& name : key_names)
        if (std::strcmp(name.code, code) == 0) return name.key;
    return 0;
}

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* event, void*) {
    const uint8_t key = key_of(event->code);
    if (!key) return EM_FALSE;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // A held key repeats its press: only a change is news.
    if (keys_down[key] != down) {
        keys_down[key] = down;
        common_input_key(key, down);
    }
    // The page keeps its own shortcuts (reload, full screen, developer
    // tools); keys the game uses do not scroll or type into the page.
    const bool browser_key = event->ctrlKey || event->metaKey ||
                             (key >= PLAT_KEY_F1 && key <= PLAT_KEY_F10) ||
                             key == PLAT_KEY_F11 || key == PLAT_KEY_F12;
    return browser_key ? EM_FALSE : EM_TRUE;
}

// The page's buttons (left 0, middle 1, right 2) to the record's: left, right, middle, first extra.
int button_index(unsigned short button) {
    switch (button) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 1;
    case 3: return 3;
    default: return -1;
    }
}

EM_BOOL on_mouse_button(int type, const EmscriptenMouseEvent* event, void*) {
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    // A click on the canvas while the game reads the mouse takes the pointer
    // (the request must come from inside the click's handler).
    if (down && !pointer_locked && common_input_mouse_acquired())
        emscripten_request_pointerlock(CANVAS, EM_FALSE);
    const int button = button_index(event->button);
    common_input_mouse_button(button, down);
    return EM_TRUE;
}

EM_BOOL on_mouse_move(int, const EmscriptenMouseEvent* event, void*) {
    if (pointer_locked) {
        common_input_mouse_motion(static_cast<int32_t>(event->movementX),
                                  static_cast<int32_t>(event->movementY), 0);
        return EM_TRUE;
    }
    // Without the lock the pointer moves the crosshair while it is over the canvas.
    if (have_last_position)
        common_input_mouse_motion(static_cast<int32_t>(event->screenX - last_x),
                                  static_cast<int32_t>(event->screenY - last_y), 0);
    last_x = event->screenX;
    last_y = event->screenY;
    have_last_position = true;
    return EM_FALSE;
}

EM_BOOL on_mouse_leave(int, const EmscriptenMouseEvent*, void*) {
    have_last_position = false;
    return EM_FALSE;
}

EM_BOOL on_wheel(int, const EmscriptenWheelEvent* event, void*) {
    // One notch is 120 units, away from the user positive; pages scroll down
    // (towards the user) with a positive delta.
    if (event->deltaY != 0) common_input_mouse_motion(0, 0, event->deltaY < 0 ? 120 : -120);
    return EM_TRUE;
}

EM_BOOL on_pointer_lock(int, const EmscriptenPointerlockChangeEvent* event, void*) {
    pointer_locked = event->isActive;
    have_last_position = false;
    return EM_FALSE;
}

EM_BOOL on_focus(int type, const EmscriptenFocusEvent*, void*) {
    focused = type == EMSCRIPTEN_EVENT_FOCUS;
    if (!focused) {
        // Releases made while another window has the focus never reach us.
        std::memset(keys_down, 0, sizeof keys_down);
        common_input_release_all();
    }
    return EM_FALSE;
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    visible = !event->hidden;
    return EM_FALSE;
}

bool read_pad(int32_t index, EmscriptenGamepadEvent* state) {
    if (index < 0 || index >= MAX_GAMEPADS) return false;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return false;
    if (index >= emscripten_get_num_gamepads()) return false;
    return emscripten_get_gamepad_status(index, state) == EMSCRIPTEN_RESULT_SUCCESS &&
           state->connected;
}

int32_t axis_value(double value) {
    if (!(value >= -1.0)) value = -1.0;  // also NaN
    if (value > 1.0) value = 1.0;
    return static_cast<int32_t>(std::lround(value * 32767.0));
}

// SDL-style hat angle from the four pad buttons: hundredths of a degree
// clockwise from north, -1 centred.
int32_t hat_from(bool up, bool down, bool left, bool right) {
    const int dx = (right ? 1 : 0) - (left ? 1 : 0);
    const int dy = (down ? 1 : 0) - (up ? 1 : 0);
    static const int32_t angles[3][3] = {{31500, 0, 4500}, {27000, -1, 9000}, {22500, 18000, 13500}};
    return angles[dy + 1][dx + 1];
}

void read_standard(const EmscriptenGamepadEvent& pad, joystick_raw_state* out) {
    auto axis = [&](int i) { return i < pad.numAxes ? axis_value(pad.axis[i]) : 0; };
    auto analog = [&](int i) { return i < pad.numButtons ? pad.analogButton[i] : 0.0; };
    auto pressed = [&](int i) { return i < pad.numButtons && pad.digitalButton[i]; };
    out->axes[0] = axis(0);
    out->axes[1] = axis(1);
    // Both triggers share Z, as pads have long been presented: left pushes one way, right the other.
    out->axes[2] = axis_value(analog(6)) - axis_value(analog(7));
    out->axes[3] = axis(2);
    out->axes[4] = axis(3);
    // A, B, X, Y, shoulders, back, start, stick presses, guide: the order the SDL back end reports.
    const int buttons[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 16};
    int index = 0;
    for (int button : buttons) out->buttons[index++] = pressed(button) ? 1 : 0;
    out->hats[0] = hat_from(pressed(12), pressed(13), pressed(14), pressed(15));
}

void read_plain(const EmscriptenGamepadEvent& pad, joystick_raw_state* out) {
    for (int i = 0; i < JOYSTICK_AXIS_COUNT && i < pad.numAxes; ++i) out->axes[i] = axis_value(pad.axis[i]);
    for (int i = 0; i < JOYSTICK_BUTTON_COUNT && i < pad.numButtons; ++i)
        out->buttons[i] = pad.digitalButton[i] ? 1 : 0;
}

}  // namespace

void web_input_listen() {
    if (listening) return;
    listening = true;
    const char* window_target = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window_target, nullptr, EM_TRUE, on_key);
    emscripten_set_keyup_callback(window_target, nullptr, EM_TRUE, on_key);
    emscripten_set_mousedown_callback(CANVAS, nullptr, EM_TRUE, on_mouse_button);
    emscripten_set_mouseup_callback(window_target, nullptr, EM_TRUE, on_mouse_button);
    emscripten_set_mousemove_callback(CANVAS, nullptr, EM_TRUE, on_mouse_move);
    emscripten_set_mouseleave_callback(CANVAS, nullptr, EM_TRUE, on_mouse_leave);
    emscripten_set_wheel_callback(CANVAS, nullptr, EM_TRUE, on_wheel);
    emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                              on_pointer_lock);
    emscripten_set_blur_callback(window_target, nullptr, EM_TRUE, on_focus);
    emscripten_set_focus_callback(window_target, nullptr, EM_TRUE, on_focus);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, on_visibility);
    EmscriptenVisibilityChangeEvent shown;
    if (emscripten_get_visibility_status(&shown) == EMSCRIPTEN_RESULT_SUCCESS) visible = !shown.hidden;
    EM_ASM({
        var canvas = document.getElementById('canvas');
        if (canvas) canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    });
}

bool web_input_key_down(uint8_t code) { return keys_down[code]; }


bool web_input_page_active() { return focused && visible; }

int32_t backend_input_open() { return PLAT_OK; }

void backend_input_close() {
    for (bool& open : pad_open) open = false;
    if (pointer_locked) emscripten_exit_pointerlock();
}

void backend_input_pump() { backend_window_pump(); }

void backend_input_mouse_acquire_changed() {
    // The lock needs a click; letting go does not.
    if (!common_input_mouse_acquired() && pointer_locked) emscripten_exit_pointerlock();
}

std::vector<joystick_listing> backend_input_joysticks() {
    std::vector<joystick_listing> listing;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return listing;
    const int count = emscripten_get_num_gamepads();
    for (int32_t i = 0; i < count && i < MAX_GAMEPADS; ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected)
            continue;
        joystick_listing entry{};
        entry.guid_instance = plat_guid{static_cast<uint32_t>(i), GUID_TAG_WEB, GUID_TAG_PAD, {}};
        // The product: a hash of the pad's name, the same for every pad of its kind.
        uint32_t hash = 2166136261u;
        for (const char* c = pad.id; *c; ++c) hash = (hash ^ static_cast<uint8_t>(*c)) * 16777619u;
        entry.guid_product = plat_guid{hash, GUID_TAG_WEB, GUID_TAG_PAD, {}};
        entry.name = pad.id[0] ? pad.id : "Gamepad";
        listing.push_back(entry);
    }
    return listing;
}

int32_t backend_input_joystick_open(const plat_guid& guid_instance, int32_t* id) {
    if (guid_instance.data2 != GUID_TAG_WEB || guid_instance.data3 != GUID_TAG_PAD)
        return PLAT_ERR_NO_DEVICE;
    const int32_t index = static_cast<int32_t>(guid_instance.data1);
    EmscriptenGamepadEvent pad;
    if (!read_pad(index, &pad)) return PLAT_ERR_NO_DEVICE;
    pad_open[index] = true;
    *id = index;
    return PLAT_OK;
}

void backend_input_joystick_close(int32_t id) {
    if (id >= 0 && id < MAX_GAMEPADS) pad_open[id] = false;
}

int32_t backend_input_joystick_poll(int32_t id) {
    EmscriptenGamepadEvent pad;
    if (id < 0 || id >= MAX_GAMEPADS || !pad_open[id] || !read_pad(id, &pad))
        return PLAT_ERR_INPUT_LOST;
    return PLAT_OK;
}

int32_t backend_input_joystick_read(int32_t id, joystick_raw_state* out) {
    EmscriptenGamepadEvent pad;
    if (id < 0 || id >= MAX_GAMEPADS || !pad_open[id] || !read_pad(id, &pad))
        return PLAT_ERR_INPUT_LOST;
    *out = joystick_raw_state{};
    for (int32_t& hat : out->hats) hat = -1;
    if (std::strcmp(pad.mapping, "standard") == 0)
        read_standard(pad, out);
    else
        read_plain(pad, out);
    return PLAT_OK;
}
