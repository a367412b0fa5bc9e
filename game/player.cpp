#include "game/player.h"

#include "game/gamepad.h"
#include "gfx/display.h"
#include "input/input.h"

int32_t fire_cooldown = 0;
int32_t crosshair_flash = -1;
int32_t missiles_used = 0;
int32_t target_y[MISSILE_COUNT]{};
int32_t burst_timer[MISSILE_COUNT]{};

namespace {

// The crosshair stays on screen: the screen less its 30 × 24.
constexpr int32_t CROSSHAIR_MAX_X = 610;
constexpr int32_t CROSSHAIR_MAX_Y = 456;
// Frames between launches while the button is held, less the launching one.
constexpr int32_t FIRE_REPEAT = 6;
// Set each frame the button is down; the fire look lasts 5 frames after release.
constexpr int32_t FLASH_FRAMES = 7;
// A launched missile starts this far above the screen.
constexpr int32_t MISSILE_START_Y = -50;
// The burst is placed this far left of the launch x and drawn this size.
constexpr int32_t BURST_SHIFT_X = 5;
constexpr int32_t BURST_DRAW_SIZE = 70;

// Adds a mouse delta and clamps in 64 bits, so no motion can overflow the position.
int32_t move_clamped(int32_t position, int32_t delta, int32_t high) {
    int64_t moved = static_cast<int64_t>(position) + delta;
    if (moved < 0) return 0;
    if (moved > high) return high;
    return static_cast<int32_t>(moved);
}

}  // namespace

void player_input() {
    mouse_read();
    crosshair.pos_x = move_clamped(crosshair.pos_x, mouse_state.lX, CROSSHAIR_MAX_X);
    crosshair.pos_y = move_clamped(crosshair.pos_y, mouse_state.lY, CROSSHAIR_MAX_Y);
    // The gamepad steers and launches beside the mouse.
    crosshair.pos_x = move_clamped(crosshair.pos_x, gamepad.dx, CROSSHAIR_MAX_X);
    crosshair.pos_y = move_clamped(crosshair.pos_y, gamepad.dy, CROSSHAIR_MAX_Y);

    bool launch = false;
    if (mouse_state.rgbButtons[0] != 0 || gamepad.fire) {
        crosshair_flash = FLASH_FRAMES;
        bob_select_anim(&crosshair, ANIM_AIM_FIRE);
        if (fire_cooldown == 0) {
            launch = true;
            fire_cooldown = FIRE_REPEAT;
        } else {
            --fire_cooldown;
        }
    } else {
        fire_cooldown = 0;
    }

    if (crosshair_flash != -1) {
        --crosshair_flash;
        if (crosshair_flash == 0) {
            bob_select_anim(&crosshair, ANIM_AIM);
            --crosshair_flash;
        }
    }

    if (!launch) return;
    for (int32_t j = 0; j < MISSILE_COUNT; ++j) {
        bob& m = missiles[j];
        if (m.status != MISSILE_STATE_READY) continue;
        game_sound_play(snd_launch, 0);
        ++missiles_used;
        m.status = MISSILE_STATE_FALLING;
        m.pos_x = crosshair.pos_x;
        m.pos_y = MISSILE_START_Y;
        m.vel_y = MISSILE_FALL_SPEED;
        target_y[j] = crosshair.pos_y;
        bob_select_anim(&m, ANIM_MISSILE);
        return;  // one launch per frame
    }
    // None ready: the launch is lost; the cooldown already runs.
}

void missiles_update() {
    for (int32_t j = 0; j < MISSILE_COUNT; ++j) {
        bob& m = missiles[j];
        if (m.status == MISSILE_STATE_BURSTING) {
            // "<= 0" so a burst that was somehow given no time still ends.
            if (--burst_timer[j] <= 0) {
                burst_timer[j] = 0;
                m.status = MISSILE_STATE_READY;
            } else {
                bob_animate(&m);
                bob_draw_scaled(&m, BURST_DRAW_SIZE, BURST_DRAW_SIZE, back_surface);
            }
        }
        if (m.status == MISSILE_STATE_FALLING && m.pos_y >= target_y[j]) {
            // Reached its height: burst there; nothing is drawn this frame.
            m.status = MISSILE_STATE_BURSTING;
            m.pos_y = target_y[j];
            m.pos_x -= BURST_SHIFT_X;
            m.vel_y = 0;
            bob_select_anim(&m, ANIM_BURST);
            burst_timer[j] = BURST_FRAMES;
            game_sound_play(snd_burst, 0);
        }
        if (m.status == MISSILE_STATE_FALLING && m.pos_y < target_y[j]) {
            bob_draw(&m, back_surface);
            bob_animate(&m);
            bob_move(&m);
        }
    }
}

void player_reset() {
    fire_cooldown = 0;
    crosshair_flash = -1;
    missiles_used = 0;
    for (int32_t j = 0; j < MISSILE_COUNT; ++j) {
        target_y[j] = 0;
        burst_timer[j] = 0;
    }
}

void player_game_lost() { missiles_used = 0; }
