// The game's three top-level operations, called by the message loop.
#pragma once

// Loads the assets and shows the first title screen, on the devices that
// start_init (start/start.h) opened; 1: run the frame loop, 0: do not.
int game_init();
// One frame of play; 1: go on, 0: leave the loop.
int game_main();
// Releases every sprite and sound that exists (start_shutdown then closes
// the devices); always 1.
int game_shutdown();
// Posts the close request (PLAT_WM_DESTROY) to the program's window.
void game_post_close_request();
// Puts the rules, the player and the random generator back to their start
// values (a fresh program), for tests and replays. Sprites are untouched.
void game_rules_reset();
