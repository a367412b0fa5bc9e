// The gamepad: a game controller (or plain joystick) read once per frame and
// turned into crosshair motion and buttons that stand beside the mouse and
// the keyboard. It may be connected or pulled out at any time.
//
// The left stick moves the crosshair by its deflection: a dead zone of 15 %
// around the centre, then from 1 pixel per frame just past it up to 24 at
// full deflection along a square curve (1 + 23 × t² pixels, t = 0..1 over
// the rest of the travel), kept to a thousandth of a pixel so slow pushes
// still creep. The d-pad moves 2 pixels in the first frame it is held, one
// more every frame after, up to 16.
#pragma once

#include <cstdint>

// Axis range the stick is read in; the dead zone and curve are on this scale.
constexpr int32_t GAMEPAD_AXIS_MAX = 1000;
constexpr int32_t GAMEPAD_DEAD_ZONE = 150;
// Pixels per frame at full deflection, and just past the dead zone.
constexpr int32_t GAMEPAD_STICK_MAX_SPEED = 24;
constexpr int32_t GAMEPAD_STICK_MIN_SPEED = 1;
// D-pad: pixels in the first frame held, and the most in any frame.
constexpr int32_t GAMEPAD_DPAD_FIRST_STEP = 2;
constexpr int32_t GAMEPAD_DPAD_MAX_STEP = 16;
// Frames between looks for a newly connected pad while none is in use.
constexpr int32_t GAMEPAD_RETRY_FRAMES = 40;
// Buttons as the game-controller mapping reports them.
constexpr int32_t GAMEPAD_BUTTON_SOUTH = 0;
constexpr int32_t GAMEPAD_BUTTON_BACK = 6;
constexpr int32_t GAMEPAD_BUTTON_START = 7;

// What the pad did in one frame.
struct gamepad_frame {
    int32_t dx, dy;     // crosshair motion in pixels
    int32_t fire;       // 1 while the south button or the right trigger is held
    int32_t start;      // 1 while Start is held
    int32_t back;       // 1 while Back (Select) is held
};

// The latest reading; all zero while no pad is connected.
extern gamepad_frame gamepad;
// 1 while a pad is open and reads.
extern int32_t gamepad_connected;

// Looks for a pad at once (the input object must exist); 1 when one was opened.
int gamepad_open();
// Reads the pad into `gamepad` once per frame. A pad that stops reading is
// let go; while none is open, one is looked for every GAMEPAD_RETRY_FRAMES calls.
void gamepad_update();
// Lets go of the pad and forgets every motion in progress.
void gamepad_close();
// Pixels per frame, in thousandths, for a stick position on the
// -GAMEPAD_AXIS_MAX..GAMEPAD_AXIS_MAX scale (signed like the position).
int32_t gamepad_stick_speed(int32_t axis);
