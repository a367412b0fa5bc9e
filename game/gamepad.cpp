#include "game/gamepad.h"

#include "input/input.h"

gamepad_frame gamepad{};
int32_t gamepad_connected = 0;

namespace {

// The right trigger shares the Z axis with the left one: at rest both sit
// at the middle of 0..65535 and the right one pulls it down. A plain
// joystick's Z may be a throttle resting anywhere, so the trigger counts
// only once Z has been seen near the middle.
constexpr int32_t Z_MIDDLE = 32768;
constexpr int32_t Z_NEAR_MIDDLE = 8192;
constexpr int32_t Z_FIRE_BELOW = 16384;

struct pad_motion {
    int32_t rest_x, rest_y;    // thousandths of a pixel not moved yet
    int32_t dpad_frames;       // frames the d-pad has been held
    bool trigger_armed;        // Z was seen at rest
    int32_t retry_in;          // frames until the next look for a pad
};
pad_motion motion{};

// Whole pixels out of the thousandths owed, the rest kept for later frames;
// a stick back at rest owes nothing.
int32_t take_pixels(int32_t* rest, int32_t milli) {
    if (milli == 0) *rest = 0;
    *rest += milli;
    const int32_t pixels = *rest / 1000;
    *rest -= pixels * 1000;
    return pixels;
}

// The d-pad's direction from the first hat: -1, 0 or 1 on each axis.
void dpad_direction(uint32_t pov, int32_t* x, int32_t* y) {
    *x = *y = 0;
    if (pov == 0xFFFFFFFFu) return;
    const uint32_t angle = pov % 36000;  // clockwise from north
    if (angle > 0 && angle < 18000) *x = 1;
    if (angle > 18000) *x = -1;
    if (angle < 9000 || angle > 27000) *y = -1;
    if (angle > 9000 && angle < 27000) *y = 1;
}

void let_go() {
    joystick_release();
    joystick_found = 0;
    gamepad_connected = 0;
    gamepad = gamepad_frame{};
    motion = pad_motion{};
    motion.retry_in = GAMEPAD_RETRY_FRAMES;
}

}  // namespace

int32_t gamepad_stick_speed(int32_t axis) {
    const int32_t magnitude = axis < 0 ? -axis : axis;
    if (magnitude <= GAMEPAD_DEAD_ZONE) return 0;
    const int64_t span = GAMEPAD_AXIS_MAX - GAMEPAD_DEAD_ZONE;
    const int64_t t = (magnitude > GAMEPAD_AXIS_MAX ? GAMEPAD_AXIS_MAX : magnitude) -
                      GAMEPAD_DEAD_ZONE;
    const int64_t speed = GAMEPAD_STICK_MIN_SPEED * 1000 +
                          (GAMEPAD_STICK_MAX_SPEED - GAMEPAD_STICK_MIN_SPEED) * 1000 * t * t /
                              (span * span);
    return static_cast<int32_t>(axis < 0 ? -speed : speed);
}

int gamepad_open() {
    let_go();
    if (!joystick_init(-GAMEPAD_AXIS_MAX, GAMEPAD_AXIS_MAX, -GAMEPAD_AXIS_MAX, GAMEPAD_AXIS_MAX)) {
        let_go();
        return 0;
    }
    gamepad_connected = 1;
    return 1;
}

void gamepad_close() {
    let_go();
    motion.retry_in = 0;
}

void gamepad_update() {
    if (!gamepad_connected) {
        if (--motion.retry_in > 0) return;
        if (!gamepad_open()) return;
    }
    if (!joystick_read()) {
        // Pulled out: look again in a while.
        let_go();
        return;
    }
    const joystick_state_record& state = joystick_state;
    int32_t dpad_x = 0, dpad_y = 0;
    dpad_direction(state.rgdwPOV[0], &dpad_x, &dpad_y);
    int32_t dpad_step = 0;
    if (dpad_x || dpad_y) {
        dpad_step = GAMEPAD_DPAD_FIRST_STEP + motion.dpad_frames;
        if (dpad_step > GAMEPAD_DPAD_MAX_STEP) dpad_step = GAMEPAD_DPAD_MAX_STEP;
        ++motion.dpad_frames;
    } else {
        motion.dpad_frames = 0;
    }
    gamepad.dx = take_pixels(&motion.rest_x, gamepad_stick_speed(state.lX)) + dpad_x * dpad_step;
    gamepad.dy = take_pixels(&motion.rest_y, gamepad_stick_speed(state.lY)) + dpad_y * dpad_step;

    const int32_t z_off_middle = state.lZ - Z_MIDDLE;
    if (z_off_middle > -Z_NEAR_MIDDLE && z_off_middle < Z_NEAR_MIDDLE) motion.trigger_armed = true;
    const bool trigger = motion.trigger_armed && state.lZ < Z_FIRE_BELOW;
    gamepad.fire = (state.rgbButtons[GAMEPAD_BUTTON_SOUTH] & INPUT_DOWN) || trigger ? 1 : 0;
    gamepad.start = (state.rgbButtons[GAMEPAD_BUTTON_START] & INPUT_DOWN) ? 1 : 0;
    gamepad.back = (state.rgbButtons[GAMEPAD_BUTTON_BACK] & INPUT_DOWN) ? 1 : 0;
}
