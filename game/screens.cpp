// The title and story screen, level banner, status line and game-over summary.
#include "game/screens.h"

#include <cstdio>

#include "game/assets.h"
#include "game/gamepad.h"
#include "game/keys.h"
#include "game/pause.h"
#include "game/volume.h"
#include "gfx/clock.h"
#include "gfx/display.h"
#include "gfx/text.h"
#include "input/input.h"
#include "platform/window.h"
#include "sound/sound.h"
#include "sprite/bob.h"

// Each line is as long as the screen allows at x = 35; the last one states the rule.
const char* const story_lines[STORY_LINE_COUNT] = {
    "Far beyond the moon lies Grumbalon, home world of the Grumbos.",
    "For a thousand years they sat in the dark, chewing rocks and dreaming of a warmer sky...",
    "Then one night their lookouts spotted Earth: blue, green, soft and full of tasty bicycles.",
    "The Grumbo High Council voted at once: every last Grumbo would drop onto Earth and take it.",
    "The plan is simple: they fall from the clouds in waves, each wave larger than the last.",
    "Every Grumbo that lands digs in, calls its cousins and waits for the rest to follow.",
    "Only one missile battery is left to stand in their way, and you are the one to run it.",
    "Move the crosshair with the mouse and press the button to drop a missile where it points.",
    "Each burst knocks out every Grumbo it touches, and the factory keeps the missiles coming.",
    "Missiles are unlimited, but the sixth Grumbo to get past means you lose.",
};

namespace {

// The story: lines start at STORY_START_Y and rise half a pixel a frame,
// fading in while below STORY_FADE_IN_Y and out once above STORY_FADE_OUT_Y,
// dark above STORY_DARK_Y, and rest at the top (y 0) once above
// STORY_REST_Y. A line reaching STORY_NEXT_LINE_Y sets the next one off.
constexpr int32_t STORY_X = 35;
constexpr float STORY_START_Y = 250.0f;
constexpr float STORY_STEP = 0.5f;
constexpr float STORY_FADE_IN_Y = 225.0f;
constexpr float STORY_FADE_OUT_Y = 50.0f;
constexpr float STORY_DARK_Y = 25.0f;
constexpr float STORY_REST_Y = 5.0f;
constexpr float STORY_TOP_Y = 0.0f;
constexpr float STORY_NEXT_LINE_Y = 230.0f;
constexpr int32_t STORY_FADE_STEP = 5;
// The last line's heights at which the figure waves (once per story) and the logo shows.
constexpr float WAVE_STEP_Y = 26.0f;
constexpr float LOGO_SHOWN_Y = STORY_TOP_Y;
// Frames the prompt stays shown, and then hidden.
constexpr int32_t PROMPT_BLINK_FRAMES = 50;

// Where the title screen's pictures go, and the sizes they are drawn at.
constexpr int32_t WAVE_X = 150, WAVE_Y = 200;
constexpr int32_t WAVE_DRAW_W = 340, WAVE_DRAW_H = 380;
constexpr int32_t LOGO_X = 25, LOGO_Y = 10;
constexpr int32_t LOGO_DRAW_W = 590, LOGO_DRAW_H = 240;
constexpr int32_t FIRE_LEFT_X = 75, FIRE_RIGHT_X = 481, FIRE_Y = 350;
constexpr int32_t PROMPT_X = 225, PROMPT_Y = 400;

// The level banner: the word, its number beside it, the warning below.
constexpr int32_t BANNER_X = 270, BANNER_NUMBER_X = 320, BANNER_Y = 240;
constexpr int32_t WARNING_X = 180, WARNING_Y = 270;

// The summary: lines at SUMMARY_X, SUMMARY_LINE_GAP apart from SUMMARY_Y,
// each number at its place inside its line's blank gap.
constexpr int32_t SUMMARY_X = 190;
constexpr int32_t SUMMARY_Y = 240;
constexpr int32_t SUMMARY_LINE_GAP = 40;
constexpr int32_t SUMMARY_KILLS_X = 307;
constexpr int32_t SUMMARY_USED_X = 285;
constexpr int32_t SUMMARY_RATIO_X = 396;
constexpr uint32_t SUMMARY_LINE_PAUSE_MS = 1000;

// The status line: each label, and its number's place.
constexpr int32_t STATUS_KILLS_X = 10, STATUS_KILLS_Y = 10;
constexpr int32_t STATUS_KILLS_NUMBER_X = 30, STATUS_KILLS_NUMBER_Y = 23;
constexpr int32_t STATUS_BOTTOM_Y = 460;
constexpr int32_t STATUS_USED_X = 10, STATUS_USED_NUMBER_X = 140;
constexpr int32_t STATUS_PAST_X = 400, STATUS_PAST_NUMBER_X = 520;

// One number as plain decimal text at its own position.
void number_draw(int32_t value, int32_t x, int32_t y, uint32_t colour, plat_surface* surface) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    text_draw_rgb(text, x, y, colour, surface);
}

// A number inside the blank gap of a summary line: at its place, or further
// left when it is too wide for the gap, so it never runs into the word that
// ends the gap (the gaps were laid out for a wider font's short numbers).
void number_in_gap(int32_t value, int32_t x, int32_t y, const char* line_to_gap_end) {
    constexpr int32_t CLEARANCE = 4;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    const int32_t limit = SUMMARY_X + text_width(line_to_gap_end) - CLEARANCE - text_width(text);
    text_draw_rgb(text, x < limit ? x : limit, y, TEXT_RED, primary_surface);
}

// Working values of one run of the title screen; fresh at every (re)start.
struct title_state {
    float line_y[STORY_LINE_COUNT];
    int32_t line_brightness[STORY_LINE_COUNT];
    bool line_active[STORY_LINE_COUNT];
    bool prompt_visible;
    int32_t blink_counter;
    int32_t title_frames;
};

void title_start(title_state* state) {
    sound_stop_all();
    wave_sprite.current_frame = 0;
    bob_set_position(&wave_sprite, WAVE_X, WAVE_Y);
    surface_fill(primary_surface, 0);
    if (snd_intro >= 0) sound_play(snd_intro, SOUND_PLAY_LOOPING);
    for (int32_t i = 0; i < STORY_LINE_COUNT; ++i) {
        state->line_y[i] = STORY_START_Y;
        state->line_brightness[i] = 0;
        state->line_active[i] = i == 0;
    }
    state->prompt_visible = true;
    state->blink_counter = 0;
    state->title_frames = 0;
}

// One frame of the rising, fading story lines.
void story_step(title_state* state) {
    for (int32_t i = 0; i < STORY_LINE_COUNT; ++i) {
        if (!state->line_active[i]) continue;
        float& y = state->line_y[i];
        int32_t& brightness = state->line_brightness[i];
        if (y > STORY_FADE_IN_Y) {
            brightness += STORY_FADE_STEP;
        } else if (y < STORY_FADE_OUT_Y) {
            brightness -= STORY_FADE_STEP;
            if (y < STORY_DARK_Y) brightness = 0;
        }
        y -= STORY_STEP;
        if (y < STORY_REST_Y) y = STORY_TOP_Y;
    }
    // Steps of 0.5 from 250 are exact in float, so the equality tests hold once.
    for (int32_t i = 0; i + 1 < STORY_LINE_COUNT; ++i)
        if (state->line_y[i] == STORY_NEXT_LINE_Y) state->line_active[i + 1] = true;
    for (int32_t i = 0; i < STORY_LINE_COUNT; ++i) {
        if (!state->line_active[i]) continue;
        uint32_t colour = STORY_CYAN * (static_cast<uint32_t>(state->line_brightness[i]) & 0xFF);
        text_draw_rgb(story_lines[i], STORY_X, static_cast<int32_t>(state->line_y[i]), colour,
                      back_surface);
    }
}

// Sleeps this long at a time while holding the screen: short enough that a
// close is answered at once, long enough that the pause keeps its length.
constexpr uint32_t HOLD_SLICE_MS = 20;

}  // namespace

void screen_hold(uint32_t ms) {
    // Counted in sleeps, not by reading the clock, so the pause lasts exactly
    // as long as one sleep of `ms` would.
    while (ms > 0 && !plat_close_requested()) {
        const uint32_t slice = ms < HOLD_SLICE_MS ? ms : HOLD_SLICE_MS;
        plat_sleep(slice);
        ms -= slice;
    }
}

int32_t title_screen() {
    title_state state{};
    title_start(&state);
    for (;;) {
        // The story waits while the window is not in use.
        pause_wait_while_inactive(TITLE_FRAME_MS);
        clock_start();
        surface_fill(back_surface, 0);
        story_step(&state);
        const float last_y = state.line_y[STORY_LINE_COUNT - 1];
        // The waving figure takes one step per story, late in it.
        if (last_y == WAVE_STEP_Y) bob_animate(&wave_sprite);
        // The story is over: the logo.
        if (last_y == LOGO_SHOWN_Y) {
            bob_set_position(&title_sprite, LOGO_X, LOGO_Y);
            bob_draw_scaled(&title_sprite, LOGO_DRAW_W, LOGO_DRAW_H, back_surface);
        }
        bob_set_position(&fire_sprite, FIRE_LEFT_X, FIRE_Y);
        bob_draw(&fire_sprite, back_surface);
        bob_set_position(&fire_sprite, FIRE_RIGHT_X, FIRE_Y);
        bob_draw(&fire_sprite, back_surface);
        bob_animate(&fire_sprite);
        bob_draw_scaled(&wave_sprite, WAVE_DRAW_W, WAVE_DRAW_H, back_surface);
        if (state.prompt_visible)
            text_draw_rgb("PRESS SPACE BAR TO START!!", PROMPT_X, PROMPT_Y, TEXT_RED, back_surface);
        if (++state.blink_counter % PROMPT_BLINK_FRAMES == 0) {
            state.prompt_visible = !state.prompt_visible;
            state.blink_counter = 0;
        }
        if (++state.title_frames == TITLE_RESTART_FRAMES) {
            title_start(&state);
            continue;
        }
        keyboard_read();
        volume_keys(keyboard_state);
        volume_note_draw(back_surface);
        gamepad_update();
        if (space_hit() || gamepad.start) {
            sound_stop_all();
            return TITLE_PLAY;
        }
        // Closing the window ends the title screen as Escape does: this
        // loop handles no messages, so the close request would wait.
        if (escape_hit() || gamepad.back || plat_close_requested()) {
            sound_stop_all();
            return TITLE_LEAVE;
        }
        clock_wait(TITLE_FRAME_MS);
        display_flip();
    }
}

void level_banner_draw(int32_t level, int32_t warn_of_minis) {
    text_draw_rgb("LEVEL", BANNER_X, BANNER_Y, TEXT_RED, primary_surface);
    number_draw(level, BANNER_NUMBER_X, BANNER_Y, TEXT_RED, primary_surface);
    if (warn_of_minis)
        text_draw_rgb("WATCH OUT FOR THE MINI GRUMBOS!", WARNING_X, WARNING_Y, TEXT_RED,
                      primary_surface);
}

void game_over_summary_draw(int32_t kills, int32_t missiles_used, int32_t hit_ratio) {
    int32_t y = SUMMARY_Y;
    text_draw_rgb("GRUMBO KICKED YOUR ACE!", SUMMARY_X, y, TEXT_RED, primary_surface);
    screen_hold(SUMMARY_LINE_PAUSE_MS);
    y += SUMMARY_LINE_GAP;
    text_draw_rgb("BUT YOU GOT               Of THEM", SUMMARY_X, y, TEXT_RED, primary_surface);
    number_in_gap(kills, SUMMARY_KILLS_X, y, "BUT YOU GOT               ");
    screen_hold(SUMMARY_LINE_PAUSE_MS);
    y += SUMMARY_LINE_GAP;
    text_draw_rgb("YOU USED               MISSLES", SUMMARY_X, y, TEXT_RED, primary_surface);
    number_in_gap(missiles_used, SUMMARY_USED_X, y, "YOU USED               ");
    screen_hold(SUMMARY_LINE_PAUSE_MS);
    y += SUMMARY_LINE_GAP;
    text_draw_rgb("YOUR HIT/MISS RATIO WAS:            %", SUMMARY_X, y, TEXT_RED,
                  primary_surface);
    number_in_gap(hit_ratio, SUMMARY_RATIO_X, y, "YOUR HIT/MISS RATIO WAS:            ");
}

void status_line_draw(int32_t kills, int32_t missiles_used, int32_t grumbos_past) {
    text_draw_rgb("GRUMBOS KILLED:", STATUS_KILLS_X, STATUS_KILLS_Y, TEXT_GREEN, back_surface);
    number_draw(kills, STATUS_KILLS_NUMBER_X, STATUS_KILLS_NUMBER_Y, TEXT_GREEN, back_surface);
    text_draw_rgb("MISSLES USED:", STATUS_USED_X, STATUS_BOTTOM_Y, TEXT_GREEN, back_surface);
    number_draw(missiles_used, STATUS_USED_NUMBER_X, STATUS_BOTTOM_Y, TEXT_GREEN, back_surface);
    text_draw_rgb("GRUMBOS PAST: ", STATUS_PAST_X, STATUS_BOTTOM_Y, TEXT_GREEN, back_surface);
    number_draw(grumbos_past, STATUS_PAST_NUMBER_X, STATUS_BOTTOM_Y, TEXT_GREEN, back_surface);
}
