// Temporary frame loop until the game's screens and rules are in place.
#include "game/game.h"

#include "gfx/clock.h"
#include "platform/window.h"

void game_post_close_request() { plat_post_message(main_window, PLAT_WM_DESTROY, 0, 0); }

int game_init() { return 1; }

int game_main() {
    clock_start();
    if (plat_async_key_state(PLAT_VK_ESCAPE) & 0x8000) game_post_close_request();
    clock_wait(25);
    return 1;
}

int game_shutdown() { return 1; }
