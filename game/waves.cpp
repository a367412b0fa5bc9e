#include "game/waves.h"

#include "game/assets.h"
#include "game/player.h"
#include "game/screens.h"
#include "gfx/display.h"
#include "gfx/palette.h"
#include "gfx/random.h"
#include "platform/window.h"
#include "sound/sound.h"

int32_t level = 0;
int32_t spawn_clock = 1;
int32_t spawn_interval = 60;
int32_t speed_grade = 1;
int32_t spawned_count = 0;
int32_t wave_size = 0;
int32_t kills = 0;
int32_t grumbos_past = 0;
bool game_over = false;
int32_t hit_ratio = 0;

namespace {

// Starting spawn interval, how much each level takes off it, and its floor.
constexpr int32_t SPAWN_INTERVAL_START = 60;
constexpr int32_t SPAWN_INTERVAL_STEP = 2;
constexpr int32_t SPAWN_INTERVAL_MIN = 10;
// Grumbo slots per level number, and the most a wave can have.
constexpr int32_t WAVE_GROWTH = 10;
// Pauses that hold the banner and the summary on screen.
constexpr uint32_t LEVEL_PAUSE_MS = 2000;
constexpr uint32_t GAME_OVER_PAUSE_MS = 2000;
// Released Grumbos enter above the screen at a random x below this.
constexpr int32_t RELEASE_X_RANGE = 570;
constexpr int32_t RELEASE_Y = -50;
// A target whose top reaches this has got past the bottom edge.
constexpr int32_t BOTTOM_Y = 480;
// Draw sizes of the big Grumbos (and the flung piece).
constexpr int32_t GRUMBO_DRAW_W = 66;
constexpr int32_t GRUMBO_DRAW_H = 54;
// The flung piece is kept on screen horizontally.
constexpr int32_t FLUNG_MAX_X = 574;
// Sequence slots of the pool sprites.
constexpr int32_t ANIM_WALK = 0;
constexpr int32_t ANIM_KNOCKED = 1;
constexpr int32_t ANIM_FLUNG = 2;
constexpr int32_t ANIM_SHRINK = 3;
// Minis appear from this level on.
constexpr int32_t FIRST_MINI_LEVEL = 4;

// Runs a wipe on the visible screen. Without screen memory (display lost or
// never opened) the wipe is skipped and the caller goes on.
void primary_transition(int32_t effect) {
    if (!primary_lock()) return;
    transition_run(effect, primary_pixels, primary_pitch);
    primary_unlock();
}

// 1 when the burst of missile j overlaps the given target box.
int32_t burst_hits(const bob& missile, int32_t x, int32_t y, int32_t w, int32_t h) {
    return boxes_overlap(x, y, w, h, missile.pos_x + 3, missile.pos_y + 3, 64, 64);
}

void mini_update(bob& m) {
    // a: dying
    if (m.status == MINI_DYING) {
        if (m.user_counters[0] < KNOCKED_FRAMES) {
            bob_draw(&m, back_surface);
            bob_animate(&m);
            ++m.user_counters[0];
        } else {
            m.status = MINI_IDLE;
        }
    }
    // b: falling, hits; every overlapping burst counts, even after the first.
    if (m.status == MINI_FALLING) {
        for (const bob& missile : missiles) {
            if (missile.status != MISSILE_STATE_BURSTING) continue;
            if (!burst_hits(missile, m.pos_x + 5, m.pos_y + 5, 32, 18)) continue;
            game_sound_play(snd_mini_hit, 0);
            bob_select_anim(&m, ANIM_KNOCKED);
            m.user_counters[0] = 0;
            bob_draw(&m, back_surface);
            bob_animate(&m);
            m.vel_x = 0;
            m.vel_y = 0;
            m.status = MINI_DYING;
            ++kills;
        }
    }
    // c: falling, motion
    if (m.status == MINI_FALLING) {
        if (m.pos_y < BOTTOM_Y) {
            bob_draw(&m, back_surface);
            bob_animate(&m);
            bob_move(&m);
        } else {
            game_sound_play(snd_mini_escape, 0);
            ++grumbos_past;
            m.status = MINI_IDLE;
            m.vel_y = 0;
            m.vel_x = 0;
        }
    }
    // d: shrinking into a mini
    if (m.status == MINI_SHRINKING) {
        if (m.user_counters[0] < KNOCKED_FRAMES) {
            int32_t c = ++m.user_counters[0];
            bob_draw_scaled(&m, GRUMBO_DRAW_W - c, GRUMBO_DRAW_H - c, back_surface);
            bob_animate(&m);
        } else {
            bob_select_anim(&m, ANIM_WALK);
            bob_draw(&m, back_surface);
            bob_animate(&m);
            m.vel_x = 0;
            m.vel_y = level / 3;
            m.status = MINI_FALLING;
        }
    }
}

void grumbo_update(bob& g, bob& m) {
    // e: knocked, with its flung piece
    if (g.status == GRUMBO_KNOCKED) {
        if (g.user_counters[0] < KNOCKED_FRAMES) {
            if (m.vel_y != 0)
                ++m.vel_y;
            else
                m.vel_x = 0;
            if (m.pos_x > FLUNG_MAX_X) m.pos_x = FLUNG_MAX_X;
            if (m.pos_x < 0) m.pos_x = 0;
            bob_draw_scaled(&m, GRUMBO_DRAW_W, GRUMBO_DRAW_H, back_surface);
            bob_animate(&m);
            bob_move(&m);
            ++g.user_counters[0];
            bob_draw_scaled(&g, GRUMBO_DRAW_W, GRUMBO_DRAW_H, back_surface);
            bob_animate(&g);
        } else {
            g.status = GRUMBO_IDLE;
            if (level >= FIRST_MINI_LEVEL) {
                bob_select_anim(&m, ANIM_SHRINK);
                m.status = MINI_SHRINKING;
                bob_draw_scaled(&m, GRUMBO_DRAW_W, GRUMBO_DRAW_H, back_surface);
                bob_animate(&m);
                m.user_counters[0] = 0;
            } else {
                m.status = MINI_IDLE;
            }
        }
    }
    // f: falling, hits; every overlapping burst counts, even after the first.
    if (g.status == GRUMBO_FALLING) {
        for (const bob& missile : missiles) {
            if (missile.status != MISSILE_STATE_BURSTING) continue;
            if (!burst_hits(missile, g.pos_x + 5, g.pos_y + 5, 55, 45)) continue;
            game_sound_play(random_next() % 5 > 0 ? snd_hit : snd_hit_alt, 0);
            bob_select_anim(&g, ANIM_KNOCKED);
            g.user_counters[0] = 0;

            bob_select_anim(&m, ANIM_FLUNG);
            m.user_counters[0] = 0;
            m.pos_x = g.pos_x;
            m.pos_y = g.pos_y;
            m.vel_x = 5 - random_next() % 10;
            m.vel_y = -5 - random_next() % 5;
            bob_draw_scaled(&m, GRUMBO_DRAW_W, GRUMBO_DRAW_H, back_surface);
            bob_animate(&m);
            bob_move(&m);
            m.status = MINI_FLUNG;

            bob_draw_scaled(&g, GRUMBO_DRAW_W, GRUMBO_DRAW_H, back_surface);
            bob_animate(&g);
            g.vel_x = 0;
            g.vel_y = 0;
            g.status = GRUMBO_KNOCKED;
            ++kills;
        }
    }
    // g: falling, motion; the side edges wrap, only the bottom lets it past.
    if (g.status == GRUMBO_FALLING) {
        if (g.pos_y < BOTTOM_Y) {
            bob_draw_scaled(&g, GRUMBO_DRAW_W, GRUMBO_DRAW_H, back_surface);
            bob_animate(&g);
            bob_move(&g);
        } else {
            game_sound_play(snd_escape, 0);
            ++grumbos_past;
            g.status = GRUMBO_IDLE;
            g.vel_y = 0;
            g.vel_x = 0;
        }
    }
}

void game_lost() {
    level = 0;
    grumbos_past = 0;
    spawn_interval = SPAWN_INTERVAL_START;
    hit_ratio = missiles_used == 0
                    ? 0
                    : static_cast<int32_t>(static_cast<double>(kills) / missiles_used * 100.0);
    for (bob& g : grumbos) g.status = GRUMBO_IDLE;
    primary_transition(TRANSITION_WIPE_ALL);
    game_over_summary_draw();
    // Every slot, not only those of this wave, so the next game starts clean
    // whatever wave_size holds.
    for (int32_t i = 0; i < GRUMBO_SLOTS; ++i) {
        grumbos[i].status = GRUMBO_IDLE;
        minis[i].status = MINI_IDLE;
    }
    for (bob& missile : missiles) missile.status = MISSILE_STATE_READY;
    plat_sleep(GAME_OVER_PAUSE_MS);
    game_over = true;
    kills = 0;
    missiles_used = 0;
}

}  // namespace

void level_advance() {
    for (int32_t i = GRUMBO_SLOTS - 1; i >= 0; --i) {
        if (grumbos[i].status != GRUMBO_IDLE || minis[i].status != MINI_IDLE) return;
    }
    plat_palette_entry saved[256];
    palette_get_all(saved);
    game_sound_play(snd_level, 0);
    primary_transition(TRANSITION_WIPE_VERTICAL);
    palette_set_all(saved);
    ++level;
    level_banner_draw();
    if (spawn_interval > SPAWN_INTERVAL_MIN) spawn_interval -= SPAWN_INTERVAL_STEP;
    plat_sleep(LEVEL_PAUSE_MS);
    spawned_count = 0;
    wave_size = level * WAVE_GROWTH < GRUMBO_SLOTS ? level * WAVE_GROWTH : GRUMBO_SLOTS;
    for (int32_t i = 0; i < wave_size; ++i) {
        grumbos[i].status = GRUMBO_WAITING;
        minis[i].status = MINI_IDLE;
    }
    // Missiles still in the air or bursting are cancelled.
    for (bob& missile : missiles) missile.status = MISSILE_STATE_READY;
    speed_grade = level / 3 + 1;
    surface_fill(back_surface, 0);
    if (level == 1) {
        game_sound_play(snd_music, SOUND_PLAY_LOOPING);
        game_over = false;
    }
}

void wave_update() {
    if (spawn_clock == SPAWN_CLOCK_WRAP) spawn_clock = 1;
    if (spawned_count < wave_size && spawn_clock % spawn_interval == 0 &&
        grumbos[spawned_count].status == GRUMBO_WAITING) {
        bob& g = grumbos[spawned_count];
        bob_select_anim(&g, ANIM_WALK);
        bob_set_position(&g, random_next() % RELEASE_X_RANGE, RELEASE_Y);
        g.vel_y = speed_grade / 2 + 1;
        g.vel_x = 2 - random_next() % 5;
        g.status = GRUMBO_FALLING;
        ++spawned_count;
    }
    ++spawn_clock;

    for (int32_t i = GRUMBO_SLOTS - 1; i >= 0; --i) {
        mini_update(minis[i]);
        grumbo_update(grumbos[i], minis[i]);
    }

    // Six or more, not exactly six: two getting past in one frame at five
    // would step over six and the game could never end.
    if (grumbos_past >= GRUMBOS_PAST_LIMIT) game_lost();
}

void game_rules_reset() {
    level = 0;
    spawn_clock = 1;
    spawn_interval = SPAWN_INTERVAL_START;
    speed_grade = 1;
    spawned_count = 0;
    wave_size = 0;
    kills = 0;
    grumbos_past = 0;
    game_over = false;
    hit_ratio = 0;
    fire_cooldown = 0;
    crosshair_flash = -1;
    missiles_used = 0;
    for (int32_t j = 0; j < MISSILE_COUNT; ++j) {
        target_y[j] = 0;
        burst_timer[j] = 0;
    }
    random_seed(1);
}
