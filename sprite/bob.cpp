// BOB records, frame surfaces, frame loading, drawing and sharing.
#include "sprite/bob.h"

#include <cstdlib>
#include <cstring>

#include "diag/log.h"
#include "gfx/display.h"
#include "sprite/bitmap_cell.h"
#include "sprite/bmp_file.h"

namespace {

// The surface of the frame drawing would show, or null when that slot is
// empty (the game steps through one such frame in its burst sequence).
plat_surface* current_surface(const bob* sprite) {
    int32_t f = sprite->current_frame;
    if (f < 0 || f >= BOB_FRAME_LIMIT || f >= sprite->frame_count) return nullptr;
    return sprite->frame_surfaces[f];
}

int32_t draw_frame(bob* sprite, int32_t draw_width, int32_t draw_height, plat_surface* dest) {
    if (!sprite) return 0;
    if (!(sprite->attributes & BOB_SHOWN)) return 1;
    plat_surface* frame = current_surface(sprite);
    if (!frame || !dest) return 0;
    // A far corner that no rectangle can hold is a draw that cannot be made.
    const int64_t right = int64_t{sprite->pos_x} + draw_width;
    const int64_t bottom = int64_t{sprite->pos_y} + draw_height;
    if (right > INT32_MAX || bottom > INT32_MAX || right < INT32_MIN || bottom < INT32_MIN)
        return 0;
    plat_rect src = {0, 0, sprite->frame_width, sprite->frame_height};
    plat_rect dst = {sprite->pos_x, sprite->pos_y, static_cast<int32_t>(right),
                     static_cast<int32_t>(bottom)};
    return plat_surface_blit(dest, &dst, frame, &src, PLAT_BLT_WAIT | PLAT_BLT_KEYSRC) ==
                   PLAT_OK
               ? 1
               : 0;
}

// Frees the sequences this BOB allocated itself and forgets them.
void free_owned_sequences(bob* sprite) {
    for (int32_t s = 0; s < BOB_ANIM_LIMIT; ++s) {
        if (sprite->owned_sequences & (1u << s)) {
            std::free(sprite->anim_sequences[s]);
            sprite->anim_sequences[s] = nullptr;
        }
    }
    sprite->owned_sequences = 0;
}

}  // namespace

int32_t bob_create(bob* sprite, int32_t x, int32_t y, int32_t width, int32_t height,
                   int32_t frame_count, int32_t attributes, int32_t memory_flags) {
    if (!sprite) return 0;
    bool count_ok = frame_count >= 0 && frame_count <= BOB_FRAME_LIMIT;
    sprite->status = 1;
    sprite->attributes = static_cast<uint32_t>(attributes);
    sprite->anim_finished = 0;
    for (int32_t& counter : sprite->user_counters) counter = 0;
    sprite->current_frame = 0;
    // A count the surface table can't hold is refused, leaving a record that
    // destroys cleanly.
    sprite->frame_count = count_ok ? frame_count : 0;
    sprite->current_anim = 0;
    sprite->anim_tick = 0;
    sprite->anim_pos = 0;
    sprite->anim_period = 0;
    sprite->pos_x = x;
    sprite->pos_y = y;
    sprite->vel_x = 0;
    sprite->vel_y = 0;
    sprite->frame_width = width;
    sprite->frame_height = height;
    // Dropped, not released: the record may be raw storage.
    for (plat_surface*& surface : sprite->frame_surfaces) surface = nullptr;
    for (int32_t*& sequence : sprite->anim_sequences) sequence = nullptr;
    sprite->owned_sequences = 0;
    // Unsigned remainder: a negative width can't make a pad outside 0–7.
    uint32_t rest = static_cast<uint32_t>(width) % 8u;
    sprite->width_pad = rest ? static_cast<int32_t>(8u - rest) : 0;
    log_write("\nCreate BOB %d", sprite->width_pad);
    if (!count_ok) return 0;

    // Padded so that surface rows hold a whole number of 8-byte groups.
    int32_t surface_width = width + sprite->width_pad;
    uint32_t caps = static_cast<uint32_t>(memory_flags) | PLAT_CAPS_OFFSCREENPLAIN;
    for (int32_t i = 0; i < frame_count; ++i) {
        plat_surface* surface = nullptr;
        if (plat_display_create_surface(display_dd, surface_width, height, caps, &surface) !=
                PLAT_OK ||
            !surface)
            return 0;
        sprite->frame_surfaces[i] = surface;
        plat_surface_set_color_key(surface, PLAT_CKEY_SRCBLT, 0, 0);
    }
    return 1;
}

int32_t bob_destroy(bob* sprite) {
    if (!sprite) return 0;
    // A sharer's frames and shared sequences belong to its source: releasing
    // them here would free them twice.
    if (sprite->attributes & BOB_SHARED_FRAMES) {
        free_owned_sequences(sprite);
        return 1;
    }
    // What is released is forgotten, so a second destroy releases nothing.
    for (plat_surface*& surface : sprite->frame_surfaces) {
        if (surface) plat_surface_release(surface);
        surface = nullptr;
    }
    for (int32_t*& sequence : sprite->anim_sequences) {
        std::free(sequence);
        sequence = nullptr;
    }
    sprite->owned_sequences = 0;
    return 1;
}

int32_t bob_draw(bob* sprite, plat_surface* dest) {
    if (!sprite) return 0;
    return draw_frame(sprite, sprite->frame_width, sprite->frame_height, dest);
}

int32_t bob_draw_scaled(bob* sprite, int32_t draw_width, int32_t draw_height,
                        plat_surface* dest) {
    return draw_frame(sprite, draw_width, draw_height, dest);
}

int32_t bob_load_frame(bob* sprite, const bmp_file* bitmap, int32_t frame, int32_t cell_x,
                       int32_t cell_y, int32_t mode) {
    if (!sprite || frame < 0 || frame >= BOB_FRAME_LIMIT) return 0;
    plat_surface* surface = sprite->frame_surfaces[frame];
    if (!surface) return 0;
    // The record's size is the owner's to change; the surface's is what can be written.
    int32_t surface_width = 0, surface_height = 0;
    if (plat_surface_size(surface, &surface_width, &surface_height) != PLAT_OK ||
        surface_width < sprite->frame_width || surface_height < sprite->frame_height)
        return 0;
    const uint8_t* source =
        bitmap_cell(bitmap, cell_x, cell_y, sprite->frame_width, sprite->frame_height, mode);
    if (!source) return 0;

    uint8_t* memory = nullptr;
    int32_t pitch = 0;
    if (plat_surface_lock(surface, PLAT_LOCK_WAIT, &memory, &pitch) != PLAT_OK || !memory)
        return 0;
    if (pitch < sprite->frame_width) {
        plat_surface_unlock(surface, memory);
        return 0;
    }
    // The pitch the lock reports, so any back end's row layout is honoured.
    int32_t bitmap_width = bitmap->info_header.biWidth;
    for (int32_t row = 0; row < sprite->frame_height; ++row)
        std::memcpy(memory + static_cast<size_t>(row) * static_cast<size_t>(pitch),
                    source + static_cast<size_t>(row) * static_cast<size_t>(bitmap_width),
                    static_cast<size_t>(sprite->frame_width));
    plat_surface_unlock(surface, memory);
    sprite->attributes |= BOB_FRAMES_LOADED;
    return 1;
}

int32_t bob_share_frames(const bob* source, bob* dest) {
    if (!source || !dest) return 0;
    if (source == dest) return 1;
    std::memcpy(dest, source, sizeof(bob));
    dest->attributes |= BOB_SHARED_FRAMES;
    // Every sequence the copy refers to is the source's.
    dest->owned_sequences = 0;
    return 1;
}

int32_t bob_destroy_shared(bob* sprite) {
    if (!sprite) return 0;
    if (sprite->attributes & BOB_SHARED_FRAMES) {
        free_owned_sequences(sprite);
        for (plat_surface*& surface : sprite->frame_surfaces) surface = nullptr;
        for (int32_t*& sequence : sprite->anim_sequences) sequence = nullptr;
        return 1;
    }
    return bob_destroy(sprite);
}
