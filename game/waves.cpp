#include "game/waves.h"

#include "game/assets.h"
#include "game/player.h"
#include "game/screens.h"
#include "gfx/display.h"
#include "gfx/palette.h"
#include "gfx/random.h"
#include "platform/window.h"
#include "sound/sound.h"

namespace {

// How much each level takes off the spawn interval, and its floor.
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

// Hit boxes, as offsets from a sprite's corner and sizes: the part of a
// burst that hits, and the parts of a Grumbo and of a mini that can be hit.
struct hit_box {
    int32_t x, y, w, h;
};
constexpr hit_box BURST_BOX = {3, 3, 64, 64};
constexpr hit_box GRUMBO_BOX = {5, 5, 55, 45};
constexpr hit_box MINI_BOX = {5, 5, 32, 18};
// A hit Grumbo flings its piece up and sideways at random: vel_x is
// FLING_X_SPREAD / 2 − (0 … FLING_X_SPREAD − 1), vel_y is
// −FLING_UP_MIN − (0 … FLING_UP_SPREAD − 1).
constexpr int32_t FLING_X_SPREAD = 10;
constexpr int32_t FLING_UP_MIN = 5;
constexpr int32_t FLING_UP_SPREAD = 5;
// A released Grumbo drifts sideways by
// RELEASE_DRIFT_SPREAD / 2 − (0 … RELEASE_DRIFT_SPREAD − 1).
constexpr int32_t RELEASE_DRIFT_SPREAD = 5;
// A hit Grumbo screams its rarer scream 1 time in HIT_SCREAM_ODDS.
constexpr int32_t HIT_SCREAM_ODDS = 5;

}  // namespace

// The rules' state (see waves.h), at its start values; waves_reset repeats them.
int32_t level = 0;
int32_t spawn_clock = 1;
int32_t spawn_interval = SPAWN_INTERVAL_START;
int32_t speed_grade = 1;
int32_t spawned_count = 0;
int32_t wave_size = 0;
int32_t kills = 0;
int32_t grumbos_past = 0;
bool game_over = false;
int32_t hit_ratio = 0;

namespace {

// Runs a wipe on the visible screen. Without screen memory (display lost or
// never opened) the wipe is skipped and the caller goes on.
void primary_transition(int32_t effect) {
    if (!primary_lock()) return;
    transition_run(effect, primary_pixels, primary_pitch);
    primary_unlock();
}

// 1 when the missile's burst overlaps the target's hit box.
int32_t burst_hits(const bob& missile, const bob& target, const hit_box& box) {
    return boxes_overlap(target.pos_x + box.x, target.pos_y + box.y, box.w, box.h,
                         missile.pos_x + BURST_BOX.x, missile.pos_y + BURST_BOX.y, BURST_BOX.w,
                         BURST_BOX.h);
}

void mini_update(bob& m) {
    // A hit mini plays its knocked sequence in place, then leaves play.
    if (m.status == MINI_DYING) {
        if (m.user_counters[0] < KNOCKED_FRAMES) {
            bob_draw(&m, back_surface);
            bob_animate(&m);
            ++m.user_counters[0];
        } else {
            m.status = MINI_IDLE;
        }
    }
    // A falling mini is hit by every burst it overlaps, each counting a
    // kill, even after the first has knocked it.
    if (m.status == MINI_FALLING) {
        for (const bob& missile : missiles) {
            if (missile.status != MISSILE_STATE_BURSTING) continue;
            if (!burst_hits(missile, m, MINI_BOX)) continue;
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
    // A falling mini still in play is drawn and moved; one that reached the
    // bottom gets past.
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
    // The flung piece shrinks step by step, then falls as a mini.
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
    // A knocked Grumbo stays in place while its flung piece flies up and
    // slows down (kept on screen sideways); then the Grumbo leaves play and,
    // from FIRST_MINI_LEVEL on, the piece starts to shrink into a mini.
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
    // A falling Grumbo is hit by every burst it overlaps, each counting a
    // kill and flinging its piece again, even after the first has knocked it.
    if (g.status == GRUMBO_FALLING) {
        for (const bob& missile : missiles) {
            if (missile.status != MISSILE_STATE_BURSTING) continue;
            if (!burst_hits(missile, g, GRUMBO_BOX)) continue;
            game_sound_play(random_next() % HIT_SCREAM_ODDS > 0 ? snd_hit : snd_hit_alt, 0);
            bob_select_anim(&g, ANIM_KNOCKED);
            g.user_counters[0] = 0;

            bob_select_anim(&m, ANIM_FLUNG);
            m.user_counters[0] = 0;
            m.pos_x = g.pos_x;
            m.pos_y = g.pos_y;
            m.vel_x = FLING_X_SPREAD / 2 - random_next() % FLING_X_SPREAD;
            m.vel_y = -FLING_UP_MIN - random_next() % FLING_UP_SPREAD;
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
    // A falling Grumbo still in play is drawn and moved (the side edges
    // wrap); one that reached the bottom gets past.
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
    game_over_summary_draw(kills, missiles_used, hit_ratio);
    // Every slot, not only those of this wave, so the next game starts clean
    // whatever wave_size holds.
    for (int32_t i = 0; i < GRUMBO_SLOTS; ++i) {
        grumbos[i].status = GRUMBO_IDLE;
        minis[i].status = MINI_IDLE;
    }
    for (bob& missile : missiles) missile.status = MISSILE_STATE_READY;
    screen_hold(GAME_OVER_PAUSE_MS);
    game_over = true;
    kills = 0;
    player_game_lost();
}

}  // namespace

void level_advance() {
    for (int32_t i = GRUMBO_SLOTS - 1; i >= 0; --i) {
        if (grumbos[i].status != GRUMBO_IDLE || minis[i].status != MINI_IDLE) return;
    }
    plat_palette_entry saved[PALETTE_SIZE];
    palette_get_all(saved);
    game_sound_play(snd_level, 0);
    primary_transition(TRANSITION_WIPE_VERTICAL);
    palette_set_all(saved);
    ++level;
    level_banner_draw(level, level == FIRST_MINI_LEVEL);
    if (spawn_interval > SPAWN_INTERVAL_MIN) spawn_interval -= SPAWN_INTERVAL_STEP;
    screen_hold(LEVEL_PAUSE_MS);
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
        g.vel_x = RELEASE_DRIFT_SPREAD / 2 - random_next() % RELEASE_DRIFT_SPREAD;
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

void waves_reset() {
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
}
