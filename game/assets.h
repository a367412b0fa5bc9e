// The game's pictures and sounds: every sprite and its pools, the animation
// sequence tables, the ten sound ids, and the loaders and destroyers that
// game_init and game_shutdown call in a fixed order.
#pragma once

#include <cstdint>

#include "game/asset_files.h"
#include "sprite/bmp_file.h"
#include "sprite/bob.h"

// Slots in each of the two Grumbo pools (big Grumbos and their minis).
constexpr int32_t GRUMBO_SLOTS = 50;
// Missiles the player owns.
constexpr int32_t MISSILE_COUNT = 4;

// Grumbo slot states, kept in each grumbos[i].status.
constexpr int32_t GRUMBO_IDLE = 0;     // not in play
constexpr int32_t GRUMBO_KNOCKED = 1;  // hit; plays its knocked sequence in place
constexpr int32_t GRUMBO_FALLING = 2;  // released; falls, can be hit or get past
constexpr int32_t GRUMBO_WAITING = 3;  // part of this wave, not yet released

// Mini slot states, kept in each minis[i].status.
constexpr int32_t MINI_IDLE = 0;       // not in play
constexpr int32_t MINI_FLUNG = 1;      // the piece thrown up by a hit Grumbo
constexpr int32_t MINI_DYING = 2;      // hit; plays its knocked sequence in place
constexpr int32_t MINI_FALLING = 3;    // a mini in play; falls, can be hit or get past
constexpr int32_t MINI_SHRINKING = 4;  // the flung piece turning into a mini

// Missile states, kept in each missile's status.
constexpr int32_t MISSILE_STATE_BURSTING = 1;  // bursting at its target; hits what it overlaps
constexpr int32_t MISSILE_STATE_FALLING = 2;   // falling towards its target_y
constexpr int32_t MISSILE_STATE_READY = 3;     // available for a launch; not drawn

// Sequence slots of the Grumbos and minis (a Grumbo has the first two).
constexpr int32_t ANIM_WALK = 0;
constexpr int32_t ANIM_KNOCKED = 1;
constexpr int32_t ANIM_FLUNG = 2;
constexpr int32_t ANIM_SHRINK = 3;
// Sequence slots of the missiles, of the crosshair and of the title's fires.
constexpr int32_t ANIM_MISSILE = 0;
constexpr int32_t ANIM_BURST = 1;
constexpr int32_t ANIM_AIM = 0;
constexpr int32_t ANIM_AIM_FIRE = 1;
constexpr int32_t ANIM_FIRE = 0;

// Animation sequence tables, frame indices in play order.
constexpr int32_t SEQ_WALK[] = {0, 1, 0, 2, 0, 1, 3, 0, 2};
constexpr int32_t SEQ_KNOCKED[] = {4, 5, 6, 7, 8, 8, 8};
constexpr int32_t SEQ_FLUNG[] = {9, 10, 11, 12, 13, 13, 13};
constexpr int32_t SEQ_SHRINK[] = {14, 15, 16, 17, 18, 19, 0};
constexpr int32_t SEQ_MISSILE[] = {0};
// The missile sheet has frames 0–12 only, so the thirteenth step holds the
// burst's last frame rather than naming a frame that does not exist.
constexpr int32_t SEQ_BURST[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12};
constexpr int32_t SEQ_AIM[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr int32_t SEQ_AIM_FIRE[] = {12, 13, 13, 14, 14};
constexpr int32_t SEQ_FIRE[] = {0, 1, 2, 3, 4, 5};

// Sound ids, −1 while a sound is not loaded (never passed to the slot operations).
extern int32_t snd_intro;        // title screen music, looped
extern int32_t snd_music;        // in-game music, looped from level 1
extern int32_t snd_burst;        // a missile bursts
extern int32_t snd_launch;       // a missile is launched
extern int32_t snd_level;        // a level begins
extern int32_t snd_hit;          // a big Grumbo is hit (4 times in 5)
extern int32_t snd_hit_alt;      // a big Grumbo is hit (1 time in 5)
extern int32_t snd_mini_hit;     // a mini is hit
extern int32_t snd_escape;       // a big Grumbo gets past
extern int32_t snd_mini_escape;  // a mini gets past

// The one bitmap record every image is loaded into, copied out and unloaded.
extern bmp_file asset_bitmap;

// Title screen: the two fires, the waving Grumbo and the logo.
extern bob fire_sprite;
extern bob wave_sprite;
extern bob title_sprite;
// The play-field background, drawn stretched over the whole screen.
extern bob background_sprite;
// Owns the Grumbo frames the two pools share; never drawn itself.
extern bob grumbo_master;
// Big Grumbos and their minis, paired by index: mini i serves Grumbo i only.
extern bob grumbos[GRUMBO_SLOTS];
extern bob minis[GRUMBO_SLOTS];
// The player's missiles; status holds a MISSILE_STATE_* value.
extern bob missiles[MISSILE_COUNT];
// The aiming crosshair moved by the mouse.
extern bob crosshair;

// Plays a game sound once (0) or looping (1). A sound that failed to load
// keeps the id −1, which the slot operations must never see: 1 without
// playing for it, else sound_play's result.
int game_sound_play(int32_t id, int32_t flags);

// Loaders, in the order game_init calls them; each returns 1 (no caller reads it).
int game_load_sounds();
int game_load_title_sprites();
int game_load_background();
int game_load_grumbo_master();
// The pools share grumbo_master's frames: load the master first.
int game_create_grumbos();
int game_create_minis();
int game_load_missiles();
int game_load_crosshair();
// The play sprites, loaded once the player has chosen to play: the
// background, the Grumbo master, both pools, the missiles, the crosshair.
int game_load_play_sprites();
// Both pools, then the master. Safe on records that were never created.
int game_destroy_grumbos();
// The four missiles, slot 0 first. Safe on records that were never created.
int game_destroy_missiles();
