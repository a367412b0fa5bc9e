// Colour fills and plain, stretched and colour-keyed blits: every
// destination rectangle is trimmed to the surface (and its clipper) or
// refused before any pixel moves, then handed part by part to the kernels
// (blit_internal.h). Nothing is written outside a surface.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/common/blit_internal.h"

namespace {

// Everything the fills and blits keep between calls.
struct blit_caches {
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

    const blit_kernels& kernels = blit_kernels_in_use();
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

void plat_set_portable_blits(int32_t portable) { common_blit_force_portable(portable != 0); }
