// The game's files and what it needs of them: the sprite sheets' layouts,
// the sound files, and the one form of picture and sound it can use. Both
// the loaders (assets) and the start-up check (file_check) read this table;
// neither needs the other.
#pragma once

#include <cstdint>

#include "sound/sound.h"

// A sprite sheet: the file a sprite's frames are cut from, the size of its
// cells and how many frames it holds, `columns` cells to a row.
struct sheet_layout {
    const char* file;
    int32_t cell_width;
    int32_t cell_height;
    int32_t frames;
    int32_t columns;
};
constexpr sheet_layout FIRE_SHEET{"Fire.bmp", 84, 88, 6, 3};
constexpr sheet_layout WAVE_SHEET{"grumbo_wave.bmp", 140, 198, 2, 2};
constexpr sheet_layout TITLE_SHEET{"title2.bmp", 200, 74, 1, 1};
constexpr sheet_layout BACKGROUND_SHEET{"grumbo_back.bmp", 318, 198, 1, 1};
constexpr sheet_layout GRUMBO_SHEET{"grumbo.bmp", 42, 28, 20, 4};
constexpr sheet_layout MISSILE_SHEET{"nuke.bmp", 42, 36, 13, 6};
constexpr sheet_layout CROSSHAIR_SHEET{"nuke_cam.bmp", 30, 24, 15, 5};
// Every sheet, in the order the game loads them.
constexpr sheet_layout GAME_SHEETS[] = {FIRE_SHEET,   WAVE_SHEET,    TITLE_SHEET,    BACKGROUND_SHEET,
                                        GRUMBO_SHEET, MISSILE_SHEET, CROSSHAIR_SHEET};

// The sound files, in the order game_load_sounds loads them into its sound ids.
constexpr const char* SOUND_FILES[] = {"intro.wav",    "ice2.wav",          "Expl2.wav",
                                       "Launch.wav",   "LT.wav",            "scream2.wav",
                                       "scream2b.wav", "scream3.wav",       "grumbo_laugh1.wav",
                                       "grumbo_laugh2.wav"};

// The sheets' frames are copied into 8-bit surfaces.
constexpr int32_t SHEET_BITS = 8;
// The game's sound buffers play 8-bit mono as written: other samples would
// play as loud noise.
constexpr uint16_t SOUND_BITS = 8;
constexpr uint16_t SOUND_CHANNELS = 1;

// Whether a sound file that sound_load_wav can read is one the game can play.
inline bool sound_playable(const sound_file_facts& facts) {
    return facts.channels == SOUND_CHANNELS && facts.bits_per_sample == SOUND_BITS;
}
