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
#endif

namespace {

// Source columns (relative to the source rectangle) of every destination
// column of the span being drawn, and what they were built for: sprites of
// one size drawn at one size reuse them. Where every 16 neighbouring columns
// read at most 16 neighbouring source bytes (any stretch up), the map is also
// kept as byte shuffles: chunk c writes out[chunk_out[c] + i] =
// source[chunk_load[c] + shuffle[c][i]].
struct stretch_plan {
    std::vector<uint16_t> map;
    int64_t skip = -1, sw = -1, dw = -1;
    int32_t width = -1;
    bool shuffles = false;
    std::vector<int32_t> chunk_out, chunk_load;
    std::vector<std::array<uint8_t, 16>> shuffle;
};

// Everything the fills and blits keep between calls.
struct blit_caches {
    stretch_plan stretch;
    std::vector<uint8_t> stretched_row;  // one stretched source row, reused while rows repeat it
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

// --- row kernels ---------------------------------------------------------------
// Each comes in a portable form (16-byte vectors: SSE2 on every x86-64, NEON
// elsewhere, plain loops on compilers without vector extensions) and, on
// x86-64, an AVX2 form chosen at run time. Both give the same bytes.

// keyed rows: d[i] = s[i] unless s[i] lies in the key range [low, low + span].

#if defined(__GNUC__) || defined(__clang__)
typedef uint8_t bytes16 __attribute__((vector_size(16)));
typedef uint8_t bytes32 __attribute__((vector_size(32)));

// ONE_KEY: the range is the single value `low` (the usual index 0).
template <typename V, bool ONE_KEY>
inline __attribute__((always_inline)) void keyed_block(uint8_t* d, const uint8_t* s,
                                                       uint8_t low_value, uint8_t span_value) {
    // Scalars in, so no wide vector crosses a call (the splats are hoisted).
    const V low = V{} + low_value, span = V{} + span_value;
    V sv, dv;
    std::memcpy(&sv, s, sizeof(V));
    std::memcpy(&dv, d, sizeof(V));
    // Unsigned wrap: s - low > span exactly when s is outside the range.
    V keep = ONE_KEY ? reinterpret_cast<V>(sv != low) : reinterpret_cast<V>((sv - low) > span);
    dv = (sv & keep) | (dv & ~keep);
    std::memcpy(d, &dv, sizeof(V));
}

// Whole blocks, then one last block ending at the row's end (it redoes a few
// pixels, which gives them the same value again). Rows narrower than a block
// go through a block on the stack.
template <typename V, bool ONE_KEY>
inline __attribute__((always_inline)) void keyed_blocks(uint8_t* d, const uint8_t* s, int32_t n,
                                                        uint8_t low, uint8_t span) {
    constexpr int32_t N = sizeof(V);
    if (n < N) {
        uint8_t sb[N] = {}, db[N] = {};
        std::memcpy(sb, s, n);
        std::memcpy(db, d, n);
        keyed_block<V, ONE_KEY>(db, sb, low, span);
        std::memcpy(d, db, n);
        return;
    }
    int32_t i = 0;
    for (; i + 2 * N <= n; i += 2 * N) {
        keyed_block<V, ONE_KEY>(d + i, s + i, low, span);
        keyed_block<V, ONE_KEY>(d + i + N, s + i + N, low, span);
    }
    if (i + N <= n) {
        keyed_block<V, ONE_KEY>(d + i, s + i, low, span);
        i += N;
    }
    if (i < n) keyed_block<V, ONE_KEY>(d + n - N, s + n - N, low, span);
}

template <typename V>
inline __attribute__((always_inline)) void keyed_row_blocks(uint8_t* d, const uint8_t* s,
                                                            int32_t n, uint8_t low,
                                                            uint8_t span) {
    if (span == 0)
        keyed_blocks<V, true>(d, s, n, low, span);
    else
        keyed_blocks<V, false>(d, s, n, low, span);
}

void keyed_rows_portable(uint8_t* d, int32_t d_pitch, const uint8_t* s, int64_t s_pitch,
                         int32_t n, int32_t rows, uint8_t low, uint8_t span) {
    for (int32_t r = 0; r < rows; ++r, d += d_pitch, s += s_pitch)
        keyed_row_blocks<bytes16>(d, s, n, low, span);
}
#else
void keyed_rows_portable(uint8_t* d, int32_t d_pitch, const uint8_t* s, int64_t s_pitch,
                         int32_t n, int32_t rows, uint8_t low, uint8_t span) {
    for (int32_t r = 0; r < rows; ++r, d += d_pitch, s += s_pitch)
        for (int32_t i = 0; i < n; ++i)
            if (static_cast<uint8_t>(s[i] - low) > span) d[i] = s[i];
}
#endif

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

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GRUMBO_AVX2_KERNELS 1

__attribute__((target("avx2"))) void keyed_rows_avx2(uint8_t* d, int32_t d_pitch,
                                                     const uint8_t* s, int64_t s_pitch, int32_t n,
                                                     int32_t rows, uint8_t low, uint8_t span) {
    for (int32_t r = 0; r < rows; ++r, d += d_pitch, s += s_pitch) {
        if (n < 32)
            keyed_row_blocks<bytes16>(d, s, n, low, span);
        else
            keyed_row_blocks<bytes32>(d, s, n, low, span);
    }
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
        __m128i order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plan.shuffle[c].data()));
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

struct row_kernels {
    // `rows` rows of n pixels; a source pitch of 0 repeats one source row.
    void (*keyed)(uint8_t*, int32_t, const uint8_t*, int64_t, int32_t, int32_t, uint8_t, uint8_t);
    void (*gather)(uint8_t*, const uint8_t*, const stretch_plan&, int32_t);
    void (*convert)(const uint8_t*, uint32_t*, int32_t, const uint32_t*);
};
constexpr row_kernels PORTABLE_KERNELS{keyed_rows_portable, gather_row_portable,
                                       convert_row_portable};

row_kernels pick_kernels() {
#ifdef GRUMBO_AVX2_KERNELS
    const char* forced = std::getenv("GRUMBO_BLIT");
    if (forced && std::strcmp(forced, "portable") == 0) return PORTABLE_KERNELS;
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return {keyed_rows_avx2, gather_row_avx2, convert_row_avx2};
#endif
    return PORTABLE_KERNELS;
}
row_kernels kernels = pick_kernels();

// q = d × s / t and the remainder, for stepping q as d counts up.
void step_start(int64_t d, int64_t s, int64_t t, int64_t* q, int64_t* rest) {
    *q = d * s / t;
    *rest = d * s % t;
}

// Shuffles for the plan's map when every chunk of 16 columns reads within 16
// source bytes and the source row is at least 16 wide (loads stay on it).
void build_shuffles(stretch_plan* plan) {
    plan->chunk_out.clear();
    plan->chunk_load.clear();
    plan->shuffle.clear();
    plan->shuffles = false;
    const int32_t n = plan->width;
    if (n < 16 || plan->sw < 16) return;
    for (int32_t start = 0;; start += 16) {
        if (start + 16 > n) start = n - 16;  // the last chunk ends at the row's end
        const int32_t first = plan->map[start], last = plan->map[start + 15];
        if (last - first > 15) return;
        const int32_t load = static_cast<int32_t>(std::min<int64_t>(first, plan->sw - 16));
        std::array<uint8_t, 16> order;
        for (int32_t i = 0; i < 16; ++i) order[i] = static_cast<uint8_t>(plan->map[start + i] - load);
        plan->chunk_out.push_back(start);
        plan->chunk_load.push_back(load);
        plan->shuffle.push_back(order);
        if (start + 16 >= n) break;
    }
    plan->shuffles = true;
}

void build_stretch_plan(int64_t skip, int32_t width, int64_t sw, int64_t dw) {
    stretch_plan& plan = caches.stretch;
    if (skip == plan.skip && width == plan.width && sw == plan.sw && dw == plan.dw) return;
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
        if (!same_width) {
            build_stretch_plan(skip_x, width, sw, dw);
            caches.stretched_row.resize(width);
        }
        // Source row by the same rule, stepped without a division per row.
        int64_t sy = 0, sy_rest = 0;
        step_start(static_cast<int64_t>(part.top) - to.top, sh, dh, &sy, &sy_rest);
        const int64_t sy_step = sh / dh, sy_frac = sh % dh;
        uint8_t* drow = dst->pixels + static_cast<int64_t>(part.top) * dst->pitch + part.left;
        const int32_t rows = part.bottom - part.top;
        if (same_width && sh == dh) {
            // Row for row: the whole part in one go.
            const uint8_t* line = src_base + sy * src_pitch + skip_x;
            if (keyed)
                kernels.keyed(drow, dst->pitch, line, src_pitch, width, rows, key_low, key_span);
            else
                for (int32_t r = 0; r < rows; ++r)
                    std::memmove(drow + static_cast<int64_t>(r) * dst->pitch, line + r * src_pitch, width);
            continue;
        }
        for (int32_t y = 0; y < rows;) {
            const uint8_t* srow = src_base + sy * src_pitch;
            const uint8_t* line = srow + skip_x;
            if (!same_width) {
                kernels.gather(caches.stretched_row.data(), srow, caches.stretch, width);
                line = caches.stretched_row.data();
            }
            // The run of destination rows showing this source row.
            const int64_t row_sy = sy;
            int32_t run = 0;
            do {
                ++run;
                sy += sy_step;
                sy_rest += sy_frac;
                if (sy_rest >= dh) {
                    sy_rest -= dh;
                    ++sy;
                }
            } while (y + run < rows && sy == row_sy);
            if (keyed)
                kernels.keyed(drow, dst->pitch, line, 0, width, run, key_low, key_span);
            else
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
