/*
 * Keeps the master volume and its on-screen note in the global `volume`. volume_keys acts only on
 * key presses, tracked in `held`, and passes the level to the mixer through apply;
 * volume_note_draw counts the note down once per call.
 */
#include "game/volume.h"

#include <cstdio>

#include "game/text_colours.h"
#include "gfx/text.h"
#include "input/input.h"
#include "sound/sound.h"

volume_setting volume{VOLUME_STEPS, 0, 0};

namespace {

constexpr int32_t NOTE_RIGHT = 630;
constexpr int32_t NOTE_Y = 10;

// The keys as volume_keys saw them at its previous call: a step is taken
// only when a key goes down, not for every frame it is held.
struct held_keys {
    bool up = false;
    bool down = false;
    bool mute = false;
};
held_keys held;

void apply() {
    // Step 7 gives 7 × 100 / 10 = 70 %; muted sends 0 whatever the step.
    sound_set_master_volume(volume.muted ? 0 : volume.step * 100 / VOLUME_STEPS);
}

bool down(const uint8_t keys[256], uint8_t code) { return (keys[code] & INPUT_DOWN) != 0; }

}  // namespace

void volume_reset() {
    volume = volume_setting{VOLUME_STEPS, 0, 0};
    held = held_keys{};
    apply();
}

int volume_keys(const uint8_t keys[256]) {
    const bool up = down(keys, PLAT_KEY_EQUALS) || down(keys, PLAT_KEY_ADD);
    const bool lower = down(keys, PLAT_KEY_MINUS) || down(keys, PLAT_KEY_SUBTRACT);
    const bool mute = down(keys, PLAT_KEY_M);
    bool changed = false;
    if (up && !held.up) {
        volume.muted = 0;
        if (volume.step < VOLUME_STEPS) ++volume.step;
        changed = true;
    }
    if (lower && !held.down) {
        volume.muted = 0;
        if (volume.step > 0) --volume.step;
        changed = true;
    }
    if (mute && !held.mute) {
        volume.muted = !volume.muted;
        changed = true;
    }
    // Stored on every call, changed or not, so a held key steps only once and its next press
    // counts again.
    held = held_keys{up, lower, mute};
    if (!changed) return 0;
    apply();
    // Set even when the step was already at its limit, so + at 100 % still shows the note.
    volume.show_frames = VOLUME_SHOW_FRAMES;
    return 1;
}

void volume_note_draw(plat_surface* surface) {
    if (volume.show_frames <= 0) return;
    --volume.show_frames;
    char text[32];
    if (volume.muted)
        std::snprintf(text, sizeof text, "SOUND OFF");
    else
        std::snprintf(text, sizeof text, "VOLUME %d%%", static_cast<int>(volume.step * 100 / VOLUME_STEPS));
    // Right-aligned so its right end sits at x 630 whatever the text's width.
    text_draw_rgb(text, NOTE_RIGHT - text_width(text), NOTE_Y, TEXT_GREEN, surface);
}
