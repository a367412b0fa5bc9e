// Keyboard, mouse and joystick devices over SDL. Key and mouse events reach
// the shared device code through sdl_input_handle_event; joysticks are read
// straight from SDL.
#include <array>
#include <vector>

#include "platform/common/backend.h"
#include "platform/sdl/sdl_internal.h"

namespace {

// One opened joystick; a game controller is read through its mapping.
struct open_joystick {
    // The joystick is set in every slot in use and is what marks a slot as open. For a game
    // controller it is the controller's own joystick, which the controller owns; for a plain
    // joystick, controller stays null.
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr;
};

bool joysticks_up = false;                // SDL's joystick subsystems are initialised
bool relative_mode = false;               // we put the mouse in relative mode
std::vector<open_joystick> open_sticks;   // by id; closed slots are empty

// Marks a guid as one of ours: data1 carries SDL's joystick instance id.
constexpr uint16_t GUID_TAG_SDL = 0x5344;
// The two tags go into data2 and data3 of every listed instance guid, and
// backend_input_joystick_open refuses any guid that lacks either one.
constexpr uint16_t GUID_TAG_STICK = 0x4A53;

// SDL scan codes (USB usages) to classic PC scan codes.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> make_scancode_table() {
    // The table starts zeroed, so every SDL code not named below maps to 0; sdl_input_handle_event
    // treats 0 as no key and drops it.
    std::array<uint8_t, SDL_NUM_SCANCODES> table{};
    // Letters are mapped one by one by name, so nothing is assumed about the order of their PC
    // codes.
    const uint8_t letters[26] = {
        PLAT_KEY_A, PLAT_KEY_B, PLAT_KEY_C, PLAT_KEY_D, PLAT_KEY_E, PLAT_KEY_F, PLAT_KEY_G,
        PLAT_KEY_H, PLAT_KEY_I, PLAT_KEY_J, PLAT_KEY_K, PLAT_KEY_L, PLAT_KEY_M, PLAT_KEY_N,
        PLAT_KEY_O, PLAT_KEY_P, PLAT_KEY_Q, PLAT_KEY_R, PLAT_KEY_S, PLAT_KEY_T, PLAT_KEY_U,
        PLAT_KEY_V, PLAT_KEY_W, PLAT_KEY_X, PLAT_KEY_Y, PLAT_KEY_Z};
    for (int i = 0; i < 26; ++i) table[SDL_SCANCODE_A + i] = letters[i];
    // 1..9 and 0 run in the same order in both numberings.
    for (int i = 0; i < 10; ++i) table[SDL_SCANCODE_1 + i] = static_cast<uint8_t>(PLAT_KEY_1 + i);
    // F1 to F10 are taken as a run in both numberings, with F1 + 9 giving F10. F11 and later are
    // listed one by one in others.
    for (int i = 0; i < 10; ++i) table[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(PLAT_KEY_F1 + i);
    const std::pair<SDL_Scancode, uint8_t> others[] = {
        {SDL_SCANCODE_RETURN, PLAT_KEY_RETURN},        {SDL_SCANCODE_ESCAPE, PLAT_KEY_ESCAPE},
        {SDL_SCANCODE_BACKSPACE, PLAT_KEY_BACK},       {SDL_SCANCODE_TAB, PLAT_KEY_TAB},
        {SDL_SCANCODE_SPACE, PLAT_KEY_SPACE},          {SDL_SCANCODE_MINUS, PLAT_KEY_MINUS},
        {SDL_SCANCODE_EQUALS, PLAT_KEY_EQUALS},        {SDL_SCANCODE_LEFTBRACKET, PLAT_KEY_LBRACKET},
        {SDL_SCANCODE_RIGHTBRACKET, PLAT_KEY_RBRACKET}, {SDL_SCANCODE_BACKSLASH, PLAT_KEY_BACKSLASH},
        {SDL_SCANCODE_NONUSHASH, PLAT_KEY_BACKSLASH},  {SDL_SCANCODE_SEMICOLON, PLAT_KEY_SEMICOLON},
        {SDL_SCANCODE_APOSTROPHE, PLAT_KEY_APOSTROPHE}, {SDL_SCANCODE_GRAVE, PLAT_KEY_GRAVE},
        {SDL_SCANCODE_COMMA, PLAT_KEY_COMMA},          {SDL_SCANCODE_PERIOD, PLAT_KEY_PERIOD},
        {SDL_SCANCODE_SLASH, PLAT_KEY_SLASH},          {SDL_SCANCODE_CAPSLOCK, PLAT_KEY_CAPITAL},
        {SDL_SCANCODE_F11, PLAT_KEY_F11},              {SDL_SCANCODE_F12, PLAT_KEY_F12},
        {SDL_SCANCODE_F13, PLAT_KEY_F13},              {SDL_SCANCODE_F14, PLAT_KEY_F14},
        {SDL_SCANCODE_F15, PLAT_KEY_F15},              {SDL_SCANCODE_PRINTSCREEN, PLAT_KEY_SYSRQ},
        {SDL_SCANCODE_SCROLLLOCK, PLAT_KEY_SCROLL},    {SDL_SCANCODE_PAUSE, PLAT_KEY_PAUSE},
        {SDL_SCANCODE_INSERT, PLAT_KEY_INSERT},        {SDL_SCANCODE_HOME, PLAT_KEY_HOME},
        {SDL_SCANCODE_PAGEUP, PLAT_KEY_PRIOR},         {SDL_SCANCODE_DELETE, PLAT_KEY_DELETE},
        {SDL_SCANCODE_END, PLAT_KEY_END},              {SDL_SCANCODE_PAGEDOWN, PLAT_KEY_NEXT},
        {SDL_SCANCODE_RIGHT, PLAT_KEY_RIGHT},          {SDL_SCANCODE_LEFT, PLAT_KEY_LEFT},
        {SDL_SCANCODE_DOWN, PLAT_KEY_DOWN},            {SDL_SCANCODE_UP, PLAT_KEY_UP},
        {SDL_SCANCODE_NUMLOCKCLEAR, PLAT_KEY_NUMLOCK}, {SDL_SCANCODE_KP_DIVIDE, PLAT_KEY_DIVIDE},
        {SDL_SCANCODE_KP_MULTIPLY, PLAT_KEY_MULTIPLY}, {SDL_SCANCODE_KP_MINUS, PLAT_KEY_SUBTRACT},
        {SDL_SCANCODE_KP_PLUS, PLAT_KEY_ADD},          {SDL_SCANCODE_KP_ENTER, PLAT_KEY_NUMPADENTER},
        {SDL_SCANCODE_KP_1, PLAT_KEY_NUMPAD1},         {SDL_SCANCODE_KP_2, PLAT_KEY_NUMPAD2},
        {SDL_SCANCODE_KP_3, PLAT_KEY_NUMPAD3},         {SDL_SCANCODE_KP_4, PLAT_KEY_NUMPAD4},
        {SDL_SCANCODE_KP_5, PLAT_KEY_NUMPAD5},         {SDL_SCANCODE_KP_6, PLAT_KEY_NUMPAD6},
        {SDL_SCANCODE_KP_7, PLAT_KEY_NUMPAD7},         {SDL_SCANCODE_KP_8, PLAT_KEY_NUMPAD8},
        {SDL_SCANCODE_KP_9, PLAT_KEY_NUMPAD9},         {SDL_SCANCODE_KP_0, PLAT_KEY_NUMPAD0},
        {SDL_SCANCODE_KP_PERIOD, PLAT_KEY_DECIMAL},    {SDL_SCANCODE_NONUSBACKSLASH, PLAT_KEY_OEM_102},
        {SDL_SCANCODE_APPLICATION, PLAT_KEY_APPS},     {SDL_SCANCODE_POWER, PLAT_KEY_POWER},
        {SDL_SCANCODE_KP_EQUALS, PLAT_KEY_NUMPADEQUALS}, {SDL_SCANCODE_KP_COMMA, PLAT_KEY_NUMPADCOMMA},
        {SDL_SCANCODE_MUTE, PLAT_KEY_MUTE},            {SDL_SCANCODE_VOLUMEUP, PLAT_KEY_VOLUMEUP},
        {SDL_SCANCODE_VOLUMEDOWN, PLAT_KEY_VOLUMEDOWN}, {SDL_SCANCODE_INTERNATIONAL1, PLAT_KEY_ABNT_C1},
        {SDL_SCANCODE_INTERNATIONAL2, PLAT_KEY_KANA},  {SDL_SCANCODE_INTERNATIONAL3, PLAT_KEY_YEN},
        {SDL_SCANCODE_INTERNATIONAL4, PLAT_KEY_CONVERT}, {SDL_SCANCODE_INTERNATIONAL5, PLAT_KEY_NOCONVERT},
        {SDL_SCANCODE_SYSREQ, PLAT_KEY_SYSRQ},         {SDL_SCANCODE_LCTRL, PLAT_KEY_LCONTROL},
        {SDL_SCANCODE_LSHIFT, PLAT_KEY_LSHIFT},        {SDL_SCANCODE_LALT, PLAT_KEY_LALT},
        {SDL_SCANCODE_LGUI, PLAT_KEY_LWIN},            {SDL_SCANCODE_RCTRL, PLAT_KEY_RCONTROL},
        {SDL_SCANCODE_RSHIFT, PLAT_KEY_RSHIFT},        {SDL_SCANCODE_RALT, PLAT_KEY_RALT},
        {SDL_SCANCODE_RGUI, PLAT_KEY_RWIN},            {SDL_SCANCODE_AUDIONEXT, PLAT_KEY_NEXTTRACK},
        {SDL_SCANCODE_AUDIOPREV, PLAT_KEY_PREVTRACK},  {SDL_SCANCODE_AUDIOSTOP, PLAT_KEY_MEDIASTOP},
        {SDL_SCANCODE_AUDIOPLAY, PLAT_KEY_PLAYPAUSE},  {SDL_SCANCODE_AUDIOMUTE, PLAT_KEY_MUTE},
        {SDL_SCANCODE_CALCULATOR, PLAT_KEY_CALCULATOR}, {SDL_SCANCODE_AC_HOME, PLAT_KEY_WEBHOME},
        {SDL_SCANCODE_SLEEP, PLAT_KEY_SLEEP},
    };
    // No SDL code appears twice in others, so the order of the pairs does not matter. Several SDL
    // keys do share one PC code: both backslash keys, print screen and SysRq, and the two mute
    // keys.
    for (const auto& [sdl, pc] : others) table[sdl] = pc;
    return table;
}
// The table is built at compile time. The asserts check one entry from others, the end of the
// digit run (i = 9 gives 0) and the end of the F-key run.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> scancode_table = make_scancode_table();
static_assert(scancode_table[SDL_SCANCODE_ESCAPE] == PLAT_KEY_ESCAPE);
static_assert(scancode_table[SDL_SCANCODE_0] == PLAT_KEY_0);
static_assert(scancode_table[SDL_SCANCODE_F10] == PLAT_KEY_F10);

bool window_has_focus() {
    SDL_Window* window = sdl_window();
    // With no window there is no focus, so relative mode is never wanted then.
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS);
}

// Relative mode (pointer hidden and held, motion unbounded by the screen's
// edges) while a mouse is acquired and the game window has the focus; the
// pointer is free again whenever the user switches away.
void update_relative_mode() {
    bool want = common_input_mouse_acquired() && window_has_focus();
    if (want == relative_mode) return;
    // If SDL refuses to enter relative mode, relative_mode stays false, so the next focus change
    // or acquire tries again. Leaving relative mode is always recorded, whatever SDL returns.
    if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) == 0 || !want) relative_mode = want;
}

// SDL's buttons to the record's: left, right, middle, first extra.
int button_index(uint8_t sdl_button) {
    // Any other button, such as X2, gives -1, and that value is passed on to the shared code as
    // is.
    switch (sdl_button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
    }
}

// The SDL device index of a joystick instance id, or -1 if it is not attached.
int device_index_of(SDL_JoystickID instance_id) {
    // Device indexes shift as other devices arrive or leave, while an instance id stays the same
    // as long as its device is attached. So the index is looked up afresh on every open.
    if (!joysticks_up) return -1;
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == instance_id) return i;
    return -1;
}

open_joystick* stick_at(int32_t id) {
    // Returns null for an id out of range, and also for a slot that backend_input_joystick_close
    // has emptied.
    if (id < 0 || id >= static_cast<int32_t>(open_sticks.size())) return nullptr;
    open_joystick* stick = &open_sticks[id];
    return stick->joystick ? stick : nullptr;
}

// SDL hats to hundredths of a degree clockwise from north; -1 centred.
int32_t hat_angle(uint8_t hat) {
    // Diagonals are SDL's combined bits: up plus right is SDL_HAT_RIGHTUP, which gives 4500. Any
    // other combination, such as up and down at once, falls through to -1 and reads as centred.
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1;
    }
}

void read_controller(SDL_GameController* pad, joystick_raw_state* out) {
    // The left stick fills axes 0 and 1 and the right stick fills axes 3 and 4, with Z between
    // them for the triggers.
    out->axes[0] = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    out->axes[1] = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    // Both triggers share Z, as pads have long been presented: left pushes one way, right the other.
    int32_t left = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    int32_t right = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    // Each trigger reads 0 to 32767. Z is +32767 with the left trigger fully in, 0 with both
    // equal, and -32767 with the right trigger fully in.
    out->axes[2] = left - right;
    out->axes[3] = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
    out->axes[4] = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY);
    // The buttons are written to buttons[0] onward in this order, so A is button 0 and Guide is
    // button 10.
    const SDL_GameControllerButton buttons[] = {
        SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_X,         SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,
        SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK,
        SDL_CONTROLLER_BUTTON_GUIDE};
    int index = 0;
    for (SDL_GameControllerButton button : buttons)
        out->buttons[index++] = SDL_GameControllerGetButton(pad, button) ? 1 : 0;
    // The d-pad becomes the single hat: each pressed direction sets its SDL bit, and hat_angle
    // turns the combined bits into an angle.
    uint8_t hat = SDL_HAT_CENTERED;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP)) hat |= SDL_HAT_UP;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) hat |= SDL_HAT_DOWN;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) hat |= SDL_HAT_LEFT;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) hat |= SDL_HAT_RIGHT;
    out->hats[0] = hat_angle(hat);
}

void read_plain_joystick(SDL_Joystick* stick, joystick_raw_state* out) {
    int axes = SDL_JoystickNumAxes(stick);
    // Each loop stops at the smaller of the device's count and the record's array size. Entries
    // past the device's count keep the values the caller set.
    for (int i = 0; i < JOYSTICK_AXIS_COUNT && i < axes; ++i) out->axes[i] = SDL_JoystickGetAxis(stick, i);
    int hats = SDL_JoystickNumHats(stick);
    for (int i = 0; i < JOYSTICK_HAT_COUNT && i < hats; ++i)
        out->hats[i] = hat_angle(SDL_JoystickGetHat(stick, i));
    int buttons = SDL_JoystickNumButtons(stick);
    for (int i = 0; i < JOYSTICK_BUTTON_COUNT && i < buttons; ++i)
        out->buttons[i] = SDL_JoystickGetButton(stick, i) ? 1 : 0;
}

}  // namespace

void sdl_input_handle_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        SDL_Scancode code = event.key.keysym.scancode;
        // Codes outside the table, and codes mapped to 0, are dropped, so unmapped keys never
        // reach the shared key state.
        if (code > SDL_SCANCODE_UNKNOWN && code < SDL_NUM_SCANCODES && scancode_table[code])
            common_input_key(scancode_table[code], event.type == SDL_KEYDOWN);
        break;
    }
    case SDL_MOUSEMOTION:
        common_input_mouse_motion(event.motion.xrel, event.motion.yrel, 0);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        common_input_mouse_button(button_index(event.button.button),
                                  event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL: {
        // One notch is 120 units, away from the user positive.
        int32_t notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                          : event.wheel.y;
        // One notch forward gives y = 1 and so 120; with SDL_MOUSEWHEEL_FLIPPED the same y = 1
        // gives -120.
        common_input_mouse_motion(0, 0, notches * 120);
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Releases made while another window has the focus never reach us.
            common_input_release_all();
            // This runs after the release, while the window has no focus, so relative mode is left
            // and the pointer is free in the other window.
            update_relative_mode();
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            // Relative mode comes back only if the shared code still has the mouse acquired.
            update_relative_mode();
        }
        break;
    default:
        // Joysticks that arrive or leave are found at the next enumeration or read.
        break;
    }
}

int32_t backend_input_open() {
    // Joysticks are optional: without SDL's joystick support the keyboard and
    // mouse still work and no joystick is listed.
    joysticks_up = SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
    return PLAT_OK;
}

void backend_input_close() {
    // Each slot is closed through backend_input_joystick_close, which skips empty slots. This
    // happens before the subsystem quits, so no handle outlives it.
    for (int32_t id = 0; id < static_cast<int32_t>(open_sticks.size()); ++id)
        backend_input_joystick_close(id);
    open_sticks.clear();
    if (relative_mode) SDL_SetRelativeMouseMode(SDL_FALSE);
    relative_mode = false;
    if (joysticks_up) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    joysticks_up = false;
}

// SDL delivers input only as events, so pumping the window's event queue is what feeds
// sdl_input_handle_event.
void backend_input_pump() { backend_window_pump(); }

void backend_input_mouse_acquire_changed() { update_relative_mode(); }

std::vector<joystick_listing> backend_input_joysticks() {
    std::vector<joystick_listing> listing;
    if (!joysticks_up) return listing;
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        SDL_JoystickID instance_id = SDL_JoystickGetDeviceInstanceID(i);
        // SDL returns a negative id for a device it cannot report, and such devices are left out
        // of the listing.
        if (instance_id < 0) continue;
        SDL_JoystickGUID product = SDL_JoystickGetDeviceGUID(i);
        joystick_listing entry{};
        // data1 carries the instance id and data2 and data3 carry the tags; these are all that
        // backend_input_joystick_open reads back. data4 is filled below from the leading bytes of
        // the product GUID.
        entry.guid_instance = plat_guid{static_cast<uint32_t>(instance_id), GUID_TAG_SDL,
                                        GUID_TAG_STICK, {}};
        static_assert(sizeof product.data == sizeof(plat_guid));
        // guid_product is SDL's product GUID copied whole, and the assert keeps the two sizes
        // equal.
        SDL_memcpy(&entry.guid_product, product.data, sizeof(plat_guid));
        SDL_memcpy(entry.guid_instance.data4, product.data, sizeof entry.guid_instance.data4);
        // A game controller is named by its mapping and any other device by its device name; a
        // missing name becomes "Joystick".
        const char* name = SDL_IsGameController(i) ? SDL_GameControllerNameForIndex(i)
                                                   : SDL_JoystickNameForIndex(i);
        entry.name = name ? name : "Joystick";
        listing.push_back(entry);
    }
    return listing;
}

int32_t backend_input_joystick_open(const plat_guid& guid_instance, int32_t* id) {
    if (guid_instance.data2 != GUID_TAG_SDL || guid_instance.data3 != GUID_TAG_STICK)
        return PLAT_ERR_NO_DEVICE;
    int index = device_index_of(static_cast<SDL_JoystickID>(guid_instance.data1));
    if (index < 0) return PLAT_ERR_NO_DEVICE;
    open_joystick stick;
    // A game controller is opened through its mapping first. If that fails, or the device has no
    // mapping, it is opened as a plain joystick. If no joystick results, a controller that did
    // open is closed again.
    if (SDL_IsGameController(index)) {
        stick.controller = SDL_GameControllerOpen(index);
        if (stick.controller) stick.joystick = SDL_GameControllerGetJoystick(stick.controller);
    }
    if (!stick.joystick) stick.joystick = SDL_JoystickOpen(index);
    if (!stick.joystick) {
        if (stick.controller) SDL_GameControllerClose(stick.controller);
        return PLAT_ERR_NO_DEVICE;
    }
    // The first empty slot is reused, so ids stay small: with slots [open, empty, open], the new
    // stick gets id 1. The vector grows only when no slot is free.
    for (int32_t slot = 0; slot < static_cast<int32_t>(open_sticks.size()); ++slot) {
        if (!open_sticks[slot].joystick) {
            open_sticks[slot] = stick;
            *id = slot;
            return PLAT_OK;
        }
    }
    open_sticks.push_back(stick);
    *id = static_cast<int32_t>(open_sticks.size()) - 1;
    return PLAT_OK;
}

void backend_input_joystick_close(int32_t id) {
    open_joystick* stick = stick_at(id);
    if (!stick) return;
    if (stick->controller)
        SDL_GameControllerClose(stick->controller);  // closes its joystick too
    else
        SDL_JoystickClose(stick->joystick);
    *stick = open_joystick{};
}

int32_t backend_input_joystick_poll(int32_t id) {
    open_joystick* stick = stick_at(id);
    // SDL_JoystickUpdate refreshes the state of every joystick and may find this one detached, so
    // attachment is checked both before and after it.
    if (!stick || !SDL_JoystickGetAttached(stick->joystick)) return PLAT_ERR_INPUT_LOST;
    SDL_JoystickUpdate();
    return SDL_JoystickGetAttached(stick->joystick) ? PLAT_OK : PLAT_ERR_INPUT_LOST;
}

int32_t backend_input_joystick_read(int32_t id, joystick_raw_state* out) {
    open_joystick* stick = stick_at(id);
    if (!stick || !SDL_JoystickGetAttached(stick->joystick)) return PLAT_ERR_INPUT_LOST;
    *out = joystick_raw_state{};
    for (int32_t& hat : out->hats) hat = -1;
    if (stick->controller)
        read_controller(stick->controller, out);
    else
        read_plain_joystick(stick->joystick, out);
    return PLAT_OK;
}
