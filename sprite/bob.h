/// @file
/// BOBs: bitmapped sprite objects with up to 64 frame surfaces, up to 16
/// animation sequences, a position and a velocity. Frames are off-screen
/// 8-bit surfaces whose index 0 is transparent; drawing is one colour-keyed
/// blit of the current frame. Many BOBs may share one BOB's frames.
/// Results are 1 for success and 0 for failure; a null BOB gives 0.
#pragma once

#include <cstdint>

#include "../platform/video.h"
#include "../platform/api.h"

GRUMBO_API_BEGIN

struct bmp_file;

/// Frame surfaces one BOB can hold.
constexpr int32_t BOB_FRAME_LIMIT = 64;
/// Animation sequence slots one BOB can hold.
constexpr int32_t BOB_ANIM_LIMIT = 16;
/// Ends every stored animation sequence.
constexpr int32_t BOB_SEQUENCE_END = -1;

/// Attribute bits.
constexpr uint32_t BOB_STILL = 0x01;            ///< animation always shows frame 0
constexpr uint32_t BOB_CYCLE_FRAMES = 0x02;     ///< animation steps through every frame
constexpr uint32_t BOB_PLAY_SEQUENCES = 0x04;   ///< animation plays the selected sequence
constexpr uint32_t BOB_PLAY_ONCE = 0x08;        ///< a sequence stops on its last frame
constexpr uint32_t BOB_SHOWN = 0x10;            ///< drawn; without it draws do nothing
constexpr uint32_t BOB_REBOUND = 0x20;          ///< velocity reverses at the clip edges
constexpr uint32_t BOB_WRAP_X = 0x40;           ///< leaves one side, re-enters at the other
constexpr uint32_t BOB_FRAMES_LOADED = 0x80;    ///< set by bob_load_frame
constexpr uint32_t BOB_SHARED_FRAMES = 0x100;   ///< frames and sequences belong to another BOB

/// Load modes of bob_load_frame and image_load: cell coordinates on a grid
/// with one-pixel lines, or (any non-zero value) pixel coordinates.
///@{
constexpr int32_t LOAD_BY_CELL = 0;
constexpr int32_t LOAD_BY_PIXEL = 1;
///@}

/// A BOB: a sprite with frames, sequences, motion and collision.
struct bob {
    int32_t status;             ///< the owner's own state; never read here
    int32_t anim_finished;      ///< 1 once a play-once sequence reached its end
    uint32_t attributes;        ///< BOB_* bits
    int32_t pos_x;              ///< left edge on the destination
    int32_t pos_y;              ///< top edge
    int32_t vel_x;              ///< added to pos_x by each move
    int32_t vel_y;              ///< added to pos_y by each move
    int32_t frame_width;        ///< pixels across one frame
    int32_t frame_height;       ///< rows of one frame
    int32_t width_pad;          ///< 0–7: frame_width + width_pad is a multiple of 8
    int32_t user_counters[4];   ///< free for the owner; zeroed by bob_create
    uint32_t user_words[32];    ///< free for the owner; never touched here
    int32_t current_frame;      ///< index of the frame drawing shows
    int32_t frame_count;        ///< frame surfaces created
    int32_t current_anim;       ///< selected sequence slot
    int32_t anim_tick;          ///< animate calls since the last frame step
    int32_t anim_pos;           ///< position within the selected sequence
    int32_t anim_period;        ///< animate calls per frame step
    int32_t* anim_sequences[BOB_ANIM_LIMIT];        ///< frame indices ended by BOB_SEQUENCE_END
    plat_surface* frame_surfaces[BOB_FRAME_LIMIT];  ///< first frame_count created, rest null
    /// Bit s set: anim_sequences[s] was allocated by this BOB itself, so it is
    /// freed by it even while the BOB shares another BOB's frames.
    uint32_t owned_sequences;
};

/// Sets up the record (status 1, counters and animation state 0, velocity 0,
/// every handle null), logs "\nCreate BOB <width_pad>" and creates `frame_count`
/// off-screen frame surfaces (memory_flags | PLAT_CAPS_OFFSCREENPLAIN) with
/// source colour key 0. 0 when a surface can't be made (those made stay for
/// bob_destroy) or the frame count is outside 0–BOB_FRAME_LIMIT.
int32_t bob_create(bob* sprite, int32_t x, int32_t y, int32_t width, int32_t height,
                   int32_t frame_count, int32_t attributes, int32_t memory_flags);
/// Releases the frame surfaces and frees the sequences it holds; a BOB with
/// BOB_SHARED_FRAMES releases only the sequences it allocated itself. Every
/// handle released is left null, so destroying the record again does nothing.
int32_t bob_destroy(bob* sprite);
/// Blits the current frame at (pos_x, pos_y), index 0 transparent; the
/// destination's clipper trims it. 1 without drawing when BOB_SHOWN is clear;
/// 0 when the blit fails or the current frame has no surface.
int32_t bob_draw(bob* sprite, plat_surface* dest);
/// As bob_draw, with the frame stretched to draw_width × draw_height.
int32_t bob_draw_scaled(bob* sprite, int32_t draw_width, int32_t draw_height,
                        plat_surface* dest);
/// Copies the frame-sized cell at (cell_x, cell_y) of an 8-bit bitmap into
/// frame `frame`, then sets BOB_FRAMES_LOADED. With LOAD_BY_CELL the cell's
/// corner is (cell_x × (frame_width + 1) + 1, cell_y × (frame_height + 1) + 1).
/// 0, frame unchanged, when the cell reaches past the bitmap's pixels, the
/// bitmap is not 8-bit or empty, or the frame has no surface or can't be locked.
int32_t bob_load_frame(bob* sprite, const bmp_file* bitmap, int32_t frame, int32_t cell_x,
                       int32_t cell_y, int32_t mode);
/// Makes `dest` a copy of `source` that shares its frames and sequences and
/// carries BOB_SHARED_FRAMES. Whatever dest held is overwritten, not released.
int32_t bob_share_frames(const bob* source, bob* dest);
/// Destroys a BOB of a sharing family: a sharer forgets its frames and the
/// source's sequences and frees only the sequences it allocated itself; any
/// other BOB is destroyed as by bob_destroy. Destroy sharers before the source.
/// Either way the record is left holding no handle: a second call does nothing.
int32_t bob_destroy_shared(bob* sprite);

/// One animation step: BOB_STILL shows frame 0; else BOB_CYCLE_FRAMES steps
/// through the frames; else BOB_PLAY_SEQUENCES steps the selected sequence.
/// A step happens when the counted tick reaches anim_period.
int32_t bob_animate(bob* sprite);
/// Adds the velocity, then wraps (BOB_WRAP_X) or rebounds (BOB_REBOUND)
/// against the clip rectangle.
int32_t bob_move(bob* sprite);
/// Stores a copy of `length` frame indices plus the end marker in `slot`
/// (0–15). An array this BOB allocated for the slot before is freed; one it
/// shares is left to its owner. 0 with the slot null when allocation fails.
int32_t bob_define_anim(bob* sprite, int32_t slot, int32_t length, const int32_t* frames);
/// Selects a sequence slot and rewinds it (anim_pos 0); nothing else changes.
///@{
int32_t bob_select_anim(bob* sprite, int32_t slot);
int32_t bob_set_anim_period(bob* sprite, int32_t period);
int32_t bob_set_position(bob* sprite, int32_t x, int32_t y);
int32_t bob_set_velocity(bob* sprite, int32_t vel_x, int32_t vel_y);
int32_t bob_hide(bob* sprite);
int32_t bob_show(bob* sprite);
///@}
/// 1 when the reduced boxes of the two BOBs overlap (see boxes_overlap).
int32_t bob_hit_test(const bob* a, const bob* b);
/// 1 when two boxes (corner and size) overlap after each is reduced to about
/// three quarters of its size, anchored at its corner; touching is no overlap.
int32_t boxes_overlap(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2,
                      int32_t w2, int32_t h2);

GRUMBO_API_END
