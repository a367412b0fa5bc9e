// The vector form of the colour-keyed blit, shared by the portable kernels
// (16-byte vectors) and the AVX2 ones (32-byte vectors, instantiated inside
// functions built for AVX2). Included only by blit_portable.cpp and
// blit_avx2.cpp; each gets its own copy.
#pragma once

#include <bit>
#include <cstring>

#include "platform/common/blit_internal.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__GNUC__) || defined(__clang__)
#define GRUMBO_VECTOR_KERNELS 1
typedef uint8_t bytes16 __attribute__((vector_size(16)));
typedef uint8_t bytes32 __attribute__((vector_size(32)));
typedef uint64_t words16 __attribute__((vector_size(16)));

// Where a part's blocks come from. Each source is told the source row of
// the next run of destination rows, then asked for block j, which starts at
// destination column `at`. Vectors go out through pointers, so none crosses
// a call in a function built without the wider registers.

// Columns one to one: straight from the source row.
template <typename V>
struct direct_source {
    int64_t col;
    const uint8_t* row = nullptr;
    void start_row(const uint8_t* source_row) { row = source_row + col; }
    void block(int32_t, int32_t at, V* out) const { std::memcpy(out, row + at, sizeof(V)); }
};

// Stretched, column by column through the map, sixteen at a time: eight
// pixels to a 64-bit word and the two words joined in registers (storing the
// pixels and loading the block back would wait on those stores).
struct mapped_source {
    const uint16_t* map;
    const uint8_t* row = nullptr;
    void start_row(const uint8_t* source_row) { row = source_row; }
    uint64_t word(const uint16_t* m) const {
        return uint64_t(row[m[0]]) | uint64_t(row[m[1]]) << 8 | uint64_t(row[m[2]]) << 16 |
               uint64_t(row[m[3]]) << 24 | uint64_t(row[m[4]]) << 32 |
               uint64_t(row[m[5]]) << 40 | uint64_t(row[m[6]]) << 48 |
               uint64_t(row[m[7]]) << 56;
    }
    void block(int32_t, int32_t at, bytes16* out) const {
        const uint16_t* m = map + at;
        if constexpr (std::endian::native == std::endian::little) {
#if defined(__SSE2__)
            *out = reinterpret_cast<bytes16>(
                _mm_set_epi64x(static_cast<int64_t>(word(m + 8)), static_cast<int64_t>(word(m))));
#else
            *out = reinterpret_cast<bytes16>(words16{word(m), word(m + 8)});
#endif
        } else {
            uint8_t pixels[16];
            for (int i = 0; i < 16; ++i) pixels[i] = row[m[i]];
            std::memcpy(out, pixels, 16);
        }
    }
};

#if defined(__SSE2__)
// Stretched by the plan's spreads (blit_internal.h): most blocks from one
// 16-byte load moved into place in four steps, the rest through the map.
struct spread_source {
    mapped_source by_map;
    const spread_block* spreads;
    void start_row(const uint8_t* source_row) { by_map.start_row(source_row); }
    inline __attribute__((always_inline)) void block(int32_t j, int32_t at, bytes16* out) const {
        const spread_block& b = spreads[j];
        if (b.way == SPREAD_BY_MAP) {
            by_map.block(j, at, out);
            return;
        }
        __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(by_map.row + b.load));
        // The lanes marked in steps[i] take `moved`'s byte, the rest keep theirs.
        auto step = [&](__m128i moved, int i) {
            const __m128i marked = _mm_load_si128(reinterpret_cast<const __m128i*>(&b.steps[i]));
            t = _mm_xor_si128(t, _mm_and_si128(_mm_xor_si128(t, moved), marked));
        };
        if (b.way == SPREAD_UP) {
            step(_mm_slli_si128(t, 8), 0);
            step(_mm_slli_si128(t, 4), 1);
            step(_mm_slli_si128(t, 2), 2);
            step(_mm_slli_si128(t, 1), 3);
        } else {
            step(_mm_srli_si128(t, 8), 0);
            step(_mm_srli_si128(t, 4), 1);
            step(_mm_srli_si128(t, 2), 2);
            step(_mm_srli_si128(t, 1), 3);
        }
        *out = reinterpret_cast<bytes16>(t);
    }
};
#endif

// Stretched by the plan's byte shuffles: `shuffle_row` writes a source row's
// blocks into the slots once per run, each block with one store of its own
// width, so reading a block back is served straight from that store.
template <typename V>
struct slot_source {
    const stretch_plan* plan;
    uint8_t* slots;
    void (*shuffle_row)(uint8_t*, const uint8_t*, const stretch_plan&);
    void start_row(const uint8_t* source_row) { shuffle_row(slots, source_row, *plan); }
    void block(int32_t j, int32_t, V* out) const {
        std::memcpy(out, slots + static_cast<size_t>(j) * sizeof(V), sizeof(V));
    }
};

// The whole part in blocks of sizeof(V) columns (width >= sizeof(V)): block
// j at column j × N, the last one ending at the row's end. Each block's
// source and key mask are worked out once per source row and written to
// every destination row showing that row.
template <typename V, bool ONE_KEY, typename SOURCE>
inline __attribute__((always_inline)) void keyed_part_blocks(const keyed_part& p,
                                                             SOURCE& source) {
    constexpr int32_t N = sizeof(V);
    const int32_t blocks = (p.width + N - 1) / N, last = p.width - N;
    // Splats of scalars, hoisted out of every loop.
    const V low = V{} + p.low, span = V{} + p.span;
    // Source pixels kept where they are not keyed; *clear marks the keyed ones.
    auto mask = [&](V* pixels, V* clear) {
        *clear = ONE_KEY ? reinterpret_cast<V>(*pixels == low)
                         : reinterpret_cast<V>((*pixels - low) <= span);  // unsigned wrap
        *pixels &= ~*clear;
    };
    // Locals, so the stores to the pixels are not taken to change them.
    const int32_t pitch = p.d_pitch, height = p.rows;
    const uint8_t* const source_rect = p.s;
    const int64_t source_pitch = p.s_pitch;
    row_stepper rows = p.source_rows;
    uint8_t* drow = p.d;
    for (int32_t y = 0; y < height;) {
        int64_t sy = 0;
        const int32_t run = rows.run(height - y, &sy);
        source.start_row(source_rect + sy * source_pitch);
        int32_t j = 0;
        for (; j + 2 < blocks; ++j) {
            V pixels, clear;
            source.block(j, j * N, &pixels);
            mask(&pixels, &clear);
            uint8_t* d = drow + j * N;
            for (int32_t r = 0; r < run; ++r, d += pitch) {
                V dv;
                std::memcpy(&dv, d, N);
                dv = pixels | (dv & clear);
                std::memcpy(d, &dv, N);
            }
        }
        // The last two blocks (one, twice, when the width is N) may overlap:
        // both are read before either is written, so no read waits on a
        // store that covers half of it, and the shared columns get the same
        // value from both.
        V p1, c1, p2, c2;
        source.block(j, j * N, &p1);
        source.block(blocks - 1, last, &p2);
        mask(&p1, &c1);
        mask(&p2, &c2);
        uint8_t* d1 = drow + j * N;
        uint8_t* d2 = drow + last;
        for (int32_t r = 0; r < run; ++r, d1 += pitch, d2 += pitch) {
            V a, b;
            std::memcpy(&a, d1, N);
            std::memcpy(&b, d2, N);
            a = p1 | (a & c1);
            b = p2 | (b & c2);
            std::memcpy(d1, &a, N);
            std::memcpy(d2, &b, N);
        }
        y += run;
        drow += static_cast<int64_t>(run) * pitch;
    }
}

template <typename V, bool ONE_KEY>
inline __attribute__((always_inline)) void keyed_part_sourced(
    const keyed_part& p, void (*shuffle_row)(uint8_t*, const uint8_t*, const stretch_plan&)) {
    if (!p.plan) {
        direct_source<V> source{p.s_col};
        keyed_part_blocks<V, ONE_KEY>(p, source);
    } else if (shuffle_row) {
        slot_source<V> source{p.plan, p.slots, shuffle_row};
        keyed_part_blocks<V, ONE_KEY>(p, source);
    } else if constexpr (sizeof(V) == 16) {
#if defined(__SSE2__)
        spread_source source{{p.plan->map.data()}, p.plan->spreads.data()};
#else
        mapped_source source{p.plan->map.data()};
#endif
        keyed_part_blocks<V, ONE_KEY>(p, source);
    }
}

// A null shuffle_row stretches by the plan's spreads or its map (16-byte
// blocks only).
template <typename V>
inline __attribute__((always_inline)) void keyed_part_vectors(
    const keyed_part& p, void (*shuffle_row)(uint8_t*, const uint8_t*, const stretch_plan&)) {
    if (p.span == 0)
        keyed_part_sourced<V, true>(p, shuffle_row);
    else
        keyed_part_sourced<V, false>(p, shuffle_row);
}
#endif

}  // namespace
