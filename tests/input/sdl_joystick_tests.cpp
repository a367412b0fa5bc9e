// The joystick path of the SDL back end, driven through SDL's virtual
// joysticks so no hardware or display is needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "game/gamepad.h"
#include "input/input.h"

namespace {

// Builds a zeroed virtual-joystick descriptor with as many axes and buttons as SDL's
// game-controller enums, so those enum values are valid indices, plus one hat. Returns the new
// device index, or a negative value when attaching fails.
int attach(const char* name, SDL_JoystickType type) {
    SDL_VirtualJoystickDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(type);
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.nhats = 1;
    desc.name = name;
    return SDL_JoystickAttachVirtualEx(&desc);
}

class SdlJoystick : public ::testing::Test {
protected:
    void SetUp() override {
        // The input object brings up SDL's joystick support.
        ASSERT_EQ(input_init(), 1);
        if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) GTEST_SKIP() << "no joystick support in SDL";
    }
    void TearDown() override {
        // TearDown releases the game's joystick before detaching devices. It clears joystick_found
        // so the next test does not start out believing a stick is present.
        joystick_release();
        while (SDL_NumJoysticks() > 0 && SDL_JoystickIsVirtual(0)) SDL_JoystickDetachVirtual(0);
        input_shutdown();
        joystick_found = 0;
    }
};

TEST_F(SdlJoystick, FirstOfTwoIsOpenedWithItsNameAndReadWithinRange) {
    int first = attach("Virtual Stick A", SDL_JOYSTICK_TYPE_ARCADE_STICK);
    int second = attach("Virtual Stick B", SDL_JOYSTICK_TYPE_ARCADE_STICK);
    ASSERT_GE(first, 0) << SDL_GetError();
    ASSERT_GE(second, 0) << SDL_GetError();
    // With two sticks attached, joystick_init opens the first one and asks for both axes scaled to
    // -100 … 100.
    ASSERT_EQ(joystick_init(-100, 100, -100, 100), 1);
    EXPECT_EQ(joystick_found, 1);
    EXPECT_STREQ(joystick_name, "Virtual Stick A");

    // The test opens its own handle to the device only to set the virtual inputs that
    // joystick_read then sees.
    SDL_Joystick* stick = SDL_JoystickOpen(first);
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualAxis(stick, 0, -32768);
    SDL_JoystickSetVirtualAxis(stick, 1, 32767);
    SDL_JoystickSetVirtualButton(stick, 2, SDL_PRESSED);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHT);
    ASSERT_EQ(joystick_read(), 1);
    // The raw extremes -32768 and 32767 map to the ends of the requested range. A pressed button
    // reads 0x80 and a released one 0, and a hat pushed right reads 9000.
    EXPECT_EQ(joystick_state.lX, -100);
    EXPECT_EQ(joystick_state.lY, 100);
    EXPECT_EQ(joystick_state.rgbButtons[2], 0x80);
    EXPECT_EQ(joystick_state.rgbButtons[0], 0);
    EXPECT_EQ(joystick_state.rgdwPOV[0], 9000u);

    SDL_JoystickSetVirtualAxis(stick, 0, 0);
    ASSERT_EQ(joystick_read(), 1);
    // A centred raw axis maps to 0, the middle of -100 … 100.
    EXPECT_EQ(joystick_state.lX, 0);
    SDL_JoystickClose(stick);

    SDL_JoystickDetachVirtual(first);
    // Once the device is detached, joystick_read returns 0.
    EXPECT_EQ(joystick_read(), 0) << "an unplugged joystick reads as lost";
}

TEST_F(SdlJoystick, GameControllerIsReadThroughItsMapping) {
    int pad = attach("Virtual Pad", SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    ASSERT_GE(pad, 0) << SDL_GetError();
    // Skipped when SDL gives the virtual pad no controller mapping, because this test reads it
    // through that mapping.
    if (!SDL_IsGameController(pad)) GTEST_SKIP() << "SDL has no mapping for the virtual pad";
    ASSERT_EQ(joystick_init(-100, 100, -100, 100), 1);
    EXPECT_GT(std::strlen(joystick_name), 0u);

    SDL_Joystick* stick = SDL_JoystickOpen(pad);
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    ASSERT_EQ(joystick_read(), 1);
    // Reads go through the mapping, so left-stick X/Y come out as lX/lY on the -100 … 100 scale
    // and the south button A appears as button 0.
    EXPECT_EQ(joystick_state.lX, 100);
    EXPECT_EQ(joystick_state.lY, -100);
    EXPECT_EQ(joystick_state.rgbButtons[0], 0x80);
    SDL_JoystickClose(stick);
}

// The game's gamepad over SDL's game-controller mapping: the left stick by
// the speed curve, the d-pad, the south button and right trigger launch,
// Start and Back; a pad pulled out and plugged in again is found again.
TEST_F(SdlJoystick, GamepadReadsAControllerAndFollowsItsPlugging) {
    int pad = attach("Virtual Pad", SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    ASSERT_GE(pad, 0) << SDL_GetError();
    if (!SDL_IsGameController(pad)) GTEST_SKIP() << "SDL has no mapping for the virtual pad";
    ASSERT_EQ(gamepad_open(), 1);
    SDL_Joystick* stick = SDL_JoystickOpen(pad);
    ASSERT_NE(stick, nullptr);

    const struct {
        const char* name;
        Sint16 x, y;
        int dpad;          // SDL_CONTROLLER_BUTTON_DPAD_* or -1
        int32_t dx, dy;    // pixels in the first frame
    } moves[] = {
        {"centre", 0, 0, -1, 0, 0},
        {"full right, full up", 32767, -32768, -1, 24, -24},
        {"inside the dead zone", 4000, -4000, -1, 0, 0},
        {"d-pad down", 0, 0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, 2},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, m.x);
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, m.y);
        // The d-pad button is pressed only for its own row and released afterwards, so later rows
        // start with no d-pad held.
        if (m.dpad >= 0) SDL_JoystickSetVirtualButton(stick, m.dpad, SDL_PRESSED);
        gamepad_update();
        EXPECT_EQ(gamepad.dx, m.dx);
        EXPECT_EQ(gamepad.dy, m.dy);
        if (m.dpad >= 0) SDL_JoystickSetVirtualButton(stick, m.dpad, SDL_RELEASED);
    }
    // The stick is centred again before the button checks begin.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);

    const struct {
        const char* name;
        int button;        // SDL_CONTROLLER_BUTTON_* or -1 for the right trigger
        int32_t fire, start, back;
    } buttons[] = {
        {"south", SDL_CONTROLLER_BUTTON_A, 1, 0, 0},
        {"right trigger", -1, 1, 0, 0},
        {"start", SDL_CONTROLLER_BUTTON_START, 0, 1, 0},
        {"back", SDL_CONTROLLER_BUTTON_BACK, 0, 0, 1},
        {"east does nothing", SDL_CONTROLLER_BUTTON_B, 0, 0, 0},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        if (b.button >= 0) SDL_JoystickSetVirtualButton(stick, b.button, SDL_PRESSED);
        else SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        gamepad_update();
        EXPECT_EQ(gamepad.fire, b.fire);
        EXPECT_EQ(gamepad.start, b.start);
        EXPECT_EQ(gamepad.back, b.back);
        if (b.button >= 0) SDL_JoystickSetVirtualButton(stick, b.button, SDL_RELEASED);
        else SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
        gamepad_update();
        // One update after each release must clear fire, start and back together.
        EXPECT_EQ(gamepad.fire + gamepad.start + gamepad.back, 0);
    }
    SDL_JoystickClose(stick);

    SDL_JoystickDetachVirtual(pad);
    gamepad_update();
    // After the pad is unplugged, a single update is enough to mark it disconnected.
    EXPECT_EQ(gamepad_connected, 0);
    ASSERT_GE(attach("Virtual Pad", SDL_JOYSTICK_TYPE_GAMECONTROLLER), 0);
    // After it is plugged back in, it may take up to GAMEPAD_RETRY_FRAMES updates before the pad
    // is found again, so the loop keeps calling update until then or until it connects.
    for (int32_t i = 0; i < GAMEPAD_RETRY_FRAMES && !gamepad_connected; ++i) gamepad_update();
    EXPECT_EQ(gamepad_connected, 1) << "found again once plugged back in";
    gamepad_close();
}

}  // namespace
