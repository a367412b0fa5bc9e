// Keyboard, mouse and gamepad on Win32. Keys come from WM_KEYDOWN/WM_KEYUP,
// whose scan code (with 0x80 for the extended keys) is exactly our PLAT_KEY_*
// code. Mouse motion is relative, from Raw Input (WM_INPUT); where the
// system sends none, from the pointer's moves, put back in the middle of
// the window after each. Buttons come from the window's button messages, so
// a click is seen whether or not the mouse is captured. Gamepads are read
// through XInput (xinput1_4, else xinput9_1_0), loaded when input opens.
#include <xinput.h>

#include <cstdint>
#include <vector>

#include "platform/common/backend.h"
#include "platform/win32/win32_internal.h"

namespace {

// Marks a guid as one of ours: data1 carries the XInput user index.
constexpr uint16_t GUID_TAG_XINPUT = 0x5849;
constexpr uint16_t GUID_TAG_PAD = 0x5041;
constexpr int XINPUT_PADS = 4;

using xinput_get_state_fn = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);
HMODULE xinput_library = nullptr;
xinput_get_state_fn xinput_get_state = nullptr;
std::vector<int32_t> open_pads;  // by id: the user index, or -1 for a closed slot

bool skip_raw_motion = false;  // the first report after registering is the absolute position
bool raw_motion_seen = false;  // Raw Input delivers motion: the pointer's moves are ignored
bool captured = false;         // pointer hidden and clipped to the window
bool centring = false;         // the next pointer move is our own recentring
POINT last_pointer{};          // client position of the pointer's last move
bool last_pointer_valid = false;

// Raw Input flows only while the mouse is captured. The first report after
// registering gives the pointer's absolute position as motion: it is dropped.
void register_raw_mouse(HWND window, bool on) {
    RAWINPUTDEVICE device{};
    device.usUsagePage = 0x01;  // generic desktop
    device.usUsage = 0x02;      // mouse
    device.dwFlags = on ? 0 : RIDEV_REMOVE;
    device.hwndTarget = on ? window : nullptr;
    const bool done = RegisterRawInputDevices(&device, 1, sizeof device) != 0;
    skip_raw_motion = on && done;
}

HWND active_window() {
    HWND window = win32_window();
    return window && plat_window_active() ? window : nullptr;
}

POINT client_centre(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return POINT{client.right / 2, client.bottom / 2};
}

void centre_pointer(HWND window) {
    POINT centre = client_centre(window);
    last_pointer = centre;
    last_pointer_valid = true;
    ClientToScreen(window, &centre);
    centring = true;
    SetCursorPos(centre.x, centre.y);
}

void read_raw_input(LPARAM lparam) {
    RAWINPUT input;
    UINT size = sizeof input;
    if (GetRawInputData(reinterpret_cast<HRAWINPUT>(lparam), RID_INPUT, &input, &size,
                        sizeof(RAWINPUTHEADER)) == static_cast<UINT>(-1))
        return;
    if (input.header.dwType != RIM_TYPEMOUSE) return;
    const RAWMOUSE& mouse = input.data.mouse;
    if (mouse.usFlags & MOUSE_MOVE_ABSOLUTE) return;  // tablets, remote desktops: no motion to take
    if (skip_raw_motion) {
        skip_raw_motion = false;
        return;
    }
    if (mouse.lLastX || mouse.lLastY) {
        raw_motion_seen = true;
        common_input_mouse_motion(mouse.lLastX, mouse.lLastY, 0);
    }
    if (mouse.usButtonFlags & RI_MOUSE_WHEEL)
        common_input_mouse_motion(0, 0, static_cast<SHORT>(mouse.usButtonData));
}

void pointer_moved(HWND window, LPARAM lparam) {
    const POINT at{static_cast<SHORT>(LOWORD(lparam)), static_cast<SHORT>(HIWORD(lparam))};
    if (centring) {
        centring = false;
        last_pointer = at;
        last_pointer_valid = true;
        return;
    }
    if (!raw_motion_seen && last_pointer_valid && (at.x != last_pointer.x || at.y != last_pointer.y))
        common_input_mouse_motion(at.x - last_pointer.x, at.y - last_pointer.y, 0);
    last_pointer = at;
    last_pointer_valid = true;
    // Without Raw Input the pointer must never reach the window's edge.
    if (!raw_motion_seen && captured) centre_pointer(window);
}

int32_t* pad_at(int32_t id) {
    if (id < 0 || id >= static_cast<int32_t>(open_pads.size()) || open_pads[id] < 0) return nullptr;
    return &open_pads[id];
}

int32_t axis_from_thumb(SHORT value, bool flip) {
    // XInput's Y axes point up, the joystick record's down.
    const int32_t v = flip ? -static_cast<int32_t>(value) - 1 : value;
    return v;
}

}  // namespace

bool win32_input_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        uint32_t code = (static_cast<uint32_t>(lparam) >> 16) & 0x7F;
        if (lparam & (1 << 24)) code |= 0x80;  // extended: arrows, right-hand keys, keypad Enter
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        if (code) common_input_key(static_cast<uint8_t>(code), down);
        return true;
    }
    case WM_INPUT:
        read_raw_input(lparam);
        return false;  // DefWindowProc cleans up after the raw input
    case WM_MOUSEMOVE:
        pointer_moved(window, lparam);
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        common_input_mouse_button(0, message == WM_LBUTTONDOWN);
        return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        common_input_mouse_button(1, message == WM_RBUTTONDOWN);
        return true;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        common_input_mouse_button(2, message == WM_MBUTTONDOWN);
        return true;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
        if (GET_XBUTTON_WPARAM(wparam) == XBUTTON1)
            common_input_mouse_button(3, message == WM_XBUTTONDOWN);
        return true;
    case WM_MOUSEWHEEL:
        if (!raw_motion_seen) common_input_mouse_motion(0, 0, GET_WHEEL_DELTA_WPARAM(wparam));
        return true;
    default:
        return false;
    }
}

void win32_input_window_created() {
    raw_motion_seen = false;
    captured = false;
    last_pointer_valid = false;
}

void win32_input_update_capture() {
    HWND window = active_window();
    const bool want = window && common_input_mouse_acquired();
    if (want) {
        // Clipped to the client area: a click never lands on another window.
        // A pixel in from its edges, so a full-screen window's clip is not
        // the whole screen, which Wine takes as no clip at all (and then
        // sends no raw motion).
        RECT client;
        GetClientRect(window, &client);
        InflateRect(&client, -1, -1);
        POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
        MapWindowPoints(window, nullptr, corners, 2);
        const RECT clip{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        ClipCursor(&clip);
        if (!captured) {
            SetCapture(window);
            centre_pointer(window);
            register_raw_mouse(window, true);
        }
        SetCursor(nullptr);
    } else if (captured) {
        register_raw_mouse(nullptr, false);
        ClipCursor(nullptr);
        ReleaseCapture();
    }
    captured = want;
}

int32_t backend_input_open() {
    // Gamepads are optional: without XInput the keyboard and mouse still work.
    if (!xinput_library) {
        xinput_library = LoadLibraryW(L"xinput1_4.dll");
        if (!xinput_library) xinput_library = LoadLibraryW(L"xinput9_1_0.dll");
        if (xinput_library)
            xinput_get_state = reinterpret_cast<xinput_get_state_fn>(
                reinterpret_cast<void*>(GetProcAddress(xinput_library, "XInputGetState")));
    }
    return PLAT_OK;
}

void backend_input_close() {
    open_pads.clear();
    if (captured) {
        register_raw_mouse(nullptr, false);
        ClipCursor(nullptr);
        ReleaseCapture();
    }
    captured = false;
    xinput_get_state = nullptr;
    if (xinput_library) FreeLibrary(xinput_library);
    xinput_library = nullptr;
}

void backend_input_pump() { backend_window_pump(); }

void backend_input_mouse_acquire_changed() { win32_input_update_capture(); }

std::vector<joystick_listing> backend_input_joysticks() {
    std::vector<joystick_listing> listing;
    if (!xinput_get_state) return listing;
    for (DWORD user = 0; user < XINPUT_PADS; ++user) {
        XINPUT_STATE state;
        if (xinput_get_state(user, &state) != ERROR_SUCCESS) continue;
        joystick_listing entry{};
        entry.guid_instance = plat_guid{user, GUID_TAG_XINPUT, GUID_TAG_PAD, {}};
        entry.guid_product = plat_guid{0x028E045E, GUID_TAG_XINPUT, GUID_TAG_PAD, {}};
        entry.name = "XInput Controller " + std::to_string(user + 1);
        listing.push_back(entry);
    }
    return listing;
}

int32_t backend_input_joystick_open(const plat_guid& guid_instance, int32_t* id) {
    if (guid_instance.data2 != GUID_TAG_XINPUT || guid_instance.data3 != GUID_TAG_PAD ||
        guid_instance.data1 >= XINPUT_PADS || !xinput_get_state)
        return PLAT_ERR_NO_DEVICE;
    XINPUT_STATE state;
    if (xinput_get_state(guid_instance.data1, &state) != ERROR_SUCCESS) return PLAT_ERR_NO_DEVICE;
    const int32_t user = static_cast<int32_t>(guid_instance.data1);
    for (int32_t slot = 0; slot < static_cast<int32_t>(open_pads.size()); ++slot) {
        if (open_pads[slot] < 0) {
            open_pads[slot] = user;
            *id = slot;
            return PLAT_OK;
        }
    }
    open_pads.push_back(user);
    *id = static_cast<int32_t>(open_pads.size()) - 1;
    return PLAT_OK;
}

void backend_input_joystick_close(int32_t id) {
    if (int32_t* pad = pad_at(id)) *pad = -1;
}

int32_t backend_input_joystick_poll(int32_t id) {
    int32_t* pad = pad_at(id);
    XINPUT_STATE state;
    if (!pad || !xinput_get_state || xinput_get_state(*pad, &state) != ERROR_SUCCESS)
        return PLAT_ERR_INPUT_LOST;
    return PLAT_OK;
}

int32_t backend_input_joystick_read(int32_t id, joystick_raw_state* out) {
    int32_t* pad = pad_at(id);
    XINPUT_STATE state;
    if (!pad || !xinput_get_state || xinput_get_state(*pad, &state) != ERROR_SUCCESS)
        return PLAT_ERR_INPUT_LOST;
    *out = joystick_raw_state{};
    for (int32_t& hat : out->hats) hat = -1;
    const XINPUT_GAMEPAD& g = state.Gamepad;
    out->axes[0] = axis_from_thumb(g.sThumbLX, false);
    out->axes[1] = axis_from_thumb(g.sThumbLY, true);
    // Both triggers share Z, as pads have long been presented: left one way, right the other.
    out->axes[2] = (g.bLeftTrigger - g.bRightTrigger) * 32767 / 255;
    out->axes[3] = axis_from_thumb(g.sThumbRX, false);
    out->axes[4] = axis_from_thumb(g.sThumbRY, true);
    const WORD buttons[] = {XINPUT_GAMEPAD_A,           XINPUT_GAMEPAD_B,
                            XINPUT_GAMEPAD_X,           XINPUT_GAMEPAD_Y,
                            XINPUT_GAMEPAD_LEFT_SHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER,
                            XINPUT_GAMEPAD_BACK,        XINPUT_GAMEPAD_START,
                            XINPUT_GAMEPAD_LEFT_THUMB,  XINPUT_GAMEPAD_RIGHT_THUMB};
    int index = 0;
    for (WORD button : buttons) out->buttons[index++] = (g.wButtons & button) ? 1 : 0;
    const bool up = g.wButtons & XINPUT_GAMEPAD_DPAD_UP;
    const bool down = g.wButtons & XINPUT_GAMEPAD_DPAD_DOWN;
    const bool left = g.wButtons & XINPUT_GAMEPAD_DPAD_LEFT;
    const bool right = g.wButtons & XINPUT_GAMEPAD_DPAD_RIGHT;
    // Hundredths of a degree clockwise from north; -1 centred.
    const int dx = (right ? 1 : 0) - (left ? 1 : 0), dy = (down ? 1 : 0) - (up ? 1 : 0);
    static const int32_t angles[3][3] = {{31500, 0, 4500}, {27000, -1, 9000}, {22500, 18000, 13500}};
    out->hats[0] = angles[dy + 1][dx + 1];
    return PLAT_OK;
}
