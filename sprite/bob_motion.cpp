// BOB animation, motion against the clip rectangle, and overlap tests.
#include <cstdlib>
#include <cstring>

#include "gfx/primitives.h"
#include "sprite/bob.h"

namespace {

// Two's-complement wrap instead of signed overflow: positions and
// velocities are the caller's, and a runaway sprite must not be undefined.
int32_t wrap_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t wrap_negate(int32_t a) {
    return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
}

// Counts one animation call; true when it completes a period.
bool tick_completes_period(bob* sprite) {
    ++sprite->anim_tick;
    if (sprite->anim_tick < sprite->anim_period) return false;
    sprite->anim_tick = 0;
    return true;
}

// The selected sequence when it can be stepped from anim_pos, else null:
// an empty slot, or a position on the end marker (an empty sequence).
const int32_t* steppable_sequence(const bob* sprite) {
    if (sprite->current_anim < 0 || sprite->current_anim >= BOB_ANIM_LIMIT) return nullptr;
    const int32_t* sequence = sprite->anim_sequences[sprite->current_anim];
    if (!sequence || sprite->anim_pos < 0) return nullptr;
    if (sequence[sprite->anim_pos] == BOB_SEQUENCE_END) return nullptr;
    return sequence;
}

}  // namespace

int32_t bob_animate(bob* sprite) {
    if (!sprite) return 0;
    uint32_t bits = sprite->attributes;
    if (bits & BOB_STILL) {
        sprite->current_frame = 0;
    } else if (bits & BOB_CYCLE_FRAMES) {
        if (tick_completes_period(sprite)) {
            ++sprite->current_frame;
            if (sprite->current_frame >= sprite->frame_count) sprite->current_frame = 0;
        }
    } else if (bits & BOB_PLAY_SEQUENCES) {
        const int32_t* sequence = steppable_sequence(sprite);
        if (!sequence) return 0;
        if (tick_completes_period(sprite)) {
            // The position moves before it is read: a fresh selection first
            // shows the second entry.
            ++sprite->anim_pos;
            sprite->current_frame = sequence[sprite->anim_pos];
            if (sprite->current_frame == BOB_SEQUENCE_END) {
                if (bits & BOB_PLAY_ONCE) {
                    sprite->anim_finished = 1;
                    --sprite->anim_pos;
                } else {
                    sprite->anim_pos = 0;
                }
                sprite->current_frame = sequence[sprite->anim_pos];
            }
        }
    }
    return 1;
}

int32_t bob_move(bob* sprite) {
    if (!sprite) return 0;
    sprite->pos_x = wrap_add(sprite->pos_x, sprite->vel_x);
    sprite->pos_y = wrap_add(sprite->pos_y, sprite->vel_y);
    // 64-bit edges: clip_left − frame_width must not overflow.
    int64_t x = sprite->pos_x;
    int64_t y = sprite->pos_y;
    int64_t width = sprite->frame_width;
    int64_t height = sprite->frame_height;
    if (sprite->attributes & BOB_WRAP_X) {
        // Vertical motion is never wrapped: sprites fall out of the bottom.
        if (x > clip_right)
            sprite->pos_x = static_cast<int32_t>(int64_t{clip_left} - width);
        else if (x < int64_t{clip_left} - width)
            sprite->pos_x = clip_right;
    } else if (sprite->attributes & BOB_REBOUND) {
        // Only the velocity turns; the next move brings the sprite back.
        if (x > int64_t{clip_right} - width || x < clip_left)
            sprite->vel_x = wrap_negate(sprite->vel_x);
        if (y > int64_t{clip_bottom} - height || y < clip_top)
            sprite->vel_y = wrap_negate(sprite->vel_y);
    }
    return 1;
}

int32_t bob_define_anim(bob* sprite, int32_t slot, int32_t length, const int32_t* frames) {
    if (!sprite || slot < 0 || slot >= BOB_ANIM_LIMIT || length < 0) return 0;
    if (length > 0 && !frames) return 0;
    uint32_t bit = 1u << slot;
    // Only an array this BOB allocated is freed; a shared one is its source's.
    if (sprite->owned_sequences & bit) std::free(sprite->anim_sequences[slot]);
    sprite->owned_sequences &= ~bit;
    sprite->anim_sequences[slot] = nullptr;

    auto* sequence =
        static_cast<int32_t*>(std::malloc((static_cast<size_t>(length) + 1) * sizeof(int32_t)));
    if (!sequence) return 0;
    if (length > 0) std::memcpy(sequence, frames, static_cast<size_t>(length) * sizeof(int32_t));
    sequence[length] = BOB_SEQUENCE_END;
    sprite->anim_sequences[slot] = sequence;
    sprite->owned_sequences |= bit;
    // A shorter sequence in the slot being played: its next step must not
    // read past the end marker, so play it from its start.
    if (slot == sprite->current_anim && sprite->anim_pos >= length) sprite->anim_pos = 0;
    return 1;
}

int32_t bob_select_anim(bob* sprite, int32_t slot) {
    if (!sprite || slot < 0 || slot >= BOB_ANIM_LIMIT) return 0;
    sprite->current_anim = slot;
    sprite->anim_pos = 0;
    return 1;
}

int32_t bob_set_anim_period(bob* sprite, int32_t period) {
    if (!sprite) return 0;
    sprite->anim_period = period;
    return 1;
}

int32_t bob_set_position(bob* sprite, int32_t x, int32_t y) {
    if (!sprite) return 0;
    sprite->pos_x = x;
    sprite->pos_y = y;
    return 1;
}

int32_t bob_set_velocity(bob* sprite, int32_t vel_x, int32_t vel_y) {
    if (!sprite) return 0;
    sprite->vel_x = vel_x;
    sprite->vel_y = vel_y;
    return 1;
}

int32_t bob_hide(bob* sprite) {
    if (!sprite) return 0;
    sprite->attributes &= ~BOB_SHOWN;
    return 1;
}

int32_t bob_show(bob* sprite) {
    if (!sprite) return 0;
    sprite->attributes |= BOB_SHOWN;
    return 1;
}

int32_t bob_hit_test(const bob* a, const bob* b) {
    if (!a || !b) return 0;
    return boxes_overlap(a->pos_x, a->pos_y, a->frame_width, a->frame_height, b->pos_x,
                         b->pos_y, b->frame_width, b->frame_height);
}

int32_t boxes_overlap(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2,
                      int32_t w2, int32_t h2) {
    // Half sizes of about three quarters of each box, anchored at its corner.
    // 64-bit sums: corners and sizes are the caller's.
    int64_t hw1 = (w1 >> 1) - (w1 >> 3);
    int64_t hh1 = (h1 >> 1) - (h1 >> 3);
    int64_t hw2 = (w2 >> 1) - (w2 >> 3);
    int64_t hh2 = (h2 >> 1) - (h2 >> 3);
    int64_t dx = (int64_t{x2} + hw2) - (int64_t{x1} + hw1);
    int64_t dy = (int64_t{y2} + hh2) - (int64_t{y1} + hh1);
    if (dx < 0) dx = -dx;
    if (dy < 0) dy = -dy;
    return dx < hw1 + hw2 && dy < hh1 + hh2 ? 1 : 0;
}
