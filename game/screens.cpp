// The title and story screen, level banner, status line and game-over summary.
#include "game/screens.h"

#include <cstdio>

#include "game/assets.h"
#include "game/game.h"
#include "game/gamepad.h"
#include "game/pause.h"
#include "game/player.h"
#include "game/volume.h"
#include "game/waves.h"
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
    "Missiles are unlimited, but if more than six Grumbos get past, you lose.",
};

namespace {

constexpr int32_t STORY_X = 35;
constexpr float STORY_START_Y = 250.0f;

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
    constexpr int32_t SUMMARY_X = 190;
    constexpr int32_t CLEARANCE = 4;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    const int32_t limit = SUMMARY_X + text_width(line_to_gap_end) - CLEARANCE - text_width(text);
    text_draw_rgb(text, x < limit ? x : limit, y, TEXT_RED, primary_surface);
}

bool key_down(int32_t virtual_key) { return (plat_async_key_state(virtual_key) & 0x8000) != 0; }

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
    bob_set_position(&wave_sprite, 150, 200);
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

// Fade in below 225, hold, fade out above 50, then rest at the top unseen.
void story_step(title_state* state) {
    for (int32_t i = 0; i < STORY_LINE_COUNT; ++i) {
        if (!state->line_active[i]) continue;
        float& y = state->line_y[i];
        int32_t& brightness = state->line_brightness[i];
        if (y > 225.0f) {
            brightness += 5;
        } else if (y < 50.0f) {
            brightness -= 5;
            if (y < 25.0f) brightness = 0;
        }
        y -= 0.5f;
        if (y < 5.0f) y = 0.0f;
    }
    // Steps of 0.5 from 250 are exact in float, so the equality tests hold once.
    for (int32_t i = 0; i + 1 < STORY_LINE_COUNT; ++i)
        if (state->line_y[i] == 230.0f) state->line_active[i + 1] = true;
    for (int32_t i = 0; i < STORY_LINE_COUNT; ++i) {
        if (!state->line_active[i]) continue;
        uint32_t colour = STORY_CYAN * (static_cast<uint32_t>(state->line_brightness[i]) & 0xFF);
        text_draw_rgb(story_lines[i], STORY_X, static_cast<int32_t>(state->line_y[i]), colour,
                      back_surface);
    }
}

}  // namespace

void title_screen() {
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
        if (last_y == 26.0f) bob_animate(&wave_sprite);
        // The story is over: the logo.
        if (last_y == 0.0f) {
            bob_set_position(&title_sprite, 25, 10);
            bob_draw_scaled(&title_sprite, 590, 240, back_surface);
        }
        bob_set_position(&fire_sprite, 75, 350);
        bob_draw(&fire_sprite, back_surface);
        bob_set_position(&fire_sprite, 481, 350);
        bob_draw(&fire_sprite, back_surface);
        bob_animate(&fire_sprite);
        bob_draw_scaled(&wave_sprite, 340, 380, back_surface);
        if (state.prompt_visible)
            text_draw_rgb("PRESS SPACE BAR TO START!!", 225, 400, TEXT_RED, back_surface);
        if (++state.blink_counter % 50 == 0) {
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
        if (key_down(PLAT_VK_SPACE) || gamepad.start) {
            sound_stop_all();
            return;
        }
        // Closing the window ends the title screen as Escape does: this
        // loop handles no messages, so the close request would wait.
        if (key_down(PLAT_VK_ESCAPE) || gamepad.back || plat_close_requested()) {
            sound_stop_all();
            game_post_close_request();
            return;
        }
        clock_wait(TITLE_FRAME_MS);
        display_flip();
    }
}

void level_banner_draw() {
    text_draw_rgb("LEVEL", 270, 240, TEXT_RED, primary_surface);
    number_draw(level, 320, 240, TEXT_RED, primary_surface);
    if (level == 4)
        text_draw_rgb("WATCH OUT FOR THE MINI GRUMBOS!", 180, 270, TEXT_RED, primary_surface);
}

void game_over_summary_draw() {
    text_draw_rgb("GRUMBO KICKED YOUR ACE!", 190, 240, TEXT_RED, primary_surface);
    plat_sleep(1000);
    text_draw_rgb("BUT YOU GOT               Of THEM", 190, 280, TEXT_RED, primary_surface);
    number_in_gap(kills, 307, 280, "BUT YOU GOT               ");
    plat_sleep(1000);
    text_draw_rgb("YOU USED               MISSLES", 190, 320, TEXT_RED, primary_surface);
    number_in_gap(missiles_used, 285, 320, "YOU USED               ");
    plat_sleep(1000);
    text_draw_rgb("YOUR HIT/MISS RATIO WAS:            %", 190, 360, TEXT_RED, primary_surface);
    number_in_gap(hit_ratio, 396, 360, "YOUR HIT/MISS RATIO WAS:            ");
}

void status_line_draw() {
    text_draw_rgb("GRUMBOS KILLED:", 10, 10, TEXT_GREEN, back_surface);
    number_draw(kills, 30, 23, TEXT_GREEN, back_surface);
    text_draw_rgb("MISSLES USED:", 10, 460, TEXT_GREEN, back_surface);
    number_draw(missiles_used, 140, 460, TEXT_GREEN, back_surface);
    text_draw_rgb("GRUMBOS PAST: ", 400, 460, TEXT_GREEN, back_surface);
    number_draw(grumbos_past, 520, 460, TEXT_GREEN, back_surface);
}
