// The player: the crosshair steered by the mouse and the four missiles it
// launches, which fall to the crosshair's height and burst there.
#pragma once

#include <cstdint>

#include "game/assets.h"

// Frames a burst lasts (the missile is ready again in the last of them).
constexpr int32_t BURST_FRAMES = 36;
// Pixels a falling missile drops each frame.
constexpr int32_t MISSILE_FALL_SPEED = 20;

// Frames before the held button launches again; 0: the next frame with it down launches.
extern int32_t fire_cooldown;
// Frames until the crosshair goes back to its aiming sequence; −1: it already shows it.
extern int32_t crosshair_flash;
// Missiles launched in this game; reset when a game is lost.
extern int32_t missiles_used;
// For each missile, the pos_y at which it bursts.
extern int32_t target_y[MISSILE_COUNT];
// For each missile, the frames left in its burst.
extern int32_t burst_timer[MISSILE_COUNT];

// Reads the mouse, moves and clamps the crosshair, launches the first ready missile.
void player_input();
// Moves, bursts and draws the missiles on the back surface.
void missiles_update();
// Puts the player's globals back to their start values (a fresh program).
void player_reset();
// A game was lost: the next one counts its missiles from zero.
void player_game_lost();
