// Shared by the files of the blitter: the stretch plans (blit_stretch.cpp),
// the portable kernels (blit_portable.cpp), the AVX2 kernels and the choice
// between them (blit_avx2.cpp), and the fills and blits that clip and drive
// them (video_blit.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/common/surface_internal.h"

// How the portable kernels build one 16-column block of a stretched row
// without a byte shuffle instruction. The block's bytes come from a 16-byte
// window of the source row, lane i's from window byte i - shift[i] (UP) or
// i + shift[i] (DOWN), moved in four steps of 8, 4, 2 and 1 lanes: steps[k]
// marks the lanes whose shift has the bit 8 >> k. Where neighbouring columns
// read the same or the next source byte (any stretch up), neighbouring shifts
// differ by at most one, so each step finds, in the lane it reads, the byte
// the later steps expect there. Other blocks (shrinking, or a narrow row
// whose window fits neither way) go through the map.
enum spread_way : int32_t { SPREAD_BY_MAP, SPREAD_UP, SPREAD_DOWN };
struct alignas(16) lane_mask {
    uint8_t lanes[16];
};
struct spread_block {
    int32_t load = 0;  // the window's first byte, in the source row
    spread_way way = SPREAD_BY_MAP;
    lane_mask steps[4] = {};
};

// Source columns (relative to the source rectangle) of every destination
// column of the span being drawn, and what they were built for: sprites of
// one size drawn at one size reuse them. Where every 16 neighbouring columns
// read at most 16 neighbouring source bytes (any stretch up), the map is also
// kept as byte shuffles: chunk c writes out[chunk_out[c] + i] =
// source[chunk_load[c] + shuffle[16 c + i]]. The chunks are the halves of the
// blocks the keyed blit writes (32 columns from a width of 32, else 16), in
// order, so chunk c also fills bytes 16 c to 16 c + 15 of the block slots.
struct stretch_plan {
    std::vector<uint16_t> map;
    int64_t skip = -1, sw = -1, dw = -1;
    int32_t width = -1;
    bool shuffles = false;
    int32_t block = 16;  // columns per block the chunks were laid out for
    std::vector<int32_t> chunk_out, chunk_load;
    std::vector<uint8_t> shuffle;
    // One per 16-column block of the portable keyed blit (block j starts at
    // column min(16 j, width - 16)); empty when the width is under 16.
    std::vector<spread_block> spreads;
};

// The plan for `width` columns from column `skip` of a stretch of sw to dw;
// the last few plans are kept, so sprites of one size drawn at one size
// reuse theirs.
const stretch_plan& stretch_plan_for(int64_t skip, int32_t width, int64_t sw, int64_t dw);

// q = d × s / t and the remainder, for stepping q as d counts up.
inline void step_start(int64_t d, int64_t s, int64_t t, int64_t* q, int64_t* rest) {
    *q = d * s / t;
    *rest = d * s % t;
}

// The source row of each destination row of a part (nearest pixel), stepped
// without a division per row.
struct row_stepper {
    int64_t sy = 0, rest = 0;  // source row of the next destination row, and the remainder
    int64_t step = 1, frac = 0, dh = 1;  // sh / dh, sh % dh, dh

    // The destination rows from here (at least one, at most `left`) that show
    // one source row: returns how many, and that row in *row.
    int32_t run(int32_t left, int64_t* row) {
        const int64_t shown = sy;
        int32_t count = 0;
        do {
            ++count;
            sy += step;
            rest += frac;
            if (rest >= dh) {
                rest -= dh;
                ++sy;
            }
        } while (count < left && sy == shown);
        *row = shown;
        return count;
    }
};

// The stepper for destination rows from `first` (counted from the unclipped
// rectangle's top) of a stretch of sh rows to dh.
inline row_stepper row_stepper_from(int64_t first, int64_t sh, int64_t dh) {
    row_stepper rows;
    step_start(first, sh, dh, &rows.sy, &rows.rest);
    rows.step = sh / dh;
    rows.frac = sh % dh;
    rows.dh = dh;
    return rows;
}

// One visible part of a colour-keyed blit: every destination pixel takes its
// source pixel unless that lies in the key range [low, low + span].
struct keyed_part {
    uint8_t* d;                 // the part's first pixel
    int32_t d_pitch;
    int32_t width, rows;        // the part's size
    const uint8_t* s;           // first pixel of the source rectangle
    int64_t s_pitch;
    int64_t s_col;              // source column of the part's first column, when not stretched
    const stretch_plan* plan;   // source columns when stretched, else null
    uint8_t* slots;             // room for one row of blocks when the plan shuffles
    row_stepper source_rows;
    uint8_t low, span;
};

// --- kernels -------------------------------------------------------------------
// Each comes in a portable form (16-byte vectors: SSE2 on every x86-64, NEON
// elsewhere, plain loops on compilers without vector extensions) and, on
// x86-64, an AVX2 form chosen at run time. Both give the same bytes.

struct blit_kernels {
    // One visible part of a keyed blit.
    void (*keyed)(const keyed_part&);
    // One stretched source row through the plan.
    void (*gather)(uint8_t*, const uint8_t*, const stretch_plan&, int32_t);
    // One row through the palette.
    void (*convert)(const uint8_t*, uint32_t*, int32_t, const uint32_t*);
};

// The portable kernels, and the pixel-at-a-time keyed blit for narrow parts.
void keyed_part_pixels(const keyed_part& p);
void keyed_part_portable(const keyed_part& p);
void gather_row_portable(uint8_t* out, const uint8_t* s, const stretch_plan& plan, int32_t n);
void convert_row_portable(const uint8_t* s, uint32_t* d, int32_t width, const uint32_t* lut);

// The kernels in use: AVX2 where the processor has it, unless GRUMBO_BLIT=portable
// or common_blit_force_portable chose the portable ones.
const blit_kernels& blit_kernels_in_use();
