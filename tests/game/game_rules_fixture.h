// Shared set-up of the game rules tests: a headless display, sound and mouse
// opened the way the game opens them, small generated stand-ins for the
// game's image and sound files written into the test's working folder, the
// game's random sequence computed independently, and helpers that put the
// pools into a known state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/assets.h"
#include "game/game.h"
#include "game/player.h"
#include "game/waves.h"
#include "gfx/display.h"
#include "input/input.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_input.h"
#include "platform/window.h"
#include "tests/support/bitmap_bytes.h"
#include "tests/support/test_display.h"
#include "sound/sound.h"

namespace rules_test {

// The game's generator as its definition gives it, written out here so the
// tests do not lean on the code under test: state starts at 1.
struct reference_random {
    uint32_t state = 1;
    int32_t next() {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 0x7fff);
    }
};

// Red component of palette entry i in the sheet tagged `tag`: tells the
// installed palettes apart.
inline uint8_t sheet_red(int32_t tag, int32_t i) { return static_cast<uint8_t>(i ^ (tag * 37)); }

// An 8-bit sprite sheet: `frames` cells of w × h in `columns` per row on a
// grid of one-pixel lines (index 255); every pixel of frame k is k + 1.
inline void write_sheet(const char* name, int32_t tag, int32_t w, int32_t h, int32_t frames,
                        int32_t columns) {
    const int32_t rows = (frames + columns - 1) / columns;
    const int32_t width = columns * (w + 1) + 1;
    const int32_t height = rows * (h + 1) + 1;
    std::vector<uint8_t> picture(static_cast<size_t>(width) * height, 255);
    for (int32_t k = 0; k < frames; ++k) {
        const int32_t left = (k % columns) * (w + 1) + 1;
        const int32_t top = (k / columns) * (h + 1) + 1;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                picture[static_cast<size_t>(top + y) * width + left + x] =
                    static_cast<uint8_t>(k + 1);
    }
    bitmap_spec spec = bitmap_of(width, height, 8, {});
    spec.colours_used = 256;
    for (int32_t i = 0; i < 256; ++i) {
        spec.colour_table.push_back(static_cast<uint8_t>(i));  // blue
        spec.colour_table.push_back(static_cast<uint8_t>(255 - i));  // green
        spec.colour_table.push_back(sheet_red(tag, i));  // red
        spec.colour_table.push_back(0);
    }
    for (int32_t y = height - 1; y >= 0; --y)  // bottom row first
        spec.pixels.insert(spec.pixels.end(), picture.begin() + static_cast<ptrdiff_t>(y) * width,
                           picture.begin() + static_cast<ptrdiff_t>(y + 1) * width);
    write_file(name, bitmap_bytes(spec));
}

// A short 8-bit mono RIFF WAVE file.
inline void write_wave(const char* name) {
    bytes samples(2000);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i % 2 ? 96 : 160);
    write_file(name, simple_wave(samples));
}

// Palette tags of the sheets, as written by write_game_files.
constexpr int32_t TAG_FIRE = 1;
constexpr int32_t TAG_GRUMBO = 5;
constexpr int32_t TAG_NUKE = 6;

// The game's seven images and ten sounds, in the sizes and grids the game reads.
inline void write_game_files() {
    write_sheet("Fire.bmp", TAG_FIRE, 84, 88, 6, 3);
    write_sheet("grumbo_wave.bmp", 2, 140, 198, 2, 2);
    write_sheet("title2.bmp", 3, 200, 74, 1, 1);
    write_sheet("grumbo_back.bmp", 4, 318, 198, 1, 1);
    write_sheet("grumbo.bmp", TAG_GRUMBO, 42, 28, 20, 4);
    write_sheet("nuke.bmp", TAG_NUKE, 42, 36, 13, 6);
    write_sheet("nuke_cam.bmp", 7, 30, 24, 15, 5);
    for (const char* name : {"intro.wav", "ice2.wav", "Expl2.wav", "Launch.wav", "LT.wav",
                             "scream2.wav", "scream2b.wav", "scream3.wav", "grumbo_laugh1.wav",
                             "grumbo_laugh2.wav"})
        write_wave(name);
}

// Opens the devices as game_init does and loads every asset once for the
// whole program, through the game's own loaders in game_init's order (the minis' starting x values use the first 50 draws).
// With `with_files` false the working folder holds no asset at all.
class game_environment : public ::testing::Environment {
public:
    explicit game_environment(bool with_files) : with_files_(with_files) {}
    void SetUp() override {
        open_test_display(true);
        headless_input_reset();
        ASSERT_EQ(sound_init(), 1);
        ASSERT_EQ(input_init(), 1);
        ASSERT_EQ(mouse_init(), 1);
        if (with_files_) write_game_files();
        slept_before_loading = headless_slept_ms();
        game_load_sounds();
        game_load_title_sprites();
        game_load_play_sprites();
        slept_while_loading = headless_slept_ms() - slept_before_loading;
        for (int32_t i = 0; i < GRUMBO_SLOTS; ++i) mini_start_x[i] = minis[i].pos_x;
    }
    void TearDown() override {
        game_destroy_grumbos();
        game_destroy_missiles();
        sound_delete_all();
        mouse_release();
        input_shutdown();
        sound_shutdown();
        close_test_display();
    }
    // Milliseconds the loaders spent in plat_sleep.
    static inline uint64_t slept_while_loading = 0;
    static inline uint64_t slept_before_loading = 0;
    // The minis' x right after loading, before any test moved them.
    static inline int32_t mini_start_x[GRUMBO_SLOTS] = {};

private:
    bool with_files_;
};

// Puts the rules, the pools, the crosshair and the mouse into the state of
// a fresh game: every slot idle, missiles ready, no buttons down.
inline void fresh_game() {
    game_rules_reset();
    for (bob& g : grumbos) {
        g.status = GRUMBO_IDLE;
        g.user_counters[0] = 0;
        g.vel_x = g.vel_y = 0;
    }
    for (bob& m : minis) {
        m.status = MINI_IDLE;
        m.user_counters[0] = 0;
        m.vel_x = m.vel_y = 0;
    }
    for (bob& m : missiles) {
        m.status = MISSILE_STATE_READY;
        m.vel_x = m.vel_y = 0;
    }
    bob_set_position(&crosshair, 320, 240);
    bob_select_anim(&crosshair, 0);
    headless_input_reset();
    mouse_read();  // drop motion left from an earlier test
    sound_stop_all();
}

// 1 while the sound was started and not stopped since (the headless output
// mixes nothing by itself, so a sound played once stays playing).
inline bool playing(int32_t id) {
    return id >= 0 && (sound_status(id) & SOUND_STATUS_PLAYING) != 0;
}
inline bool looping(int32_t id) {
    return id >= 0 && (sound_status(id) & SOUND_STATUS_LOOPING) != 0;
}

// A missile bursting with its top-left at (x, y) for the rest of the test.
inline void burst_at(int32_t j, int32_t x, int32_t y) {
    missiles[j].status = MISSILE_STATE_BURSTING;
    missiles[j].pos_x = x;
    missiles[j].pos_y = y;
    burst_timer[j] = BURST_FRAMES;
}

// A released Grumbo falling from (x, y) with the given velocity.
inline void falling_grumbo(int32_t i, int32_t x, int32_t y, int32_t vx = 0, int32_t vy = 1) {
    grumbos[i].status = GRUMBO_FALLING;
    bob_set_position(&grumbos[i], x, y);
    grumbos[i].vel_x = vx;
    grumbos[i].vel_y = vy;
    bob_select_anim(&grumbos[i], 0);
}

inline void falling_mini(int32_t i, int32_t x, int32_t y, int32_t vy = 1) {
    minis[i].status = MINI_FALLING;
    bob_set_position(&minis[i], x, y);
    minis[i].vel_x = 0;
    minis[i].vel_y = vy;
    bob_select_anim(&minis[i], 0);
}

}  // namespace rules_test
