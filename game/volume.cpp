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

// Keys held at the previous call: a step is taken when a key goes down.
bool held_up = false, held_down = false, held_mute = false;

void apply() {
    sound_set_master_volume(volume.muted ? 0 : volume.step * 100 / VOLUME_STEPS);
}

bool down(const uint8_t keys[256], uint8_t code) { return (keys[code] & INPUT_DOWN) != 0; }

}  // namespace

void volume_reset() {
    volume = volume_setting{VOLUME_STEPS, 0, 0};
    held_up = held_down = held_mute = false;
    apply();
}

int volume_keys(const uint8_t keys[256]) {
    const bool up = down(keys, PLAT_KEY_EQUALS) || down(keys, PLAT_KEY_ADD);
    const bool lower = down(keys, PLAT_KEY_MINUS) || down(keys, PLAT_KEY_SUBTRACT);
    const bool mute = down(keys, PLAT_KEY_M);
    bool changed = false;
    if (up && !held_up) {
        volume.muted = 0;
        if (volume.step < VOLUME_STEPS) ++volume.step;
        changed = true;
    }
    if (lower && !held_down) {
        volume.muted = 0;
        if (volume.step > 0) --volume.step;
        changed = true;
    }
    if (mute && !held_mute) {
        volume.muted = !volume.muted;
        changed = true;
    }
    held_up = up;
    held_down = lower;
    held_mute = mute;
    if (!changed) return 0;
    apply();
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
    text_draw_rgb(text, NOTE_RIGHT - text_width(text), NOTE_Y, TEXT_GREEN, surface);
}
