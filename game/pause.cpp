#include "game/pause.h"

#include "game/gamepad.h"
#include "game/keys.h"
#include "game/text_colours.h"
#include "gfx/clock.h"
#include "gfx/display.h"
#include "gfx/text.h"
#include "input/input.h"
#include "platform/window.h"
#include "sound/sound.h"

const char* const PAUSE_TEXT = "PAUSED - CLICK TO CONTINUE";
int32_t game_paused = 0;

namespace {

// The band behind the notice, so it reads over any picture.
constexpr int32_t BAND_HEIGHT = 40;

// A press was seen while paused; its release, with the window active, resumes.
bool resume_armed = false;
// Whether the window was active at the previous paused pass.
bool was_active = false;

// Down now, or clicked since the last look.
bool clicked() {
    return (plat_async_key_state(PLAT_VK_LBUTTON) & (PLAT_KEY_STATE_DOWN | PLAT_KEY_STATE_PRESSED)) != 0;
}

// Keys that come with switching windows (Alt+Tab and the like) resume nothing.
bool switching_key(int code) {
    switch (code) {
    case PLAT_KEY_LALT: case PLAT_KEY_RALT: case PLAT_KEY_LCONTROL: case PLAT_KEY_RCONTROL:
    case PLAT_KEY_LSHIFT: case PLAT_KEY_RSHIFT: case PLAT_KEY_LWIN: case PLAT_KEY_RWIN:
    case PLAT_KEY_TAB: case PLAT_KEY_CAPITAL: case PLAT_KEY_NUMLOCK: case PLAT_KEY_SCROLL:
    case PLAT_KEY_ESCAPE:
        return true;
    default:
        return false;
    }
}

bool any_key_down() {
    for (int code = 1; code < 256; ++code)
        if ((keyboard_state[code] & INPUT_DOWN) && !switching_key(code)) return true;
    return false;
}

void notice_draw() {
    const int32_t width = display_width > 0 ? display_width : 640;
    const int32_t height = display_height > 0 ? display_height : 480;
    const plat_rect band{0, (height - BAND_HEIGHT) / 2, width, (height + BAND_HEIGHT) / 2};
    if (primary_surface) plat_surface_fill(primary_surface, &band, 0, 0);
    text_draw_rgb(PAUSE_TEXT, (width - text_width(PAUSE_TEXT)) / 2,
                  (height - text_height()) / 2, TEXT_RED, primary_surface);
}

void pause_enter() {
    game_paused = 1;
    resume_armed = false;
    was_active = false;
    sound_pause_all();
    mouse_release();
    plat_show_cursor(1);
    keyboard_read();  // presses from before the pause count for nothing
    notice_draw();
}

void pause_leave() {
    game_paused = 0;
    resume_armed = false;
    // A fresh device: motion made while paused does not move the crosshair.
    mouse_init();
    plat_show_cursor(0);
    sound_resume_all();
}

}  // namespace

int pause_pass(uint32_t frame_ms) {
    if (!game_paused) {
        if (plat_window_active()) return PAUSE_NONE;
        pause_enter();
    }
    clock_start();
    keyboard_read();
    gamepad_update();
    const int result = escape_hit() || gamepad.back ? PAUSE_LEAVE : PAUSE_HELD;
    const bool active = plat_window_active() != 0;
    // A button press reaches the window only when the pointer is on it: it
    // counts even before the focus is back, so the click that brings the
    // focus back resumes (window systems may report the focus after it).
    const bool click = clicked();
    const bool other_press = any_key_down() || gamepad.fire || gamepad.start;
    if (was_active && !active) resume_armed = false;  // switched away again before the release
    was_active = active;
    if (click || (active && other_press)) {
        resume_armed = true;
    } else if (active && resume_armed) {
        pause_leave();
        return result;
    }
    clock_wait(frame_ms);
    return result;
}

void pause_wait_while_inactive(uint32_t frame_ms) {
    if (plat_window_active()) return;
    sound_pause_all();
    while (!plat_window_active() && !plat_close_requested()) {
        clock_start();
        clock_wait(frame_ms);
    }
    sound_resume_all();
}

void pause_reset() {
    game_paused = 0;
    resume_armed = false;
    was_active = false;
}
