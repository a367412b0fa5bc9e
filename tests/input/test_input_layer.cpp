// The input layer on the headless back end: init, read and release orders,
// failure paths and the joystick choice.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "input/input.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_input.h"

namespace {

// clean() runs at both ends, so every test starts with no input object, no devices and cleared
// globals. TearDown then checks that nothing the test created is still alive.
class InputLayer : public ::testing::Test {
protected:
    void SetUp() override { clean(); }
    void TearDown() override {
        clean();
        EXPECT_EQ(headless_input_live_objects(), 0) << "a device or input object leaked";
    }

    // The devices are released before input_shutdown, and both headless scripts are reset after
    // it. The globals are then cleared, from the joystick's found flag, GUID and name to all three
    // state records.
    static void clean() {
        keyboard_release();
        mouse_release();
        joystick_release();
        input_shutdown();
        headless_input_reset();
        headless_reset();
        joystick_found = 0;
        joystick_guid = plat_guid{};
        std::memset(joystick_name, 0, sizeof joystick_name);
        std::memset(keyboard_state, 0, sizeof keyboard_state);
        mouse_state = {};
        joystick_state = {};
    }

    // Returns true when every byte equals value, and also for size zero.
    static bool all_bytes(const void* data, size_t size, uint8_t value) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            if (bytes[i] != value) return false;
        return true;
    }
};

TEST_F(InputLayer, ReadsWithoutDevicesZeroTheirRecordsButJoystickStateIsLeftAlone) {
    // 0xAB makes both a zero-fill and an untouched record visible.
    std::memset(&mouse_state, 0xAB, sizeof mouse_state);
    std::memset(keyboard_state, 0xAB, sizeof keyboard_state);
    std::memset(&joystick_state, 0xAB, sizeof joystick_state);

    EXPECT_EQ(mouse_read(), 0);
    EXPECT_TRUE(all_bytes(&mouse_state, 16, 0));
    EXPECT_EQ(keyboard_read(), 0);
    EXPECT_TRUE(all_bytes(keyboard_state, 256, 0));
    EXPECT_EQ(joystick_read(), 0);
    // The joystick record keeps its 0xAB fill, while the mouse and keyboard records are zeroed.
    EXPECT_TRUE(all_bytes(&joystick_state, 80, 0xAB));
}

TEST_F(InputLayer, MouseMotionIsAccumulatedBetweenReadsAndNotCountedTwice) {
    // If this motion were counted, the first read would give 58 instead of 8.
    headless_input_move_mouse(50, 50);  // before the mouse is opened: not ours
    ASSERT_EQ(input_init(), 1);
    ASSERT_EQ(mouse_init(), 1);
    EXPECT_TRUE(headless_input_mouse_captured());

    headless_input_move_mouse(3, 4);
    // The third argument moves the wheel.
    headless_input_move_mouse(5, -10, 120);
    headless_input_set_mouse_button(0, true);
    headless_input_set_mouse_button(0, false);  // a click that came and went between frames
    headless_input_set_mouse_button(1, true);
    ASSERT_EQ(mouse_read(), 1);
    // Motion is summed since the mouse opened: 3 + 5 = 8 on X, 4 − 10 = −6 on Y and 120 on the
    // wheel.
    EXPECT_EQ(mouse_state.lX, 8);
    EXPECT_EQ(mouse_state.lY, -6);
    EXPECT_EQ(mouse_state.lZ, 120);
    // The click pressed and let go before the read still reads down once, and the held second
    // button also reads down.
    EXPECT_EQ(mouse_state.rgbButtons[0], 0x80);
    EXPECT_EQ(mouse_state.rgbButtons[1], 0x80);

    // The deltas were consumed by the first read, so this read sees no motion and no click.
    ASSERT_EQ(mouse_read(), 1);
    EXPECT_EQ(mouse_state.lX, 0);
    EXPECT_EQ(mouse_state.lY, 0);
    EXPECT_EQ(mouse_state.lZ, 0);
    EXPECT_EQ(mouse_state.rgbButtons[0], 0) << "the click was reported twice";
    EXPECT_EQ(mouse_state.rgbButtons[1], 0x80) << "a held button reads down at every read";

    // A script reset leaves nothing behind for the next read.
    headless_input_move_mouse(9, 9);
    headless_input_set_mouse_button(0, true);
    // The reset drops the pending motion and the pressed button, so the read sees neither.
    headless_input_reset();
    ASSERT_EQ(mouse_read(), 1);
    EXPECT_EQ(mouse_state.lX, 0);
    EXPECT_EQ(mouse_state.rgbButtons[0], 0);

    mouse_release();
    EXPECT_FALSE(headless_input_mouse_captured());
}

TEST_F(InputLayer, MotionSurvivesAFailedReadAndAHugeSumSaturates) {
    ASSERT_EQ(input_init(), 1);
    ASSERT_EQ(mouse_init(), 1);
    headless_input_move_mouse(7, 0);
    // The failed get_state makes the read return 0, and the 7 units of motion are kept for the
    // next read.
    headless_input_fail(headless_input_call::get_state, PLAT_ERR_GENERIC);
    EXPECT_EQ(mouse_read(), 0);
    headless_input_fail(headless_input_call::get_state, PLAT_OK);
    ASSERT_EQ(mouse_read(), 1) << "the next read simply tries again";
    EXPECT_EQ(mouse_state.lX, 7);

    // Three moves by INT32_MAX and INT32_MIN would overflow a 32-bit sum. The read reports each
    // axis pinned at its limit instead of wrapped.
    for (int i = 0; i < 3; ++i) headless_input_move_mouse(INT32_MAX, INT32_MIN);
    ASSERT_EQ(mouse_read(), 1);
    EXPECT_EQ(mouse_state.lX, INT32_MAX);
    EXPECT_EQ(mouse_state.lY, INT32_MIN);
}

TEST_F(InputLayer, KeyboardReportsHeldKeysAndATapOnce) {
    ASSERT_EQ(input_init(), 1);
    ASSERT_EQ(keyboard_init(), 1);
    headless_input_set_key(PLAT_KEY_SPACE, true);
    headless_input_set_key(PLAT_KEY_ESCAPE, true);
    // Escape is tapped between reads, so it reads down once, and the next read shows it up while
    // the held Space stays 0x80.
    headless_input_set_key(PLAT_KEY_ESCAPE, false);
    ASSERT_EQ(keyboard_read(), 1);
    EXPECT_EQ(keyboard_state[PLAT_KEY_SPACE], 0x80);
    EXPECT_EQ(keyboard_state[PLAT_KEY_ESCAPE], 0x80);
    EXPECT_EQ(keyboard_state[PLAT_KEY_A], 0);

    ASSERT_EQ(keyboard_read(), 1);
    EXPECT_EQ(keyboard_state[PLAT_KEY_SPACE], 0x80);
    EXPECT_EQ(keyboard_state[PLAT_KEY_ESCAPE], 0);
}

// keyboard_pressed: a press between two reads, not a held state. Each step
// changes keys, then reads, then asks about Space.
TEST_F(InputLayer, KeyboardPressedReportsAPressBetweenTwoReadsOnly) {
    // With no keyboard opened, there is no press to report.
    EXPECT_EQ(keyboard_pressed(PLAT_KEY_SPACE), 0) << "no keyboard";
    ASSERT_EQ(input_init(), 1);
    // A key already down when the keyboard opens is not counted as a press.
    headless_input_set_key(PLAT_KEY_SPACE, true);   // before the keyboard opens: not its
    ASSERT_EQ(keyboard_init(), 1);
    EXPECT_EQ(keyboard_pressed(PLAT_KEY_SPACE), 0) << "before the first read";
    // Space is let go so that the table below starts with Space up.
    headless_input_set_key(PLAT_KEY_SPACE, false);

    struct step {
        const char* what;
        std::vector<bool> changes;   // Space down or up, in order, before the read
        int pressed;
    };
    // A press is a new down edge since the previous read. "Goes down and stays" counts once and
    // "held" counts zero, while "let go and pressed again" counts again because a fresh down came
    // in.
    const step steps[] = {
        {"nothing", {}, 0},
        {"a tap between two reads", {true, false}, 1},
        {"the tap is reported once", {}, 0},
        {"goes down and stays", {true}, 1},
        {"held through the next read", {}, 0},
        {"let go and pressed again between reads", {false, true}, 1},
        {"let go", {false}, 0},
    };
    for (const step& s : steps) {
        for (bool down : s.changes) headless_input_set_key(PLAT_KEY_SPACE, down);
        ASSERT_EQ(keyboard_read(), 1) << s.what;
        EXPECT_EQ(keyboard_pressed(PLAT_KEY_SPACE), s.pressed) << s.what;
        // Escape is never touched, so it must never count as pressed.
        EXPECT_EQ(keyboard_pressed(PLAT_KEY_ESCAPE), 0) << s.what;
    }
    // The headless back end's scripted immediate key is a key event too.
    headless_set_key(PLAT_VK_SPACE, true);
    headless_set_key(PLAT_VK_SPACE, false);
    ASSERT_EQ(keyboard_read(), 1);
    EXPECT_EQ(keyboard_pressed(PLAT_KEY_SPACE), 1);

    // A read that fails reports no press, nor does a released keyboard.
    headless_input_set_key(PLAT_KEY_SPACE, true);
    // Space was pressed before this read fails. The failed read reports no press but keeps it, so
    // the next working read reports it.
    headless_input_fail(headless_input_call::get_state, PLAT_ERR_GENERIC);
    EXPECT_EQ(keyboard_read(), 0);
    EXPECT_EQ(keyboard_pressed(PLAT_KEY_SPACE), 0);
    headless_input_fail(headless_input_call::get_state, PLAT_OK);
    ASSERT_EQ(keyboard_read(), 1);
    EXPECT_EQ(keyboard_pressed(PLAT_KEY_SPACE), 1) << "kept for the next read that works";
    keyboard_release();
    // A released keyboard reports no press even though one was just seen.
    EXPECT_EQ(keyboard_pressed(PLAT_KEY_SPACE), 0);
}

TEST_F(InputLayer, NoJoystickAttachedLeavesFoundClearAndStateUntouched) {
    ASSERT_EQ(input_init(), 1);
    std::memset(&joystick_state, 0x5A, sizeof joystick_state);
    // No joystick was added, so init finds none and leaves found, the device and the GUID clear.
    EXPECT_EQ(joystick_init(-100, 100, -100, 100), 0);
    EXPECT_EQ(joystick_found, 0);
    EXPECT_EQ(joystick_device, nullptr);
    EXPECT_TRUE(all_bytes(&joystick_guid, sizeof joystick_guid, 0));
    EXPECT_EQ(joystick_read(), 0);
    // With no joystick device, the read returns 0 and leaves the record alone, unlike the
    // zero-fill done after a release.
    EXPECT_TRUE(all_bytes(&joystick_state, 80, 0x5A));
}

TEST_F(InputLayer, TwoJoysticksOpenTheFirstWithItsNameAndAxesStayInRange) {
    int first = headless_input_add_joystick("Arcade Stick One");
    int second = headless_input_add_joystick("Second Pad");
    // The second stick's X is pushed to its maximum, so any read of it would show up in lX.
    headless_input_set_joystick_axis(second, 0, 32767);
    ASSERT_EQ(input_init(), 1);
    ASSERT_EQ(joystick_init(-100, 100, -100, 100), 1);
    EXPECT_EQ(joystick_found, 1);
    // The first stick enumerated is the one opened, and its name and GUID are recorded.
    EXPECT_STREQ(joystick_name, "Arcade Stick One");
    EXPECT_FALSE(all_bytes(&joystick_guid, sizeof joystick_guid, 0));

    struct Case {
        int32_t raw;
        int32_t expected;
    };
    // Raw −32768..32767 maps linearly onto −100..100. For example, 16384 is 49152/65535 of the way
    // along, which gives 150 − 100 = 50.
    const Case cases[] = {{-32768, -100}, {32767, 100}, {0, 0}, {16384, 50}, {-16384, -50}};
    for (const Case& c : cases) {
        headless_input_set_joystick_axis(first, 0, c.raw);
        // Y is set to the mirror of X, so −32768 gives 32767, and only its staying in range is
        // checked.
        headless_input_set_joystick_axis(first, 1, -c.raw - 1);
        ASSERT_EQ(joystick_read(), 1) << "a joystick that needs no poll is read all the same";
        EXPECT_EQ(joystick_state.lX, c.expected) << "raw " << c.raw;
        EXPECT_GE(joystick_state.lY, -100);
        EXPECT_LE(joystick_state.lY, 100);
    }
    // Axes without a given range keep the default 0..65535; the second stick is not read.
    EXPECT_EQ(joystick_state.lZ, 32768);
    // The hat reads 0xFFFFFFFF until one is set, and then reads the value given, here 9000.
    EXPECT_EQ(joystick_state.rgdwPOV[0], 0xFFFFFFFFu);
    headless_input_set_joystick_button(first, 2, true);
    headless_input_set_joystick_hat(first, 0, 9000);
    ASSERT_EQ(joystick_read(), 1);
    EXPECT_EQ(joystick_state.rgbButtons[2], 0x80);
    EXPECT_EQ(joystick_state.rgdwPOV[0], 9000u);
}

TEST_F(InputLayer, JoystickThatNeedsPollingIsPolledBeforeEachReadAndAFailedPollReadsNothing) {
    // This stick is marked as needing a poll before each read.
    int stick = headless_input_add_joystick("Polled", /*needs_poll=*/true);
    ASSERT_EQ(input_init(), 1);
    ASSERT_EQ(joystick_init(0, 10, 0, 10), 1);
    headless_input_set_joystick_axis(stick, 0, 32767);
    ASSERT_EQ(joystick_read(), 1);
    EXPECT_EQ(joystick_state.lX, 10);
    // One read caused exactly one poll.
    EXPECT_EQ(headless_input_poll_count(stick), 1);

    // The value 77 proves that a failed poll leaves the whole record untouched.
    joystick_state.lX = 77;
    headless_input_fail(headless_input_call::poll, PLAT_ERR_GENERIC);
    EXPECT_EQ(joystick_read(), 0);
    EXPECT_EQ(joystick_state.lX, 77);
}

TEST_F(InputLayer, JoystickNameIsCutTo79Characters) {
    headless_input_add_joystick(std::string(200, 'n').c_str());
    ASSERT_EQ(input_init(), 1);
    ASSERT_EQ(joystick_init(-1, 1, -1, 1), 1);
    // The 200-character name is cut to 79 characters plus the terminator.
    EXPECT_EQ(std::strlen(joystick_name), 79u);

    // A platform record whose name fills its field without a terminator.
    plat_input_device_instance instance{};
    instance.guid_instance = plat_guid{9, 9, 9, {9}};
    std::memset(instance.product_name, 'z', sizeof instance.product_name);
    plat_guid chosen{};
    EXPECT_EQ(joystick_enum_callback(&instance, &chosen), PLAT_ENUM_STOP);
    EXPECT_EQ(std::strlen(joystick_name), 79u);
    EXPECT_TRUE(plat_guid_equal(chosen, instance.guid_instance));
}

TEST_F(InputLayer, UnpluggedJoystickReadsFailUntilReleasedThenZeroFill) {
    int stick = headless_input_add_joystick("Leaving");
    ASSERT_EQ(input_init(), 1);
    ASSERT_EQ(joystick_init(-100, 100, -100, 100), 1);
    headless_input_remove_joystick(stick);
    // The device is gone, so the read fails while the stick is still held open.
    EXPECT_EQ(joystick_read(), 0);

    // found stays set; with the device gone the record is zeroed.
    joystick_release();
    std::memset(&joystick_state, 0x11, sizeof joystick_state);
    EXPECT_EQ(joystick_read(), 0);
    EXPECT_TRUE(all_bytes(&joystick_state, 80, 0));
    // The re-init finds no attached stick, returns 0 and leaves the name empty.
    EXPECT_EQ(joystick_init(-100, 100, -100, 100), 0) << "the unplugged stick was opened again";
    EXPECT_STREQ(joystick_name, "");
}

// Each init stops at its first failing step; a device already created stays
// referenced and its release cleans it up.
TEST_F(InputLayer, SystemDeviceInitStopsAtTheFirstFailingStep) {
    struct Case {
        headless_input_call call;
        bool device_left;
    };
    // A failing create_device leaves no device, while a failure at any later step leaves the
    // created device in the global.
    const Case cases[] = {
        {headless_input_call::create_device, false},
        {headless_input_call::set_cooperative_level, true},
        {headless_input_call::set_data_format, true},
        {headless_input_call::acquire, true},
    };
    for (const Case& c : cases) {
        // Failures are tagged with the numeric value of the failing call.
        SCOPED_TRACE(static_cast<int>(c.call));
        ASSERT_EQ(input_init(), 1);
        headless_input_fail(c.call, PLAT_ERR_GENERIC);
        EXPECT_EQ(mouse_init(), 0);
        EXPECT_EQ(keyboard_init(), 0);
        EXPECT_EQ(mouse_device != nullptr, c.device_left);
        EXPECT_EQ(keyboard_device != nullptr, c.device_left);
        // Whatever step failed, no device ends up acquired.
        EXPECT_EQ(headless_input_acquired_devices(), 0);
        EXPECT_EQ(mouse_read(), 0);
        headless_input_fail(c.call, PLAT_OK);

        // A second init does not lose the first one's device.
        ASSERT_EQ(mouse_init(), 1);
        // With a device left over, the live objects are the input object, the leftover keyboard
        // and the one mouse (3). With none left over, they are the input object and the new mouse
        // (2).
        EXPECT_EQ(headless_input_live_objects(), c.device_left ? 3 : 2);
        keyboard_release();
        mouse_release();
        input_shutdown();
        EXPECT_EQ(headless_input_live_objects(), 0);
    }
}

TEST_F(InputLayer, JoystickInitStopsAtTheFirstFailingStepButIgnoresRefusedRanges) {
    headless_input_add_joystick("Stick");
    // These five steps each make joystick init fail, and after each one found is clear and the
    // read fails.
    const headless_input_call fatal[] = {
        headless_input_call::create_device, headless_input_call::query_pollable,
        headless_input_call::set_cooperative_level, headless_input_call::set_data_format,
        headless_input_call::acquire};
    ASSERT_EQ(input_init(), 1);
    for (headless_input_call call : fatal) {
        SCOPED_TRACE(static_cast<int>(call));
        headless_input_fail(call, PLAT_ERR_GENERIC);
        EXPECT_EQ(joystick_init(-100, 100, -100, 100), 0);
        EXPECT_EQ(joystick_found, 0);
        EXPECT_EQ(joystick_read(), 0);
        headless_input_fail(call, PLAT_OK);
        joystick_release();
        // After the release, only the input object is still alive.
        EXPECT_EQ(headless_input_live_objects(), 1);
    }

    // A refused range does not stop joystick init.
    headless_input_fail(headless_input_call::set_property, PLAT_ERR_GENERIC);
    ASSERT_EQ(joystick_init(-100, 100, -100, 100), 1);
    ASSERT_EQ(joystick_read(), 1);
    EXPECT_EQ(joystick_state.lX, 32768) << "a refused range leaves the default 0..65535";

    // An empty range is refused by the device the same way.
    headless_input_fail(headless_input_call::set_property, PLAT_OK);
    // Min above max for X and an empty range for Y are both refused, so both axes read the default
    // centre of 32768.
    ASSERT_EQ(joystick_init(100, -100, 5, 5), 1);
    ASSERT_EQ(joystick_read(), 1);
    EXPECT_EQ(joystick_state.lX, 32768);
    EXPECT_EQ(joystick_state.lY, 32768);
}

TEST_F(InputLayer, InitAndReleaseOrdersAreSafeWhenStepsAreMissingOrRepeated) {
    // Devices without an input object cannot be opened.
    EXPECT_EQ(mouse_init(), 0);
    EXPECT_EQ(keyboard_init(), 0);
    headless_input_add_joystick("Stick");
    EXPECT_EQ(joystick_init(-1, 1, -1, 1), 0);
    EXPECT_EQ(headless_input_live_objects(), 0);

    // When creating the input object fails, input_init returns 0 and the object stays null.
    headless_input_fail(headless_input_call::create, PLAT_ERR_NO_MEMORY);
    EXPECT_EQ(input_init(), 0);
    EXPECT_EQ(input_object, nullptr);
    headless_input_fail(headless_input_call::create, PLAT_OK);

    ASSERT_EQ(input_init(), 1);
    plat_input* first = input_object;
    // A second input_init keeps the object it already has.
    EXPECT_EQ(input_init(), 1);
    EXPECT_EQ(input_object, first);

    ASSERT_EQ(mouse_init(), 1);
    ASSERT_EQ(keyboard_init(), 1);
    ASSERT_EQ(joystick_init(-1, 1, -1, 1), 1);
    // Mouse, keyboard and joystick are all acquired.
    EXPECT_EQ(headless_input_acquired_devices(), 3);
    // The second round finds everything already released, and afterwards all four globals are
    // null.
    for (int twice = 0; twice < 2; ++twice) {
        mouse_release();
        keyboard_release();
        joystick_release();
        input_shutdown();
    }
    EXPECT_EQ(mouse_device, nullptr);
    EXPECT_EQ(keyboard_device, nullptr);
    EXPECT_EQ(joystick_device, nullptr);
    EXPECT_EQ(input_object, nullptr);
}

}  // namespace
