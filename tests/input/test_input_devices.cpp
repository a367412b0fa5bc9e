// The platform's input devices (headless): the rules every back end shares
// about order, arguments, references and enumeration.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/headless/headless_input.h"
#include "platform/input_devices.h"

namespace {

// Each test starts from a reset headless input script and an input object created with
// PLAT_INPUT_VERSION. Devices opened through open() are released before that object, and the test
// then expects no headless object to be left alive.
class InputDevices : public ::testing::Test {
protected:
    // The headless input script is reset before the input object is created. If creation fails,
    // the ASSERT ends SetUp and gtest skips the test body.
    void SetUp() override {
        headless_input_reset();
        ASSERT_EQ(plat_input_create(nullptr, PLAT_INPUT_VERSION, &input), PLAT_OK);
    }
    // Devices come first because they were created from the input object, which is released last.
    void TearDown() override {
        for (plat_input_device* device : opened) plat_input_device_release(device);
        plat_input_release(input);
        EXPECT_EQ(headless_input_live_objects(), 0);
    }

    // The device is recorded even when creation fails, and EXPECT lets the test go on, so a caller
    // may get nullptr. Tests that need a device check it themselves.
    plat_input_device* open(const plat_guid& guid) {
        plat_input_device* device = nullptr;
        EXPECT_EQ(plat_input_create_device(input, &guid, &device), PLAT_OK);
        opened.push_back(device);
        return device;
    }

    plat_input* input = nullptr;
    std::vector<plat_input_device*> opened;
};

// A mouse must get its own data format before it can be acquired. It must be acquired before its
// state is read, and it keeps its format while acquired.
TEST_F(InputDevices, CallsOutOfOrderOrWithWrongArgumentsAreRefused) {
    plat_input_device* mouse = open(PLAT_GUID_SYS_MOUSE);
    plat_mouse_state state{};
    // Acquiring before any data format is set is refused.
    EXPECT_EQ(plat_input_device_acquire(mouse), PLAT_ERR_INVALID) << "acquired without a format";
    // A keyboard format does not fit a mouse. The refusal leaves the format still settable, as the
    // next line shows.
    EXPECT_EQ(plat_input_device_set_data_format(mouse, &plat_df_keyboard), PLAT_ERR_INVALID);
    ASSERT_EQ(plat_input_device_set_data_format(mouse, &plat_df_mouse), PLAT_OK);
    // With a format but no acquire, reading the state reports not acquired rather than invalid.
    EXPECT_EQ(plat_input_device_get_state(mouse, sizeof state, &state), PLAT_ERR_NOT_ACQUIRED);
    // Unacquiring a device that was never acquired is not an error, only no effect.
    EXPECT_EQ(plat_input_device_unacquire(mouse), PLAT_INPUT_NOEFFECT);
    ASSERT_EQ(plat_input_device_acquire(mouse), PLAT_OK);
    // Acquire can be repeated while the device is already acquired.
    EXPECT_EQ(plat_input_device_acquire(mouse), PLAT_OK);
    // While acquired, the format cannot be changed, even to the one already set.
    EXPECT_EQ(plat_input_device_set_data_format(mouse, &plat_df_mouse), PLAT_ERR_BUSY);
    // The size must match plat_mouse_state exactly, so 256 is refused.
    EXPECT_EQ(plat_input_device_get_state(mouse, 256, &state), PLAT_ERR_INVALID) << "wrong size";
    EXPECT_EQ(plat_input_device_get_state(mouse, sizeof state, nullptr), PLAT_ERR_INVALID);
    // The mouse needs no poll, so poll reports no effect, and the read that follows still works.
    EXPECT_EQ(plat_input_device_poll(mouse), PLAT_INPUT_NOEFFECT);
    EXPECT_EQ(plat_input_device_get_state(mouse, sizeof state, &state), PLAT_OK);

    // A non-null value, so that the check after the call proves a failed create writes nullptr
    // into the out-parameter.
    plat_input_device* device = reinterpret_cast<plat_input_device*>(0x1);
    const plat_guid unknown{1, 2, 3, {4}};
    EXPECT_EQ(plat_input_create_device(input, &unknown, &device), PLAT_ERR_NO_DEVICE);
    EXPECT_EQ(device, nullptr);
    // A null input object is refused before the GUID is looked at.
    EXPECT_EQ(plat_input_create_device(nullptr, &PLAT_GUID_SYS_MOUSE, &device), PLAT_ERR_INVALID);
    plat_input* other = nullptr;
    // Version 0x0300 is refused, and the out-pointer is left null.
    EXPECT_EQ(plat_input_create(nullptr, 0x0300, &other), PLAT_ERR_INVALID);
    EXPECT_EQ(other, nullptr);
}

// With a null window, the flags must hold exactly one of background/foreground and exactly one of
// exclusive/nonexclusive. Foreground additionally needs a window.
TEST_F(InputDevices, CooperativeLevelNeedsOneOfEachPairAndAWindowInTheForeground) {
    plat_input_device* keyboard = open(PLAT_GUID_SYS_KEYBOARD);
    struct Case {
        uint32_t flags;
        int32_t expected;
    };
    // Rows four and five set both flags of one pair, and the last row sets none. All three are
    // refused, as is foreground with no window even though its pair is valid.
    const Case cases[] = {
        {PLAT_DISCL_BACKGROUND | PLAT_DISCL_NONEXCLUSIVE, PLAT_OK},
        {PLAT_DISCL_BACKGROUND | PLAT_DISCL_EXCLUSIVE, PLAT_OK},
        {PLAT_DISCL_FOREGROUND | PLAT_DISCL_NONEXCLUSIVE, PLAT_ERR_INVALID},  // no window
        {PLAT_DISCL_EXCLUSIVE | PLAT_DISCL_NONEXCLUSIVE | PLAT_DISCL_BACKGROUND, PLAT_ERR_INVALID},
        {PLAT_DISCL_FOREGROUND | PLAT_DISCL_BACKGROUND | PLAT_DISCL_NONEXCLUSIVE, PLAT_ERR_INVALID},
        {0, PLAT_ERR_INVALID},
    };
    // The flags are printed on failure to tell the rows apart.
    for (const Case& c : cases)
        EXPECT_EQ(plat_input_device_set_cooperative_level(keyboard, nullptr, c.flags), c.expected)
            << "flags " << c.flags;
}

TEST_F(InputDevices, RangePropertyIsCheckedBeforeItIsTaken) {
    headless_input_add_joystick("Stick");
    plat_guid first{};
    // The callback copies the first attached joystick's instance GUID into first through the
    // context pointer. It then stops, so further joysticks would not be visited.
    plat_input_enum_devices(
        input, PLAT_DEVTYPE_JOYSTICK,
        [](const plat_input_device_instance* instance, void* context) {
            *static_cast<plat_guid*>(context) = instance->guid_instance;
            return PLAT_ENUM_STOP;
        },
        &first, PLAT_EDFL_ATTACHEDONLY);
    plat_input_device* stick = open(first);
    // open() only EXPECTs success, so a missing joystick must stop the test here.
    ASSERT_NE(stick, nullptr);

    // Builds a range property whose header gives the full struct size, the header size, the object
    // as an offset and the PLAT_PH_BYOFFSET addressing mode.
    auto range = [](uint32_t object, int32_t min, int32_t max) {
        plat_prop_range r{{sizeof(plat_prop_range), sizeof(plat_prop_header), object, PLAT_PH_BYOFFSET},
                          min, max};
        return r;
    };
    plat_prop_range bad_size = range(PLAT_JOFS_X, 0, 10);
    // A header size that is not the full struct size.
    bad_size.header.size = 16;
    plat_prop_range by_device = range(PLAT_JOFS_X, 0, 10);
    // Addressing the whole device instead of one axis by offset.
    by_device.header.how = PLAT_PH_DEVICE;
    // Refused in order: wrong size, device addressing, offsets 2 and 64, the empty range 5..5 and
    // the reversed range 10..-10. None of them changes X, as the read further down shows.
    const plat_prop_range refused[] = {bad_size, by_device, range(2, 0, 10), range(64, 0, 10),
                                       range(PLAT_JOFS_X, 5, 5), range(PLAT_JOFS_Y, 10, -10)};
    for (const plat_prop_range& r : refused)
        EXPECT_EQ(plat_input_device_set_property(stick, PLAT_PROP_RANGE, &r.header), PLAT_ERR_INVALID);
    plat_prop_range good = range(PLAT_JOFS_Y, -5, 5);
    // An unknown property id is unsupported even when its header is valid.
    EXPECT_EQ(plat_input_device_set_property(stick, 99, &good.header), PLAT_ERR_UNSUPPORTED);
    // A valid Y range of -5..5 is accepted because the stick is not yet acquired.
    EXPECT_EQ(plat_input_device_set_property(stick, PLAT_PROP_RANGE, &good.header), PLAT_OK);

    ASSERT_EQ(plat_input_device_set_data_format(stick, &plat_df_joystick), PLAT_OK);
    ASSERT_EQ(plat_input_device_acquire(stick), PLAT_OK);
    // Once acquired, the same valid range is refused as busy.
    EXPECT_EQ(plat_input_device_set_property(stick, PLAT_PROP_RANGE, &good.header), PLAT_ERR_BUSY);
    plat_joystick_state state{};
    ASSERT_EQ(plat_input_device_get_state(stick, sizeof state, &state), PLAT_OK);
    // X was never given a range and reads 32768. Y reads 0, the middle of its set range -5..5.
    EXPECT_EQ(state.lX, 32768) << "X kept its default range";
    EXPECT_EQ(state.lY, 0);

    plat_input_device* keyboard = open(PLAT_GUID_SYS_KEYBOARD);
    // A keyboard has no axes, so the range property is unsupported on it.
    EXPECT_EQ(plat_input_device_set_property(keyboard, PLAT_PROP_RANGE, &good.header),
              PLAT_ERR_UNSUPPORTED);
}

TEST_F(InputDevices, PollableReferenceKeepsTheDeviceAliveAndReleasedDevicesAreRefused) {
    // Created directly rather than through open(), so TearDown does not release these references a
    // second time.
    plat_input_device* mouse = nullptr;
    ASSERT_EQ(plat_input_create_device(input, &PLAT_GUID_SYS_MOUSE, &mouse), PLAT_OK);
    plat_input_device* pollable = nullptr;
    // The pollable reference is a second reference to the same device. Releasing the first one
    // next leaves it fully usable.
    ASSERT_EQ(plat_input_device_query_pollable(mouse, &pollable), PLAT_OK);
    plat_input_device_release(mouse);
    EXPECT_EQ(plat_input_device_set_data_format(pollable, &plat_df_mouse), PLAT_OK);
    EXPECT_EQ(plat_input_device_acquire(pollable), PLAT_OK);
    EXPECT_TRUE(headless_input_mouse_captured());
    plat_input_device_release(pollable);
    // Releasing the last reference unacquires the device and frees the pointer.
    EXPECT_FALSE(headless_input_mouse_captured()) << "the last release unacquires";
    // Only the fixture's input object is still alive.
    EXPECT_EQ(headless_input_live_objects(), 1);

    // A stale reference is recognised, never followed.
    EXPECT_EQ(plat_input_device_acquire(pollable), PLAT_ERR_INVALID);
    plat_mouse_state state{};
    EXPECT_EQ(plat_input_device_get_state(pollable, sizeof state, &state), PLAT_ERR_INVALID);
    // Releasing the stale reference again changes nothing.
    plat_input_device_release(pollable);
    EXPECT_EQ(headless_input_live_objects(), 1);
}

TEST_F(InputDevices, EnumerationListsAttachedJoysticksInOrderWithBoundedNames) {
    headless_input_add_joystick("First");
    // This joystick is removed before enumeration, so attached-only enumeration skips it.
    int gone = headless_input_add_joystick("Unplugged");
    // A 300-character name, longer than the instance record's name field.
    headless_input_add_joystick(std::string(300, 'w').c_str());
    headless_input_remove_joystick(gone);

    std::vector<std::string> names;
    // The name is copied up to its terminator or the end of the field, whichever comes first, so
    // an unterminated name stays bounded.
    auto collect = [](const plat_input_device_instance* instance, void* context) {
        EXPECT_EQ(instance->dev_type, PLAT_DEVTYPE_JOYSTICK);
        auto* list = static_cast<std::vector<std::string>*>(context);
        list->emplace_back(instance->product_name,
                           strnlen(instance->product_name, sizeof instance->product_name));
        return PLAT_ENUM_CONTINUE;
    };
    ASSERT_EQ(plat_input_enum_devices(input, PLAT_DEVTYPE_JOYSTICK, collect, &names,
                                      PLAT_EDFL_ATTACHEDONLY),
              PLAT_OK);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "First");
    // The 300-character name comes back cut to 259 characters, and the joysticks arrive in the
    // order they were added.
    EXPECT_EQ(names[1], std::string(259, 'w'));

    names.clear();
    // Asking for keyboards, even without attached-only, calls the callback for none. The return
    // code is not checked here.
    plat_input_enum_devices(input, PLAT_DEVTYPE_KEYBOARD, collect, &names, 0);
    EXPECT_TRUE(names.empty());
    // A null callback is refused.
    EXPECT_EQ(plat_input_enum_devices(input, PLAT_DEVTYPE_JOYSTICK, nullptr, nullptr, 0),
              PLAT_ERR_INVALID);
}

}  // namespace

namespace {

// The primary button is seen by the immediate key state as by the mouse
// device, a short click included; losing the focus lets go of everything held and the pointer is
// free once the mouse is unacquired.
TEST_F(InputDevices, FocusLossLetsGoOfHeldButtonsAndKeys) {
    // Also resets the window and immediate key state that this test changes.
    headless_reset();
    plat_input_device* mouse = open(PLAT_GUID_SYS_MOUSE);
    ASSERT_EQ(plat_input_device_set_data_format(mouse, &plat_df_mouse), PLAT_OK);
    ASSERT_EQ(plat_input_device_acquire(mouse), PLAT_OK);
    EXPECT_TRUE(headless_input_mouse_captured());
    EXPECT_EQ(plat_window_active(), 1);

    headless_input_set_mouse_button(0, true);
    headless_set_key(PLAT_VK_SPACE, true);
    // The high bit means down, and the low bit means pressed since the last look. The look clears
    // the low bit, so the next call gives 0x8000.
    EXPECT_EQ(plat_async_key_state(PLAT_VK_LBUTTON), 0x8001) << "down, and pressed since the last look";
    EXPECT_EQ(plat_async_key_state(PLAT_VK_LBUTTON), 0x8000);
    // Losing the focus lets go of the held button and Space at once.
    headless_set_window_active(false);
    EXPECT_EQ(plat_window_active(), 0);
    EXPECT_EQ(plat_async_key_state(PLAT_VK_LBUTTON), 0);
    EXPECT_EQ(plat_async_key_state(PLAT_VK_SPACE), 0);
    plat_mouse_state state{};
    ASSERT_EQ(plat_input_device_get_state(mouse, sizeof state, &state), PLAT_OK);
    // Only the second read's buttons are checked.
    ASSERT_EQ(plat_input_device_get_state(mouse, sizeof state, &state), PLAT_OK);
    EXPECT_EQ(state.rgbButtons[0], 0);
    // Unacquiring an acquired mouse succeeds, unlike the no-effect result on a mouse that was
    // never acquired, and it frees the pointer.
    ASSERT_EQ(plat_input_device_unacquire(mouse), PLAT_OK);
    EXPECT_FALSE(headless_input_mouse_captured());

    headless_set_window_active(true);
    EXPECT_EQ(plat_window_active(), 1);
    // A click between two looks is still seen, once.
    headless_input_set_mouse_button(0, true);
    headless_input_set_mouse_button(0, false);
    // Only the low bit is set: the click was pressed since the last look but is no longer down.
    EXPECT_EQ(plat_async_key_state(PLAT_VK_LBUTTON), 0x0001) << "seen with the mouse unacquired";
    EXPECT_EQ(plat_async_key_state(PLAT_VK_LBUTTON), 0);
    // Leaves the window and key state reset for the tests that follow.
    headless_reset();
}

}  // namespace
