/// @file
/// Input devices: an input object, through which the system keyboard, the
/// system mouse and attached joysticks are found and opened as devices. A
/// device is created, given a cooperative level and a data format (which
/// fixes the layout of its state record), acquired, read as an immediate
/// snapshot, unacquired and released.
///
/// Results are PLAT_OK (0) or a PLAT_ERR_* code (platform/window.h), with one
/// success code besides PLAT_OK: PLAT_INPUT_NOEFFECT from a poll that had
/// nothing to do.
#pragma once

#include <cstddef>
#include <cstdint>

#include "window.h"
#include "api.h"

GRUMBO_API_BEGIN

struct plat_input;         ///< the input object
struct plat_input_device;  ///< one opened device; references are counted

/// The version the input object is asked for.
constexpr uint32_t PLAT_INPUT_VERSION = 0x0700;

/// A success code that is not PLAT_OK: the call had nothing to do (a poll of
/// a device that the back end keeps up to date by itself).
constexpr int32_t PLAT_INPUT_NOEFFECT = 0x100;
/// The device must be acquired first (or was unacquired behind the caller's back).
constexpr int32_t PLAT_ERR_NOT_ACQUIRED = 0x101;
/// The device went away (a joystick was unplugged).
constexpr int32_t PLAT_ERR_INPUT_LOST = 0x102;

/// A 16-byte device identifier.
struct plat_guid {
    uint32_t data1;    ///< first 4 bytes
    uint16_t data2;    ///< next 2
    uint16_t data3;    ///< next 2
    uint8_t data4[8];  ///< last 8
};
static_assert(sizeof(plat_guid) == 16);

/// The system keyboard and the system mouse.
///@{
constexpr plat_guid PLAT_GUID_SYS_KEYBOARD{0x6F1D2B61, 0xD5A0, 0x11CF,
                                           {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr plat_guid PLAT_GUID_SYS_MOUSE{0x6F1D2B60, 0xD5A0, 0x11CF,
                                        {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
///@}

/// Whether two identifiers are the same 16 bytes.
bool plat_guid_equal(const plat_guid& a, const plat_guid& b);

/// What enumeration reports about one device.
struct plat_input_device_instance {
    uint32_t size;               ///< sizeof(plat_input_device_instance)
    plat_guid guid_instance;     ///< this device; hand it to plat_input_create_device
    plat_guid guid_product;      ///< its make and model
    uint32_t dev_type;           ///< PLAT_DEVTYPE_*
    char instance_name[260];     ///< NUL-terminated
    char product_name[260];      ///< NUL-terminated
};

/// Kinds of device, for enumeration and data formats.
///@{
constexpr uint32_t PLAT_DEVTYPE_MOUSE = 2;
constexpr uint32_t PLAT_DEVTYPE_KEYBOARD = 3;
constexpr uint32_t PLAT_DEVTYPE_JOYSTICK = 4;
///@}
/// Enumerate only devices that are attached now.
constexpr uint32_t PLAT_EDFL_ATTACHEDONLY = 1;
/// What an enumeration callback returns.
///@{
constexpr int32_t PLAT_ENUM_STOP = 0;
constexpr int32_t PLAT_ENUM_CONTINUE = 1;
///@}
/// Called by plat_input_enum_devices once for each device found, with the
/// caller's `context`; returns PLAT_ENUM_CONTINUE or PLAT_ENUM_STOP.
using plat_enum_devices_callback = int32_t (*)(const plat_input_device_instance* instance,
                                               void* context);

/// Cooperative level bits: exactly one of exclusive/non-exclusive and one of
/// foreground/background.
///@{
constexpr uint32_t PLAT_DISCL_EXCLUSIVE = 0x01;
constexpr uint32_t PLAT_DISCL_NONEXCLUSIVE = 0x02;
constexpr uint32_t PLAT_DISCL_FOREGROUND = 0x04;
constexpr uint32_t PLAT_DISCL_BACKGROUND = 0x08;
///@}

// --- state records -------------------------------------------------------------
/// The keyboard record: 256 bytes indexed by PLAT_KEY_* codes, 0x80 while down.
constexpr uint32_t PLAT_KEYBOARD_STATE_SIZE = 256;

/// The mouse record: movement since the previous read, wheel in lZ, buttons
/// 0x80 while down (0 is the primary button).
struct plat_mouse_state {
    int32_t lX;             ///< movement to the right
    int32_t lY;             ///< movement down
    int32_t lZ;             ///< wheel
    uint8_t rgbButtons[4];  ///< buttons, 0x80 while down
};
static_assert(sizeof(plat_mouse_state) == 16);
static_assert(offsetof(plat_mouse_state, lZ) == 8);
static_assert(offsetof(plat_mouse_state, rgbButtons) == 12);

/// The joystick record: absolute axes within the ranges set on the device
/// (0 to 65535 unless set), point-of-view hats in hundredths of a degree
/// clockwise from north (0xFFFFFFFF when centred), buttons 0x80 while down.
struct plat_joystick_state {
    int32_t lX;              ///< X axis (left stick across)
    int32_t lY;              ///< Y axis (left stick down)
    int32_t lZ;              ///< Z axis
    int32_t lRx;             ///< X rotation (right stick across)
    int32_t lRy;             ///< Y rotation (right stick down)
    int32_t lRz;             ///< Z rotation
    int32_t rglSlider[2];    ///< sliders
    uint32_t rgdwPOV[4];     ///< point-of-view hats
    uint8_t rgbButtons[32];  ///< buttons, 0x80 while down
};
static_assert(sizeof(plat_joystick_state) == 80);
static_assert(offsetof(plat_joystick_state, rglSlider) == 24);
static_assert(offsetof(plat_joystick_state, rgdwPOV) == 32);
static_assert(offsetof(plat_joystick_state, rgbButtons) == 48);

/// A data format names the record a device fills.
struct plat_data_format {
    uint32_t dev_type;     ///< the kind of device it fits
    uint32_t record_size;  ///< bytes of the record
};
/// The data formats of the keyboard, mouse and joystick records.
///@{
inline constexpr plat_data_format plat_df_keyboard{PLAT_DEVTYPE_KEYBOARD, PLAT_KEYBOARD_STATE_SIZE};
inline constexpr plat_data_format plat_df_mouse{PLAT_DEVTYPE_MOUSE, sizeof(plat_mouse_state)};
inline constexpr plat_data_format plat_df_joystick{PLAT_DEVTYPE_JOYSTICK,
                                                   sizeof(plat_joystick_state)};
///@}

// --- properties ------------------------------------------------------------------
/// The head of every property record given to plat_input_device_set_property.
struct plat_prop_header {
    uint32_t size;         ///< the whole property record
    uint32_t header_size;  ///< sizeof(plat_prop_header)
    uint32_t object;       ///< which part of the device (see `how`)
    uint32_t how;          ///< PLAT_PH_DEVICE or PLAT_PH_BYOFFSET
};
static_assert(sizeof(plat_prop_header) == 16);

/// The PLAT_PROP_RANGE record: an axis' lowest and highest value.
struct plat_prop_range {
    plat_prop_header header;  ///< size, header_size, the axis' offset, PLAT_PH_BYOFFSET
    int32_t lMin;             ///< lowest value
    int32_t lMax;             ///< highest value
};
static_assert(sizeof(plat_prop_range) == 24);

/// What plat_prop_header::object names: the whole device, or a part by its
/// offset in the device's record (PLAT_JOFS_*).
///@{
constexpr uint32_t PLAT_PH_DEVICE = 0;
constexpr uint32_t PLAT_PH_BYOFFSET = 1;
///@}
/// The range of an absolute axis; takes a plat_prop_range with lMin < lMax.
constexpr uint32_t PLAT_PROP_RANGE = 4;
/// Offsets of the joystick record's axes, for PLAT_PH_BYOFFSET.
///@{
constexpr uint32_t PLAT_JOFS_X = 0;
constexpr uint32_t PLAT_JOFS_Y = 4;
constexpr uint32_t PLAT_JOFS_Z = 8;
constexpr uint32_t PLAT_JOFS_RX = 12;
constexpr uint32_t PLAT_JOFS_RY = 16;
constexpr uint32_t PLAT_JOFS_RZ = 20;
///@}

// --- the input object ------------------------------------------------------------
/// `instance` is the program's instance (app_instance, may be null);
/// `version` must be PLAT_INPUT_VERSION.
int32_t plat_input_create(plat_instance instance, uint32_t version, plat_input** out);
/// Calls `callback` for each device of `dev_type` until it returns PLAT_ENUM_STOP.
int32_t plat_input_enum_devices(plat_input* input, uint32_t dev_type,
                                plat_enum_devices_callback callback, void* context,
                                uint32_t flags);
/// Opens the device named by `guid`: PLAT_GUID_SYS_KEYBOARD, PLAT_GUID_SYS_MOUSE
/// or a guid_instance from enumeration; PLAT_ERR_NO_DEVICE for anything else.
int32_t plat_input_create_device(plat_input* input, const plat_guid* guid,
                                 plat_input_device** out);
/// Releases the input object; its devices stay until released.
void plat_input_release(plat_input* input);

// --- devices ---------------------------------------------------------------------
/// A second reference to the device through the interface that offers
/// plat_input_device_poll (every device here has it). Release both.
int32_t plat_input_device_query_pollable(plat_input_device* device, plat_input_device** out);
/// `window` is the program's window (main_window). A background device may be
/// given none; a foreground one needs it.
int32_t plat_input_device_set_cooperative_level(plat_input_device* device, plat_window* window,
                                                uint32_t flags);
/// The format must fit the kind of device; not while acquired.
int32_t plat_input_device_set_data_format(plat_input_device* device,
                                          const plat_data_format* format);
/// PLAT_PROP_RANGE on a joystick axis; not while acquired.
int32_t plat_input_device_set_property(plat_input_device* device, uint32_t property,
                                       const plat_prop_header* header);
/// Starts the flow of input; needs a data format. Acquiring twice is PLAT_OK.
int32_t plat_input_device_acquire(plat_input_device* device);
/// PLAT_INPUT_NOEFFECT if the device was not acquired.
int32_t plat_input_device_unacquire(plat_input_device* device);
/// Brings the device's state up to date: PLAT_OK, or PLAT_INPUT_NOEFFECT when
/// the back end keeps it up to date by itself.
int32_t plat_input_device_poll(plat_input_device* device);
/// Fills `record` (exactly the data format's size) with the immediate state.
/// The mouse's movement and a press that came and went since the previous
/// read are reported once, by this read.
int32_t plat_input_device_get_state(plat_input_device* device, uint32_t size, void* record);
/// Fills `record` (exactly the data format's size; keyboards and mice) with
/// the presses the latest plat_input_device_get_state took in: 0x80 for each
/// key or button that went down at least once since the read before it (or
/// the acquire), 0 for the others. A key held all along is 0; a tap that came
/// and went between the two reads is 0x80. Before any read, all zero.
int32_t plat_input_device_get_presses(plat_input_device* device, uint32_t size, void* record);
/// Drops one reference; the last one unacquires and closes the device.
void plat_input_device_release(plat_input_device* device);

// --- key codes ------------------------------------------------------------------
/// The classic PC scan codes that index the keyboard record, named after their keys.
///@{
constexpr uint8_t PLAT_KEY_ESCAPE = 0x01;
constexpr uint8_t PLAT_KEY_1 = 0x02;
constexpr uint8_t PLAT_KEY_2 = 0x03;
constexpr uint8_t PLAT_KEY_3 = 0x04;
constexpr uint8_t PLAT_KEY_4 = 0x05;
constexpr uint8_t PLAT_KEY_5 = 0x06;
constexpr uint8_t PLAT_KEY_6 = 0x07;
constexpr uint8_t PLAT_KEY_7 = 0x08;
constexpr uint8_t PLAT_KEY_8 = 0x09;
constexpr uint8_t PLAT_KEY_9 = 0x0A;
constexpr uint8_t PLAT_KEY_0 = 0x0B;
constexpr uint8_t PLAT_KEY_MINUS = 0x0C;
constexpr uint8_t PLAT_KEY_EQUALS = 0x0D;
constexpr uint8_t PLAT_KEY_BACK = 0x0E;
constexpr uint8_t PLAT_KEY_TAB = 0x0F;
constexpr uint8_t PLAT_KEY_Q = 0x10;
constexpr uint8_t PLAT_KEY_W = 0x11;
constexpr uint8_t PLAT_KEY_E = 0x12;
constexpr uint8_t PLAT_KEY_R = 0x13;
constexpr uint8_t PLAT_KEY_T = 0x14;
constexpr uint8_t PLAT_KEY_Y = 0x15;
constexpr uint8_t PLAT_KEY_U = 0x16;
constexpr uint8_t PLAT_KEY_I = 0x17;
constexpr uint8_t PLAT_KEY_O = 0x18;
constexpr uint8_t PLAT_KEY_P = 0x19;
constexpr uint8_t PLAT_KEY_LBRACKET = 0x1A;
constexpr uint8_t PLAT_KEY_RBRACKET = 0x1B;
constexpr uint8_t PLAT_KEY_RETURN = 0x1C;
constexpr uint8_t PLAT_KEY_LCONTROL = 0x1D;
constexpr uint8_t PLAT_KEY_A = 0x1E;
constexpr uint8_t PLAT_KEY_S = 0x1F;
constexpr uint8_t PLAT_KEY_D = 0x20;
constexpr uint8_t PLAT_KEY_F = 0x21;
constexpr uint8_t PLAT_KEY_G = 0x22;
constexpr uint8_t PLAT_KEY_H = 0x23;
constexpr uint8_t PLAT_KEY_J = 0x24;
constexpr uint8_t PLAT_KEY_K = 0x25;
constexpr uint8_t PLAT_KEY_L = 0x26;
constexpr uint8_t PLAT_KEY_SEMICOLON = 0x27;
constexpr uint8_t PLAT_KEY_APOSTROPHE = 0x28;
constexpr uint8_t PLAT_KEY_GRAVE = 0x29;
constexpr uint8_t PLAT_KEY_LSHIFT = 0x2A;
constexpr uint8_t PLAT_KEY_BACKSLASH = 0x2B;
constexpr uint8_t PLAT_KEY_Z = 0x2C;
constexpr uint8_t PLAT_KEY_X = 0x2D;
constexpr uint8_t PLAT_KEY_C = 0x2E;
constexpr uint8_t PLAT_KEY_V = 0x2F;
constexpr uint8_t PLAT_KEY_B = 0x30;
constexpr uint8_t PLAT_KEY_N = 0x31;
constexpr uint8_t PLAT_KEY_M = 0x32;
constexpr uint8_t PLAT_KEY_COMMA = 0x33;
constexpr uint8_t PLAT_KEY_PERIOD = 0x34;
constexpr uint8_t PLAT_KEY_SLASH = 0x35;
constexpr uint8_t PLAT_KEY_RSHIFT = 0x36;
constexpr uint8_t PLAT_KEY_MULTIPLY = 0x37;  ///< * on the keypad
constexpr uint8_t PLAT_KEY_LALT = 0x38;
constexpr uint8_t PLAT_KEY_SPACE = 0x39;
constexpr uint8_t PLAT_KEY_CAPITAL = 0x3A;  ///< Caps Lock
constexpr uint8_t PLAT_KEY_F1 = 0x3B;
constexpr uint8_t PLAT_KEY_F2 = 0x3C;
constexpr uint8_t PLAT_KEY_F3 = 0x3D;
constexpr uint8_t PLAT_KEY_F4 = 0x3E;
constexpr uint8_t PLAT_KEY_F5 = 0x3F;
constexpr uint8_t PLAT_KEY_F6 = 0x40;
constexpr uint8_t PLAT_KEY_F7 = 0x41;
constexpr uint8_t PLAT_KEY_F8 = 0x42;
constexpr uint8_t PLAT_KEY_F9 = 0x43;
constexpr uint8_t PLAT_KEY_F10 = 0x44;
constexpr uint8_t PLAT_KEY_NUMLOCK = 0x45;
constexpr uint8_t PLAT_KEY_SCROLL = 0x46;
constexpr uint8_t PLAT_KEY_NUMPAD7 = 0x47;
constexpr uint8_t PLAT_KEY_NUMPAD8 = 0x48;
constexpr uint8_t PLAT_KEY_NUMPAD9 = 0x49;
constexpr uint8_t PLAT_KEY_SUBTRACT = 0x4A;  ///< - on the keypad
constexpr uint8_t PLAT_KEY_NUMPAD4 = 0x4B;
constexpr uint8_t PLAT_KEY_NUMPAD5 = 0x4C;
constexpr uint8_t PLAT_KEY_NUMPAD6 = 0x4D;
constexpr uint8_t PLAT_KEY_ADD = 0x4E;  ///< + on the keypad
constexpr uint8_t PLAT_KEY_NUMPAD1 = 0x4F;
constexpr uint8_t PLAT_KEY_NUMPAD2 = 0x50;
constexpr uint8_t PLAT_KEY_NUMPAD3 = 0x51;
constexpr uint8_t PLAT_KEY_NUMPAD0 = 0x52;
constexpr uint8_t PLAT_KEY_DECIMAL = 0x53;  ///< . on the keypad
constexpr uint8_t PLAT_KEY_OEM_102 = 0x56;  ///< the extra key left of Z on 102-key boards
constexpr uint8_t PLAT_KEY_F11 = 0x57;
constexpr uint8_t PLAT_KEY_F12 = 0x58;
constexpr uint8_t PLAT_KEY_F13 = 0x64;
constexpr uint8_t PLAT_KEY_F14 = 0x65;
constexpr uint8_t PLAT_KEY_F15 = 0x66;
constexpr uint8_t PLAT_KEY_KANA = 0x70;
constexpr uint8_t PLAT_KEY_ABNT_C1 = 0x73;
constexpr uint8_t PLAT_KEY_CONVERT = 0x79;
constexpr uint8_t PLAT_KEY_NOCONVERT = 0x7B;
constexpr uint8_t PLAT_KEY_YEN = 0x7D;
constexpr uint8_t PLAT_KEY_ABNT_C2 = 0x7E;
constexpr uint8_t PLAT_KEY_NUMPADEQUALS = 0x8D;
constexpr uint8_t PLAT_KEY_PREVTRACK = 0x90;
constexpr uint8_t PLAT_KEY_NEXTTRACK = 0x99;
constexpr uint8_t PLAT_KEY_NUMPADENTER = 0x9C;
constexpr uint8_t PLAT_KEY_RCONTROL = 0x9D;
constexpr uint8_t PLAT_KEY_MUTE = 0xA0;
constexpr uint8_t PLAT_KEY_CALCULATOR = 0xA1;
constexpr uint8_t PLAT_KEY_PLAYPAUSE = 0xA2;
constexpr uint8_t PLAT_KEY_MEDIASTOP = 0xA4;
constexpr uint8_t PLAT_KEY_VOLUMEDOWN = 0xAE;
constexpr uint8_t PLAT_KEY_VOLUMEUP = 0xB0;
constexpr uint8_t PLAT_KEY_WEBHOME = 0xB2;
constexpr uint8_t PLAT_KEY_NUMPADCOMMA = 0xB3;
constexpr uint8_t PLAT_KEY_DIVIDE = 0xB5;  ///< / on the keypad
constexpr uint8_t PLAT_KEY_SYSRQ = 0xB7;   ///< Print Screen
constexpr uint8_t PLAT_KEY_RALT = 0xB8;
constexpr uint8_t PLAT_KEY_PAUSE = 0xC5;
constexpr uint8_t PLAT_KEY_HOME = 0xC7;
constexpr uint8_t PLAT_KEY_UP = 0xC8;
constexpr uint8_t PLAT_KEY_PRIOR = 0xC9;  ///< Page Up
constexpr uint8_t PLAT_KEY_LEFT = 0xCB;
constexpr uint8_t PLAT_KEY_RIGHT = 0xCD;
constexpr uint8_t PLAT_KEY_END = 0xCF;
constexpr uint8_t PLAT_KEY_DOWN = 0xD0;
constexpr uint8_t PLAT_KEY_NEXT = 0xD1;  ///< Page Down
constexpr uint8_t PLAT_KEY_INSERT = 0xD2;
constexpr uint8_t PLAT_KEY_DELETE = 0xD3;
constexpr uint8_t PLAT_KEY_LWIN = 0xDB;
constexpr uint8_t PLAT_KEY_RWIN = 0xDC;
constexpr uint8_t PLAT_KEY_APPS = 0xDD;
constexpr uint8_t PLAT_KEY_POWER = 0xDE;
constexpr uint8_t PLAT_KEY_SLEEP = 0xDF;
///@}

GRUMBO_API_END
