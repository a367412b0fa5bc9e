/*
 * Places a paletted picture in a window and scales it on the CPU. present_layout_make fits the
 * picture and builds, through make_taps, one column table and one row table of taps: a source
 * index pair and a weight for each window pixel. present_scale_area then converts source rows
 * through the palette table, caching two rows in present_scratch, samples columns by the column
 * taps and blends two rows by the row weight. present_changes and present_window_area map
 * differences between two pictures to window areas to redraw, and present_shown_keep and
 * present_shown_matches hold the last picture shown so later presents can send only changes.
 */
#include "platform/common/present_scale.h"

#include "platform/common/pixel_convert.h"
#include "platform/common/surface_internal.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/window.h"

namespace {

// Taps of one axis: window pixel i of `size` shows source position
// (i + 0.5) × source / size; in the picture scaled up `prescale` times with
// nearest pixels, a linear filter takes the two texels around it.
void make_taps(int32_t source, int32_t size, int32_t prescale, present_taps* taps) {
    taps->first.resize(size);
    taps->second.resize(size);
    taps->weight.resize(size);
    // Texels along the axis of the picture scaled up `prescale` times; positions are found in it,
    // then mapped back to source pixels.
    const int64_t texels = int64_t(prescale) * source;
    const int64_t den = 2 * int64_t(size);
    for (int32_t i = 0; i < size; ++i) {
        // Texel position t = (2i + 1) × texels / (2 size) − 0.5, as num / den.
        int64_t num = (2 * int64_t(i) + 1) * texels - size;
        // Positions before the first texel centre read texel 0 alone.
        if (num < 0) num = 0;
        int64_t t0 = num / den;
        // Rounded to the nearest 1/256, so it can reach 256.
        int64_t weight = ((num % den) * 256 + den / 2) / den;
        int64_t t1 = std::min(t0 + 1, texels - 1);
        // A full weight means only the second texel counts: it becomes the single tap.
        if (weight == 256) {
            t0 = t1;
            weight = 0;
        }
        int64_t a = t0 / prescale, b = t1 / prescale;
        // Both texels come from one source pixel, so the nearest step repeats it and nothing is
        // blended; only a texel pair straddling two source pixels blends, which keeps each edge
        // one window pixel wide.
        if (a == b) weight = 0;
        taps->first[i] = static_cast<uint16_t>(a);
        // With no weight, second repeats first so it is always a valid index; indices are kept in
        // 16 bits.
        taps->second[i] = static_cast<uint16_t>(weight ? b : a);
        taps->weight[i] = static_cast<uint16_t>(weight);
    }
}

// Red and blue go through one multiply: the 0xFF00FF mask leaves eight spare bits above each, so
// their products with v + w = 256 cannot run into each other. Example: blue 0 and 255 at w 128
// give 127.
inline uint32_t blend(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = 256 - w;
    uint32_t rb = ((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8;
    uint32_t g = ((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8;
    // The fourth byte is the same in every entry of one table.
    return (rb & 0xFF00FFu) | (g & 0x00FF00u) | (a & 0xFF000000u);
}

// One source row through the palette, kept while rows repeat it.
const uint32_t* converted(const uint8_t* pixels, int32_t pitch, int32_t width,
                          const uint32_t* lut, int32_t row, present_scratch* s) {
    // Two rows are cached because a blended window row needs its two source rows at once.
    for (int k = 0; k < 2; ++k) {
        if (s->converted_row[k] == row) {
            s->last_used = k;
            return s->converted[k].data();
        }
    }
    // Replace the row not used last: a blended row needs both.
    const int k = 1 - s->last_used;
    s->last_used = k;
    s->converted[k].resize(width);
    const uint8_t* src = pixels + static_cast<ptrdiff_t>(row) * pitch;
    common_convert_row(src, s->converted[k].data(), width, lut);
    s->converted_row[k] = row;
    return s->converted[k].data();
}

// Window columns [c0, c1) of the picture of one converted source row.
void scale_columns(const uint32_t* row, const present_taps& t, int32_t c0, int32_t c1,
                   uint32_t* out) {
    const uint16_t* a = t.first.data();
    const uint16_t* b = t.second.data();
    const uint16_t* w = t.weight.data();
    for (int32_t c = c0; c < c1; ++c) {
        uint32_t p = row[a[c]];
        if (w[c]) p = blend(p, row[b[c]], w[c]);
        *out++ = p;
    }
}

}  // namespace

int32_t common_scale_mode() { return plat_current_settings()->scale; }

int32_t common_present_path() { return plat_current_settings()->present; }

void present_layout_make(int32_t source_width, int32_t source_height, int32_t window_width,
                         int32_t window_height, int32_t mode, present_layout* out) {
    // Sizes of at least 1 keep every division below away from zero.
    out->source_width = std::max(source_width, 1);
    out->source_height = std::max(source_height, 1);
    const int64_t sw = out->source_width, sh = out->source_height;
    const int64_t ww = std::max(window_width, 1), wh = std::max(window_height, 1);
    int64_t factor = std::min(ww / sw, wh / sh);
    int64_t width, height;
    // Factor 0 (a window smaller than the source) falls through to fit.
    if (mode == PLAT_SCALE_INTEGER && factor >= 1) {
        width = sw * factor;
        height = sh * factor;
    } else if (ww * sh <= wh * sw) {
        width = ww;
        height = std::max<int64_t>(1, (ww * sh + sw / 2) / sw);
    } else {
        height = wh;
        width = std::max<int64_t>(1, (wh * sw + sh / 2) / sh);
    }
    out->width = static_cast<int32_t>(width);
    out->height = static_cast<int32_t>(height);
    out->x = static_cast<int32_t>((ww - width) / 2);
    out->y = static_cast<int32_t>((wh - height) / 2);
    // The smallest whole factor reaching the picture's size on both axes.
    int64_t prescale = std::max((width + sw - 1) / sw, (height + sh - 1) / sh);
    out->prescale = static_cast<int32_t>(std::max<int64_t>(prescale, 1));
    make_taps(out->source_width, out->width, out->prescale, &out->columns);
    make_taps(out->source_height, out->height, out->prescale, &out->rows);
}

void present_scale_area(const present_layout& layout, const uint8_t* pixels, int32_t pitch,
                        const uint32_t* lut, const plat_rect& area, uint32_t* out,
                        int32_t out_pitch, present_scratch* scratch) {
    // The asked area is trimmed to the picture and moved into picture coordinates.
    const int32_t c0 = std::max(area.left, layout.x) - layout.x;
    const int32_t c1 = std::min(area.right, layout.x + layout.width) - layout.x;
    const int32_t r0 = std::max(area.top, layout.y) - layout.y;
    const int32_t r1 = std::min(area.bottom, layout.y + layout.height) - layout.y;
    if (c0 >= c1 || r0 >= r1) return;
    const int32_t n = c1 - c0;
    const int32_t sw = layout.source_width;
    // The cache is emptied on every call, since `pixels` and `lut` may differ from the previous
    // call's.
    scratch->converted_row[0] = scratch->converted_row[1] = -1;
    scratch->blend_row.resize(n);
    auto line = [&](int32_t r) {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) +
                                           static_cast<ptrdiff_t>(r + layout.y) * out_pitch) +
               layout.x + c0;
    };
    const present_taps& rows = layout.rows;
    for (int32_t r = r0; r < r1; ++r) {
        uint32_t* d = line(r);
        // Neighbouring window rows often share taps under upscaling, so the finished row above is
        // copied instead of being sampled again.
        if (r > r0 && rows.first[r] == rows.first[r - 1] && rows.second[r] == rows.second[r - 1] &&
            rows.weight[r] == rows.weight[r - 1]) {
            // The same source rows at the same weight: the row above again.
            std::memcpy(d, line(r - 1), static_cast<size_t>(n) * 4);
            continue;
        }
        scale_columns(converted(pixels, pitch, sw, lut, rows.first[r], scratch), layout.columns,
                      c0, c1, d);
        // A row weight needs the second source row sampled into scratch and mixed into the first
        // by the same blend as columns.
        if (const uint32_t w = rows.weight[r]) {
            scale_columns(converted(pixels, pitch, sw, lut, rows.second[r], scratch),
                          layout.columns, c0, c1, scratch->blend_row.data());
            for (int32_t i = 0; i < n; ++i) d[i] = blend(d[i], scratch->blend_row[i], w);
        }
    }
}

plat_rect present_window_area(const present_layout& layout, const plat_rect& source) {
    // A window pixel reads at most the source pixels on either side of its
    // position, so one source pixel and one window pixel of margin cover it.
    auto low = [](int32_t s, int32_t size, int32_t src) {
        // Rounds down and steps one more window pixel back, clamped to the picture. Example: width
        // 1000 from 640, source.left 64: 63 × 1000 / 640 = 98, so 97.
        return std::max<int64_t>(0, (int64_t(s) - 1) * size / src - 1);
    };
    auto high = [](int32_t s, int32_t size, int32_t src) {
        // Rounds up and steps one more forward, clamped to the picture's width or height.
        return std::min<int64_t>(size, ((int64_t(s) + 1) * size + src - 1) / src + 1);
    };
    return {static_cast<int32_t>(layout.x + low(source.left, layout.width, layout.source_width)),
            static_cast<int32_t>(layout.y + low(source.top, layout.height, layout.source_height)),
            static_cast<int32_t>(layout.x + high(source.right, layout.width, layout.source_width)),
            static_cast<int32_t>(layout.y +
                                 high(source.bottom, layout.height, layout.source_height))};
}

void present_changes(const uint8_t* now, int32_t now_pitch, const uint8_t* before,
                     int32_t before_pitch, int32_t width, int32_t height,
                     std::vector<plat_rect>* out) {
    // Rows are compared in bands of 16, each giving at most one rectangle.
    constexpr int32_t BAND = 16;
    out->clear();
    for (int32_t top = 0; top < height; top += BAND) {
        const int32_t bottom = std::min(height, top + BAND);
        int32_t left = width, right = 0;
        for (int32_t y = top; y < bottom; ++y) {
            const uint8_t* a = now + static_cast<ptrdiff_t>(y) * now_pitch;
            const uint8_t* b = before + static_cast<ptrdiff_t>(y) * before_pitch;
            // Only rows that differ get past here, so the two scans below always stop inside the
            // row.
            if (std::memcmp(a, b, width) == 0) continue;
            int32_t l = 0, r = width;
            while (a[l] == b[l]) ++l;
            while (a[r - 1] == b[r - 1]) --r;
            left = std::min(left, l);
            right = std::max(right, r);
        }
        // Nothing changed in this band.
        if (left >= right) continue;
        // Bands that touch and span the same columns become one rectangle.
        if (!out->empty() && out->back().bottom == top && out->back().left == left &&
            out->back().right == right)
            out->back().bottom = bottom;
        else
            out->push_back({left, top, right, bottom});
    }
}

bool present_shown_matches(const present_shown& shown, const plat_surface* primary,
                           const plat_palette_entry palette[256]) {
    // The kept pixels are checked by count against width × height, and the palette byte for byte.
    return shown.valid &&
           shown.pixels.size() == static_cast<size_t>(primary->width) * primary->height &&
           std::memcmp(palette, shown.palette, sizeof shown.palette) == 0;
}

void present_shown_keep(present_shown* shown, const plat_surface* primary,
                        const plat_palette_entry palette[256]) {
    const int32_t width = primary->width;
    shown->pixels.resize(static_cast<size_t>(width) * primary->height);
    // Copied row by row to drop the pitch's padding, so the kept rows are packed at `width` bytes.
    for (int32_t y = 0; y < primary->height; ++y)
        std::memcpy(&shown->pixels[static_cast<size_t>(y) * width],
                    primary->pixels + static_cast<ptrdiff_t>(y) * primary->pitch,
                    static_cast<size_t>(width));
    std::memcpy(shown->palette, palette, sizeof shown->palette);
    shown->valid = true;
}
