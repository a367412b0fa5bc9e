// The rules of play: levels, waves of falling Grumbos, minis, missile hits,
// Grumbos getting past and the lost game.
#pragma once

#include <cstdint>

#include "game/assets.h"

// Frames a knocked Grumbo, its flung piece, a shrinking and a dying mini last.
constexpr int32_t KNOCKED_FRAMES = 18;
// Targets past the bottom edge that lose the game.
constexpr int32_t GRUMBOS_PAST_LIMIT = 6;
// The spawn interval of a new program and of a new game.
constexpr int32_t SPAWN_INTERVAL_START = 60;
// Minis appear from this level on (its banner warns of them).
constexpr int32_t FIRST_MINI_LEVEL = 4;
// spawn_clock is set back to 1 when it reaches this.
constexpr int32_t SPAWN_CLOCK_WRAP = 10000;

// --- The rules' state -------------------------------------------------------------
// Owned by this module: only level_advance and wave_update change it during
// play, and waves_reset puts all of it back to the start values. Other
// modules read it (the status line, the summary) or, like the tests, set it.

// Current level; 0 before the first level of a game.
extern int32_t level;
// Frame counter for releases; never reset by levels or games.
extern int32_t spawn_clock;
// A Grumbo may be released when spawn_clock is a multiple of this.
extern int32_t spawn_interval;
// level / 3 + 1 at each level start; released Grumbos fall at speed_grade / 2 + 1.
extern int32_t speed_grade;
// Grumbo slots released in this level; also the next slot to release.
extern int32_t spawned_count;
// Grumbo slots in this level: level × 10, at most 50.
extern int32_t wave_size;
// Grumbos and minis hit in this game.
extern int32_t kills;
// Grumbos and minis that reached the bottom in this game.
extern int32_t grumbos_past;
// Set when a game is lost; cleared when level 1 begins.
extern bool game_over;
// Kills per missile launched, in percent, of the last lost game (may exceed 100).
extern int32_t hit_ratio;
// --- end of the rules' state ---------------------------------------------------------

// Begins the next level when every Grumbo and mini slot is idle.
void level_advance();
// Releases, moves, hits and draws the Grumbos and minis; may end the game.
void wave_update();
// Puts the rules' globals back to their start values (a fresh program).
void waves_reset();
