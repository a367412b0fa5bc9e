// Colour fills, plain/stretched/colour-keyed blits and the palette
// conversion used for presenting. Nothing is written outside a surface:
// every destination rectangle is trimmed to the surface (and its clipper) or
// refused before any pixel moves.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/common/surface_internal.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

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
};

// Plans kept: enough for the stretched sizes of a frame (backdrop, sprites,
// bursts) and their parts clipped at the screen's edges.
constexpr int32_t PLANS_KEPT = 8;

// Everything the fills and blits keep between calls.
struct blit_caches {
    std::array<stretch_plan, PLANS_KEPT> plans;
    int32_t next_plan = 0;               // the plan replaced next when none fits
    std::vector<uint8_t> stretched_row;  // one stretched source row, reused while rows repeat it
    std::vector<uint8_t> slots;          // one stretched source row as the keyed blit's blocks
    std::vector<uint8_t> overlap_copy;   // copy of the source when a surface is blitted onto itself
    std::vector<plat_rect> parts;        // visible parts of the current fill or blit
};
blit_caches caches;

bool rect_empty(const plat_rect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool rect_inside(const plat_rect& r, int32_t width, int32_t height) {
    return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}

plat_rect intersect(const plat_rect& a, const plat_rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The parts of `dest` that may be written: itself when the surface has no
// clipper (after checking it lies on the surface), else its overlap with each
// clip rectangle and the surface.
int32_t visible_parts(const plat_surface* surface, const plat_rect& dest,
                      std::vector<plat_rect>* parts) {
    parts->clear();
    plat_rect whole{0, 0, surface->width, surface->height};
    if (!surface->clipper) {
        if (!rect_inside(dest, surface->width, surface->height)) return PLAT_ERR_INVALID;
        parts->push_back(dest);
        return PLAT_OK;
    }
    for (const plat_rect& clip : surface->clipper->rects) {
        plat_rect part = intersect(intersect(dest, clip), whole);
        if (!rect_empty(part)) parts->push_back(part);
    }
    return PLAT_OK;
}

// --- kernels -------------------------------------------------------------------
// Each comes in a portable form (16-byte vectors: SSE2 on every x86-64, NEON
// elsewhere, plain loops on compilers without vector extensions) and, on
// x86-64, an AVX2 form chosen at run time. Both give the same bytes.

// q = d × s / t and the remainder, for stepping q as d counts up.
void step_start(int64_t d, int64_t s, int64_t t, int64_t* q, int64_t* rest) {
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
row_stepper row_stepper_from(int64_t first, int64_t sh, int64_t dh) {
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

// Any width, a pixel at a time: narrow parts, and every part where the
// compiler has no vector extensions.
void keyed_part_pixels(const keyed_part& p) {
    row_stepper rows = p.source_rows;
    uint8_t* drow = p.d;
    for (int32_t y = 0; y < p.rows;) {
        int64_t sy = 0;
        const int32_t run = rows.run(p.rows - y, &sy);
        const uint8_t* srow = p.s + sy * p.s_pitch;
        for (int32_t r = 0; r < run; ++r, drow += p.d_pitch)
            for (int32_t i = 0; i < p.width; ++i) {
                const uint8_t v = p.plan ? srow[p.plan->map[i]] : srow[p.s_col + i];
                if (static_cast<uint8_t>(v - p.low) > p.span) drow[i] = v;
            }
        y += run;
    }
}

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
        mapped_source source{p.plan->map.data()};
        keyed_part_blocks<V, ONE_KEY>(p, source);
    }
}

// A null shuffle_row stretches through the map (16-byte blocks only).
template <typename V>
inline __attribute__((always_inline)) void keyed_part_vectors(
    const keyed_part& p, void (*shuffle_row)(uint8_t*, const uint8_t*, const stretch_plan&)) {
    if (p.span == 0)
        keyed_part_sourced<V, true>(p, shuffle_row);
    else
        keyed_part_sourced<V, false>(p, shuffle_row);
}
#endif

void keyed_part_portable(const keyed_part& p) {
#ifdef GRUMBO_VECTOR_KERNELS
    if (p.width >= 16) {
        keyed_part_vectors<bytes16>(p, nullptr);
        return;
    }
#endif
    keyed_part_pixels(p);
}

// gather_row: out[i] = s[map[i]], eight at a time into one store.
void gather_row_portable(uint8_t* out, const uint8_t* s, const stretch_plan& plan, int32_t n) {
    const uint16_t* map = plan.map.data();
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint8_t eight[8] = {s[map[i]],     s[map[i + 1]], s[map[i + 2]], s[map[i + 3]],
                            s[map[i + 4]], s[map[i + 5]], s[map[i + 6]], s[map[i + 7]]};
        std::memcpy(out + i, eight, 8);
    }
    for (; i < n; ++i) out[i] = s[map[i]];
}

// convert_row: one row of indices through the 32-bit palette table.
void convert_row_portable(const uint8_t* s, uint32_t* d, int32_t width, const uint32_t* lut) {
    int32_t x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight indices per load and two pixels per store: the loop is bound
        // by its memory operations, not by arithmetic.
        for (; x + 8 <= width; x += 8) {
            uint64_t eight;
            std::memcpy(&eight, s + x, 8);
            uint64_t p0 = lut[eight & 0xFF] | uint64_t(lut[(eight >> 8) & 0xFF]) << 32;
            uint64_t p1 = lut[(eight >> 16) & 0xFF] | uint64_t(lut[(eight >> 24) & 0xFF]) << 32;
            uint64_t p2 = lut[(eight >> 32) & 0xFF] | uint64_t(lut[(eight >> 40) & 0xFF]) << 32;
            uint64_t p3 = lut[(eight >> 48) & 0xFF] | uint64_t(lut[eight >> 56]) << 32;
            std::memcpy(d + x, &p0, 8);
            std::memcpy(d + x + 2, &p1, 8);
            std::memcpy(d + x + 4, &p2, 8);
            std::memcpy(d + x + 6, &p3, 8);
        }
    }
    for (; x < width; ++x) d[x] = lut[s[x]];
}

#if defined(__x86_64__) && defined(GRUMBO_VECTOR_KERNELS)
#define GRUMBO_AVX2_KERNELS 1

// A source row's blocks into the slots: chunk c to bytes 16 c to 16 c + 15,
// two chunks to one 32-byte store when the plan's blocks are 32 wide.
__attribute__((target("avx2"))) void shuffle_row_avx2(uint8_t* slots, const uint8_t* s,
                                                      const stretch_plan& plan) {
    const size_t chunks = plan.chunk_load.size();
    const int32_t* load = plan.chunk_load.data();
    const uint8_t* order = plan.shuffle.data();
    auto source = [&](size_t c) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + load[c]));
    };
    if (plan.block == 32) {
        for (size_t c = 0; c < chunks; c += 2) {
            const __m256i from = _mm256_inserti128_si256(_mm256_castsi128_si256(source(c)),
                                                         source(c + 1), 1);
            const __m256i by = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(order + 16 * c));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(slots + 16 * c),
                                _mm256_shuffle_epi8(from, by));
        }
        return;
    }
    for (size_t c = 0; c < chunks; ++c) {
        const __m128i by = _mm_loadu_si128(reinterpret_cast<const __m128i*>(order + 16 * c));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(slots + 16 * c),
                         _mm_shuffle_epi8(source(c), by));
    }
}

__attribute__((target("avx2"))) void keyed_part_avx2(const keyed_part& p) {
    auto shuffle_row = p.plan && p.plan->shuffles ? shuffle_row_avx2 : nullptr;
    // A stretch the shuffles cannot do goes through the map, 16 columns at a time.
    if (p.width >= 32 && (!p.plan || shuffle_row))
        keyed_part_vectors<bytes32>(p, shuffle_row);
    else if (p.width >= 16)
        keyed_part_vectors<bytes16>(p, shuffle_row);
    else
        keyed_part_pixels(p);
}

// Sixteen columns per byte shuffle where the plan has them.
__attribute__((target("avx2"))) void gather_row_avx2(uint8_t* out, const uint8_t* s,
                                                     const stretch_plan& plan, int32_t n) {
    if (!plan.shuffles) {
        gather_row_portable(out, s, plan, n);
        return;
    }
    const size_t chunks = plan.chunk_out.size();
    for (size_t c = 0; c < chunks; ++c) {
        __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + plan.chunk_load[c]));
        __m128i order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&plan.shuffle[16 * c]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + plan.chunk_out[c]),
                         _mm_shuffle_epi8(from, order));
    }
}

// Sixteen table entries gathered per step.
__attribute__((target("avx2"))) void convert_row_avx2(const uint8_t* s, uint32_t* d,
                                                      int32_t width, const uint32_t* lut) {
    const int* table = reinterpret_cast<const int*>(lut);
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        __m256i low = _mm256_cvtepu8_epi32(sixteen);
        __m256i high = _mm256_cvtepu8_epi32(_mm_srli_si128(sixteen, 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x),
                            _mm256_i32gather_epi32(table, low, 4));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x + 8),
                            _mm256_i32gather_epi32(table, high, 4));
    }
    if (x < width && width >= 16) {
        // The last sixteen pixels again, ending at the row's end.
        x = width - 16;
        __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x),
                            _mm256_i32gather_epi32(table, _mm256_cvtepu8_epi32(sixteen), 4));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(d + x + 8),
            _mm256_i32gather_epi32(table, _mm256_cvtepu8_epi32(_mm_srli_si128(sixteen, 8)), 4));
        return;
    }
    for (; x < width; ++x) d[x] = lut[s[x]];
}
#endif

struct blit_kernels {
    // One visible part of a keyed blit.
    void (*keyed)(const keyed_part&);
    // One stretched source row through the plan.
    void (*gather)(uint8_t*, const uint8_t*, const stretch_plan&, int32_t);
    // One row through the palette.
    void (*convert)(const uint8_t*, uint32_t*, int32_t, const uint32_t*);
};
constexpr blit_kernels PORTABLE_KERNELS{keyed_part_portable, gather_row_portable,
                                        convert_row_portable};

blit_kernels pick_kernels() {
#ifdef GRUMBO_AVX2_KERNELS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return {keyed_part_avx2, gather_row_avx2, convert_row_avx2};
#endif
    return PORTABLE_KERNELS;
}
blit_kernels kernels = pick_kernels();

// Shuffles for the plan's map when every chunk of 16 columns reads within 16
// source bytes and the source row is at least 16 wide (loads stay on it).
// The chunks are the halves of the keyed blit's blocks, in order.
void build_shuffles(stretch_plan* plan) {
    plan->shuffles = false;
    const int32_t n = plan->width;
    if (n < 16 || plan->sw < 16) return;
    plan->block = n >= 32 ? 32 : 16;
    const int32_t chunks = (n + plan->block - 1) / plan->block * (plan->block / 16);
    plan->chunk_out.resize(chunks);
    plan->chunk_load.resize(chunks);
    plan->shuffle.resize(static_cast<size_t>(chunks) * 16);
    int32_t c = 0;
    for (int32_t block = 0;; block += plan->block) {
        block = std::min(block, n - plan->block);  // the last block ends at the row's end
        for (int32_t start = block; start < block + plan->block; start += 16, ++c) {
            const uint16_t* map = &plan->map[start];
            if (map[15] - map[0] > 15) return;
            const int32_t load = static_cast<int32_t>(std::min<int64_t>(map[0], plan->sw - 16));
            plan->chunk_out[c] = start;
            plan->chunk_load[c] = load;
            for (int32_t i = 0; i < 16; ++i)
                plan->shuffle[static_cast<size_t>(c) * 16 + i] = static_cast<uint8_t>(map[i] - load);
        }
        if (block + plan->block >= n) break;
    }
    plan->shuffles = true;
}

// The plan for `width` columns from column `skip` of a stretch of sw to dw.
const stretch_plan& stretch_plan_for(int64_t skip, int32_t width, int64_t sw, int64_t dw) {
    for (const stretch_plan& kept : caches.plans)
        if (skip == kept.skip && width == kept.width && sw == kept.sw && dw == kept.dw) return kept;
    stretch_plan& plan = caches.plans[caches.next_plan];
    caches.next_plan = (caches.next_plan + 1) % PLANS_KEPT;
    plan.map.resize(width);
    int64_t sx = 0, rest = 0;
    step_start(skip, sw, dw, &sx, &rest);
    const int64_t step = sw / dw, frac = sw % dw;
    for (int32_t i = 0; i < width; ++i) {
        plan.map[i] = static_cast<uint16_t>(sx);
        sx += step;
        rest += frac;
        if (rest >= dw) {
            rest -= dw;
            ++sx;
        }
    }
    plan.skip = skip;
    plan.width = width;
    plan.sw = sw;
    plan.dw = dw;
    build_shuffles(&plan);
    return plan;
}

}  // namespace

int32_t plat_surface_fill(plat_surface* surface, const plat_rect* dest, uint32_t colour,
                          uint32_t) {
    if (!surface) return PLAT_ERR_INVALID;
    if (surface->locked) return PLAT_ERR_BUSY;
    plat_rect area = dest ? *dest : plat_rect{0, 0, surface->width, surface->height};
    if (rect_empty(area)) return PLAT_ERR_INVALID;
    int32_t result = visible_parts(surface, area, &caches.parts);
    if (result != PLAT_OK) return result;
    const uint8_t value = static_cast<uint8_t>(colour);
    for (const plat_rect& part : caches.parts) {
        size_t width = static_cast<size_t>(part.right - part.left);
        uint8_t* row = surface->pixels + static_cast<ptrdiff_t>(part.top) * surface->pitch + part.left;
        if (width == static_cast<size_t>(surface->pitch) && part.left == 0) {
            std::memset(row, value, width * static_cast<size_t>(part.bottom - part.top));
            continue;
        }
        for (int32_t y = part.top; y < part.bottom; ++y, row += surface->pitch)
            std::memset(row, value, width);
    }
    return PLAT_OK;
}

int32_t plat_surface_blit(plat_surface* dst, const plat_rect* dest_rect, plat_surface* src,
                          const plat_rect* src_rect, uint32_t flags) {
    if (!dst || !src) return PLAT_ERR_INVALID;
    if (dst->locked || src->locked) return PLAT_ERR_BUSY;
    plat_rect from = src_rect ? *src_rect : plat_rect{0, 0, src->width, src->height};
    plat_rect to = dest_rect ? *dest_rect : plat_rect{0, 0, dst->width, dst->height};
    // The clipper trims only the destination; the source must lie on its surface.
    if (rect_empty(from) || rect_empty(to) || !rect_inside(from, src->width, src->height))
        return PLAT_ERR_INVALID;
    bool keyed = flags & PLAT_BLT_KEYSRC;
    if (keyed && !src->has_color_key) return PLAT_ERR_INVALID;
    int32_t result = visible_parts(dst, to, &caches.parts);
    if (result != PLAT_OK) return result;
    if (caches.parts.empty()) return PLAT_OK;

    const uint8_t key_low = static_cast<uint8_t>(src->color_key_low);
    const uint8_t key_span = static_cast<uint8_t>(src->color_key_high - src->color_key_low);
    const int64_t sw = from.right - from.left, sh = from.bottom - from.top;
    const int64_t dw = static_cast<int64_t>(to.right) - to.left;
    const int64_t dh = static_cast<int64_t>(to.bottom) - to.top;

    // The source rectangle's first pixel; a surface blitted onto itself reads
    // a copy, so overlapping moves come out right.
    const uint8_t* src_base = src->pixels + static_cast<int64_t>(from.top) * src->pitch + from.left;
    int64_t src_pitch = src->pitch;
    if (src == dst) {
        std::vector<uint8_t>& copy = caches.overlap_copy;
        copy.resize(static_cast<size_t>(sw * sh));
        for (int64_t y = 0; y < sh; ++y)
            std::memcpy(&copy[y * sw], src_base + y * src_pitch, sw);
        src_base = copy.data();
        src_pitch = sw;
    }

    for (const plat_rect& part : caches.parts) {
        const int32_t width = part.right - part.left;
        const int64_t skip_x = static_cast<int64_t>(part.left) - to.left;
        const bool same_width = sw == dw;
        // Nearest pixel: source x = dx × sw / dw, dx counted from the
        // unclipped rectangle, so clipping never shifts the picture.
        const stretch_plan* plan =
            same_width ? nullptr : &stretch_plan_for(skip_x, width, sw, dw);
        // Source rows by the same rule.
        row_stepper source_rows = row_stepper_from(static_cast<int64_t>(part.top) - to.top, sh, dh);
        uint8_t* drow = dst->pixels + static_cast<int64_t>(part.top) * dst->pitch + part.left;
        const int32_t rows = part.bottom - part.top;
        if (keyed) {
            if (plan) caches.slots.resize(plan->shuffle.size());
            kernels.keyed({drow, dst->pitch, width, rows, src_base, src_pitch, skip_x,
                           plan, caches.slots.data(),
                           source_rows, key_low, key_span});
            continue;
        }
        if (same_width && sh == dh) {
            // Row for row.
            const uint8_t* line = src_base + source_rows.sy * src_pitch + skip_x;
            for (int32_t r = 0; r < rows; ++r)
                std::memmove(drow + static_cast<int64_t>(r) * dst->pitch, line + r * src_pitch, width);
            continue;
        }
        if (plan) caches.stretched_row.resize(width);
        for (int32_t y = 0; y < rows;) {
            int64_t sy = 0;
            const int32_t run = source_rows.run(rows - y, &sy);
            const uint8_t* srow = src_base + sy * src_pitch;
            const uint8_t* line = srow + skip_x;
            if (plan) {
                kernels.gather(caches.stretched_row.data(), srow, *plan, width);
                line = caches.stretched_row.data();
            }
            for (int32_t r = 0; r < run; ++r)
                std::memmove(drow + static_cast<int64_t>(r) * dst->pitch, line, width);
            y += run;
            drow += static_cast<int64_t>(run) * dst->pitch;
        }
    }
    return PLAT_OK;
}

void common_blit_force_portable(bool portable) {
    kernels = portable ? PORTABLE_KERNELS : pick_kernels();
}

void plat_set_portable_blits(int32_t portable) { common_blit_force_portable(portable != 0); }

void common_indices_to_argb(const uint8_t* pixels, int32_t pitch, int32_t width, int32_t height,
                            const plat_palette_entry* palette, uint32_t* out, int32_t out_pitch) {
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) {
        lut[i] = palette ? 0xFF000000u | uint32_t(palette[i].red) << 16 |
                               uint32_t(palette[i].green) << 8 | palette[i].blue
                         : 0xFF000000u;
    }
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* s = pixels + static_cast<ptrdiff_t>(y) * pitch;
        uint32_t* d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) +
                                                  static_cast<ptrdiff_t>(y) * out_pitch);
        kernels.convert(s, d, width, lut);
    }
}
