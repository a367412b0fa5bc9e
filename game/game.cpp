// The game's start-up, one frame of play and shut-down, in their fixed orders.
#include "game/game.h"

#include "game/assets.h"
#include "game/file_check.h"
#include "game/gamepad.h"
#include "game/keys.h"
#include "game/pause.h"
#include "game/player.h"
#include "game/screens.h"
#include "game/volume.h"
#include "game/waves.h"
#include "gfx/clock.h"
#include "gfx/display.h"
#include "gfx/random.h"
#include "input/input.h"
#include "platform/window.h"
#include "sound/sound.h"
#include "sprite/bob.h"

namespace {

constexpr int32_t SCREEN_WIDTH = 640;
constexpr int32_t SCREEN_HEIGHT = 480;
// Milliseconds per play frame: the game's speed.
constexpr uint32_t PLAY_FRAME_MS = 25;

// After a title screen: Escape (or the gamepad's Back), or the window closed while it ran.
bool quit_wanted() { return escape_hit() || gamepad.back || plat_close_requested(); }

// Runs a title screen; true when play goes on. A player leaving it gets the
// close request as the screen ends, and the check after it posts one more
// while Escape is still down or the window was closed (so both are queued).
bool title_then_play() {
    if (title_screen() == TITLE_LEAVE) game_post_close_request();
    if (quit_wanted()) {
        game_post_close_request();
        return false;
    }
    return true;
}

}  // namespace

void game_post_close_request() { plat_post_message(main_window, PLAT_WM_DESTROY, 0, 0); }

int game_init() {
    // Files the game cannot use are named before it starts without them.
    file_check_report();
    plat_show_cursor(0);
    // The display (640 × 480 × 8 with its full-screen clipper), sound, the
    // input object, the keyboard and the mouse were opened by start_init
    // (start/start.h) before this; results are not checked: the game
    // carries on with whatever could be opened.
    game_load_sounds();
    gamepad_open();
    volume_reset();
    pause_reset();
    game_load_title_sprites();

    if (!title_then_play()) return 0;

    // The play sprites are loaded only once the player has chosen to play.
    game_load_play_sprites();
    plat_sleep(100);
    return 1;
}

int game_main() {
    // While the window is not in use, no frame of play runs.
    const int paused = pause_pass(PLAY_FRAME_MS);
    if (paused == PAUSE_LEAVE) game_post_close_request();
    if (paused != PAUSE_NONE) return 1;
    clock_start();
    surface_fill(back_surface, 0);
    const bool new_game = level == 0;
    level_advance();
    // Closed during the wipe or the banner: no frame follows, the loop ends
    // at the quit message the close request leads to.
    if (plat_close_requested()) return 1;
    // Clicks and motion made before play began (on the title screen, during
    // the summary, the wipe or the banner) launch and move nothing.
    if (new_game) mouse_read();
    keyboard_read();
    volume_keys(keyboard_state);
    gamepad_update();
    // The frame goes on: the close request is handled by the next pass of the loop.
    if (escape_hit() || gamepad.back) game_post_close_request();
    player_input();
    bob_draw_scaled(&background_sprite, SCREEN_WIDTH, SCREEN_HEIGHT, back_surface);
    wave_update();

    if (game_over) {
        // The summary is on screen; the title runs in this frame, which ends unflipped.
        surface_fill(back_surface, 0);
        sound_stop_all();
        return title_then_play() ? 1 : 0;
    }

    missiles_update();
    status_line_draw(kills, missiles_used, grumbos_past);
    bob_move(&crosshair);
    bob_draw(&crosshair, back_surface);
    bob_animate(&crosshair);
    volume_note_draw(back_surface);
    display_flip();
    clock_wait(PLAY_FRAME_MS);
    return 1;
}

int game_shutdown() {
    // Every destroy accepts a record that was never created: Escape on the
    // first title screen leaves the play sprites unloaded.
    game_destroy_grumbos();
    game_destroy_missiles();
    sound_delete_all();
    bob_destroy(&title_sprite);
    bob_destroy(&wave_sprite);
    bob_destroy(&fire_sprite);
    bob_destroy(&background_sprite);
    bob_destroy(&crosshair);
    gamepad_close();
    // The devices themselves are closed by start_shutdown.
    return 1;
}

void game_rules_reset() {
    waves_reset();
    player_reset();
    random_seed(1);
}
