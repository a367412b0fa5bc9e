// Everything the game writes as text, and the title screen around it: the
// title and story loop, the level banner, the status line of every play
// frame and the game-over summary.
#pragma once

#include <cstdint>

#include "game/text_colours.h"

// Story lines on the title screen, in the order they rise.
constexpr int32_t STORY_LINE_COUNT = 10;
extern const char* const story_lines[STORY_LINE_COUNT];

// Title screen frames before the story starts over (and the intro music restarts).
constexpr int32_t TITLE_RESTART_FRAMES = 2900;
// Milliseconds per title screen frame.
constexpr uint32_t TITLE_FRAME_MS = 35;

// A story line of brightness b is STORY_CYAN × b (blue = green = b).
constexpr uint32_t STORY_CYAN = 0x010100;

// What the player chose on the title screen.
constexpr int32_t TITLE_LEAVE = 0;  // Escape or Back, or the window was closed
constexpr int32_t TITLE_PLAY = 1;   // space or Start


// Keeps what is on screen for `ms` milliseconds, in short sleeps, and stops
// at once when the window system asks to close. Keys pressed meanwhile wait
// for the next keyboard read.
void screen_hold(uint32_t ms);

// The title and story screen, a modal loop of one frame per 35 ms. Returns
// TITLE_PLAY when space is hit (or the gamepad's Start is down), TITLE_LEAVE
// when Escape is hit (or Back is down) or the window was closed; either way
// with every sound stopped. Posting the close request is the caller's.
int32_t title_screen();
// "LEVEL <level>" on the visible primary surface, right after the level
// transition, with the warning that minis are coming when `warn_of_minis`.
void level_banner_draw(int32_t level, int32_t warn_of_minis);
// The four lines of a lost game's summary on the primary surface, 1000 ms
// apart (3000 ms in all, less if the window is closed meanwhile).
void game_over_summary_draw(int32_t kills, int32_t missiles_used, int32_t hit_ratio);
// Kills, missiles used and Grumbos past, in green on the back surface.
void status_line_draw(int32_t kills, int32_t missiles_used, int32_t grumbos_past);
