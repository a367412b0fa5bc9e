// Colour fills, plain/stretched/colour-keyed blits and the palette
// conversion used for presenting. Nothing is written outside a surface:
// every destination rectangle is trimmed to the surface (and its clipper) or
// refused before any pixel moves.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/common/surface_internal.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// 16 bytes processed at once by the colour-keyed row blend (SSE2 / NEON).
using bytes16 = uint8_t __attribute__((vector_size(16)));

// Source column (relative to the source rectangle) of every destination
// column of the span being drawn, and what it was built for: sprites of one
// size drawn at one size reuse it.
std::vector<uint16_t> column_map;
int64_t map_skip = -1, map_sw = -1, map_dw = -1;
int32_t map_width = -1;
// One stretched source row, reused while destination rows repeat it.
std::vector<uint8_t> stretched_row;
// Copy of the source when a surface is blitted onto itself.
std::vector<uint8_t> overlap_copy;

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

// d[i] = s[i] unless s[i] lies in the key range [low, low + span].
void keyed_row(uint8_t* d, const uint8_t* s, int32_t n, uint8_t low, uint8_t span) {
    int32_t i = 0;
    if (span == 0) {
        // One key value (the usual index 0): d ^= (s ^ d) where s is not the key.
        const bytes16 key_v = bytes16{} + low;
        for (; i + 32 <= n; i += 32) {
            bytes16 s0, s1, d0, d1;
            std::memcpy(&s0, s + i, 16);
            std::memcpy(&s1, s + i + 16, 16);
            std::memcpy(&d0, d + i, 16);
            std::memcpy(&d1, d + i + 16, 16);
            d0 ^= (s0 ^ d0) & reinterpret_cast<bytes16>(s0 != key_v);
            d1 ^= (s1 ^ d1) & reinterpret_cast<bytes16>(s1 != key_v);
            std::memcpy(d + i, &d0, 16);
            std::memcpy(d + i + 16, &d1, 16);
        }
    }
    const bytes16 low_v = bytes16{} + low;
    const bytes16 span_v = bytes16{} + span;
    for (; i + 16 <= n; i += 16) {
        bytes16 sv, dv;
        std::memcpy(&sv, s + i, 16);
        std::memcpy(&dv, d + i, 16);
        // Unsigned wrap: s - low > span exactly when s is outside the range.
        bytes16 keep = reinterpret_cast<bytes16>((sv - low_v) > span_v);
        dv = (sv & keep) | (dv & ~keep);
        std::memcpy(d + i, &dv, 16);
    }
    for (; i < n; ++i) {
        uint8_t v = s[i];
        if (static_cast<uint8_t>(v - low) > span) d[i] = v;
    }
}

std::vector<plat_rect> parts_scratch;  // visible parts of the current fill or blit

// q = d × s / t and the remainder, for stepping q as d counts up.
void step_start(int64_t d, int64_t s, int64_t t, int64_t* q, int64_t* rest) {
    *q = d * s / t;
    *rest = d * s % t;
}

void build_column_map(int64_t skip, int32_t width, int64_t sw, int64_t dw) {
    if (skip == map_skip && width == map_width && sw == map_sw && dw == map_dw) return;
    column_map.resize(width);
    int64_t sx = 0, rest = 0;
    step_start(skip, sw, dw, &sx, &rest);
    const int64_t step = sw / dw, frac = sw % dw;
    for (int32_t i = 0; i < width; ++i) {
        column_map[i] = static_cast<uint16_t>(sx);
        sx += step;
        rest += frac;
        if (rest >= dw) {
            rest -= dw;
            ++sx;
        }
    }
    map_skip = skip;
    map_width = width;
    map_sw = sw;
    map_dw = dw;
}

void gather_row(uint8_t* out, const uint8_t* s, const uint16_t* map, int32_t n) {
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint8_t a = s[map[i]], b = s[map[i + 1]], c = s[map[i + 2]], d = s[map[i + 3]];
        out[i] = a;
        out[i + 1] = b;
        out[i + 2] = c;
        out[i + 3] = d;
    }
    for (; i < n; ++i) out[i] = s[map[i]];
}

}  // namespace

int32_t plat_surface_fill(plat_surface* surface, const plat_rect* dest, uint32_t colour,
                          uint32_t) {
    if (!surface) return PLAT_ERR_INVALID;
    if (surface->locked) return PLAT_ERR_BUSY;
    plat_rect area = dest ? *dest : plat_rect{0, 0, surface->width, surface->height};
    if (rect_empty(area)) return PLAT_ERR_INVALID;
    int32_t result = visible_parts(surface, area, &parts_scratch);
    if (result != PLAT_OK) return result;
    const uint8_t value = static_cast<uint8_t>(colour);
    for (const plat_rect& part : parts_scratch) {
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
    int32_t result = visible_parts(dst, to, &parts_scratch);
    if (result != PLAT_OK) return result;
    if (parts_scratch.empty()) return PLAT_OK;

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
        overlap_copy.resize(static_cast<size_t>(sw * sh));
        for (int64_t y = 0; y < sh; ++y)
            std::memcpy(&overlap_copy[y * sw], src_base + y * src_pitch, sw);
        src_base = overlap_copy.data();
        src_pitch = sw;
    }

    for (const plat_rect& part : parts_scratch) {
        const int32_t width = part.right - part.left;
        const int64_t skip_x = static_cast<int64_t>(part.left) - to.left;
        const bool same_width = sw == dw;
        // Nearest pixel: source x = dx × sw / dw, dx counted from the
        // unclipped rectangle, so clipping never shifts the picture.
        if (!same_width) {
            build_column_map(skip_x, width, sw, dw);
            stretched_row.resize(width);
        }
        const uint16_t* map = column_map.data();
        // Source row by the same rule, stepped without a division per row.
        int64_t sy = 0, sy_rest = 0;
        step_start(static_cast<int64_t>(part.top) - to.top, sh, dh, &sy, &sy_rest);
        const int64_t sy_step = sh / dh, sy_frac = sh % dh;
        int64_t cached_row = -1;
        uint8_t* drow = dst->pixels + static_cast<int64_t>(part.top) * dst->pitch + part.left;
        for (int32_t y = part.top; y < part.bottom; ++y, drow += dst->pitch) {
            const uint8_t* srow = src_base + sy * src_pitch;
            const uint8_t* line;
            if (same_width) {
                line = srow + skip_x;
            } else {
                if (sy != cached_row) {
                    gather_row(stretched_row.data(), srow, map, width);
                    cached_row = sy;
                }
                line = stretched_row.data();
            }
            if (keyed)
                keyed_row(drow, line, width, key_low, key_span);
            else
                std::memmove(drow, line, width);
            sy += sy_step;
            sy_rest += sy_frac;
            if (sy_rest >= dh) {
                sy_rest -= dh;
                ++sy;
            }
        }
    }
    return PLAT_OK;
}

namespace {

// One row of indices through the 32-bit palette table.
void convert_row(const uint8_t* s, uint32_t* d, int32_t width, const uint32_t* lut) {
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
// The same with AVX2: sixteen table entries gathered per step, about twice
// as fast; chosen at run time on processors that have it.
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
    for (; x < width; ++x) d[x] = lut[s[x]];
}

using row_converter = void (*)(const uint8_t*, uint32_t*, int32_t, const uint32_t*);
row_converter pick_row_converter() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? convert_row_avx2 : convert_row;
}
const row_converter convert_row_best = pick_row_converter();
#else
constexpr auto convert_row_best = convert_row;
#endif

}  // namespace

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
        convert_row_best(s, d, width, lut);
    }
}
