// The master volume the player sets with the keyboard: + and - (on the main
// keys or the keypad) step it, M mutes and unmutes. A change is shown in the
// top right corner for a moment.
#pragma once

#include <cstdint>

#include "platform/video.h"

// Volume in steps of 10 %, 0 to VOLUME_STEPS; the game starts at full.
constexpr int32_t VOLUME_STEPS = 10;
// Frames a change stays on screen.
constexpr int32_t VOLUME_SHOW_FRAMES = 60;

struct volume_setting {
    int32_t step;          // 0 to VOLUME_STEPS
    int32_t muted;         // 1: silent whatever the step
    int32_t show_frames;   // frames the note is still drawn
};
extern volume_setting volume;

// Full volume, not muted, nothing shown; the mixer told so.
void volume_reset();
// Takes the keys pressed since the last call from keyboard_state (read by
// the caller) and applies them. 1 when the volume changed.
int volume_keys(const uint8_t keys[256]);
// Draws the note on `surface` while it is due, counting down its frames.
void volume_note_draw(plat_surface* surface);
