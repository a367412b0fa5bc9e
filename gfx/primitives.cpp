// Pixels, clipped runs, lines and line clipping in locked 8-bit memory.
#include "gfx/primitives.h"

#include <cstddef>
#include <cstring>

#include "gfx/display.h"

// The clip rectangle is inclusive at both ends, and by default covers the whole 640 × 480 screen.
// row_fill, column_fill and line_clip honour it; pixel_plot, line_draw and region_has_colour do
// not.
int32_t clip_left = 0;
int32_t clip_top = 0;
int32_t clip_right = 639;
int32_t clip_bottom = 479;

namespace {

// These are Cohen–Sutherland outcodes, and ABOVE means y < clip_top. Codes combine: (-5, -5)
// against the default rectangle gives LEFT | ABOVE = 9.
constexpr int32_t CODE_INSIDE = 0;
constexpr int32_t CODE_LEFT = 1;
constexpr int32_t CODE_RIGHT = 2;
constexpr int32_t CODE_BELOW = 4;
constexpr int32_t CODE_ABOVE = 8;

int32_t region_code(int64_t x, int64_t y) {
    int32_t code = CODE_INSIDE;
    // The else-if means a code never holds both ABOVE and BELOW, or both LEFT and RIGHT.
    if (y < clip_top)
        code |= CODE_ABOVE;
    else if (y > clip_bottom)
        code |= CODE_BELOW;
    if (x < clip_left)
        code |= CODE_LEFT;
    else if (x > clip_right)
        code |= CODE_RIGHT;
    return code;
}

// a + 0.5 + q truncated towards zero, in integers: one more than a + q when
// that is negative.
int64_t biased(int64_t a, int64_t q) {
    // For example, a + q = -3 stands for -2.5, which truncates to -2; a + q = 7 stands for 7.5 and
    // stays 7.
    int64_t n = a + q;
    return n >= 0 ? n : n + 1;
}
int64_t plain(int64_t a, int64_t q) { return a + q; }

// Moves the end point (x, y) with region code `code` onto the clip edge its
// code names, towards its partner at (x + dx, y + dy). Single edges use
// `edge_form`, corners always the biased form. 64-bit arithmetic keeps the
// products exact for any 32-bit input.
void clip_point(int32_t code, int64_t x, int64_t y, int64_t dx, int64_t dy,
                int64_t (*edge_form)(int64_t, int64_t), int64_t* cx, int64_t* cy) {
    // dy is never 0 here. line_clip calls this only when the partner is not beyond the same edge,
    // so the partner lies across the row. Example: (100,-10) towards (110,10) with clip_top 0
    // gives q = 10·10/20 = 5, so cx = 105.
    auto on_row = [&](int64_t row, int64_t (*form)(int64_t, int64_t)) {
        *cy = row;
        *cx = form(x, (row - y) * dx / dy);
    };
    auto on_column = [&](int64_t column, int64_t (*form)(int64_t, int64_t)) {
        *cx = column;
        *cy = form(y, (column - x) * dy / dx);
    };
    switch (code) {
    case CODE_ABOVE: on_row(clip_top, edge_form); break;
    case CODE_BELOW: on_row(clip_bottom, edge_form); break;
    case CODE_LEFT: on_column(clip_left, edge_form); break;
    case CODE_RIGHT: on_column(clip_right, edge_form); break;
    // The row crossing is tried first, then the column if it falls outside. Example: (-10,-10)
    // towards (10,30) crosses row 0 at x = -4, so it moves to column 0 instead, where y =
    // biased(-10, 20) = 10.
    case CODE_ABOVE | CODE_RIGHT:
    case CODE_ABOVE | CODE_LEFT:
    case CODE_BELOW | CODE_RIGHT:
    case CODE_BELOW | CODE_LEFT:
        on_row((code & CODE_ABOVE) ? clip_top : clip_bottom, biased);
        if (*cx < clip_left || *cx > clip_right)
            on_column((code & CODE_RIGHT) ? clip_right : clip_left, biased);
        break;
    // Only an inside end, with code 0, reaches this case, and it is left in place.
    default:
        *cx = x;
        *cy = y;
        break;
    }
}

}  // namespace

int32_t pixel_plot(int32_t x, int32_t y, uint32_t colour, uint8_t* memory, int32_t pitch) {
    // There is no clipping here. The offset is computed in ptrdiff_t, so y × pitch does not
    // overflow int32.
    memory[static_cast<ptrdiff_t>(y) * pitch + x] = static_cast<uint8_t>(colour);
    return 1;
}

void row_fill(int32_t x1, int32_t x2, int32_t y, uint32_t colour, uint8_t* memory,
              int32_t pitch) {
    if (y < clip_top || y > clip_bottom) return;
    // Ends are inclusive and may come in either order. For example, 700 and -20 swap, then clip to
    // 0–639, which fills 640 bytes.
    if (x1 > x2) {
        int32_t t = x1;
        x1 = x2;
        x2 = t;
    }
    if (x1 > clip_right || x2 < clip_left) return;
    if (x1 < clip_left) x1 = clip_left;
    if (x2 > clip_right) x2 = clip_right;
    std::memset(memory + static_cast<ptrdiff_t>(y) * pitch + x1, static_cast<uint8_t>(colour),
                static_cast<size_t>(x2 - x1 + 1));
}

void column_fill(int32_t y1, int32_t y2, int32_t x, uint32_t colour, uint8_t* memory,
                 int32_t pitch) {
    if (x < clip_left || x > clip_right) return;
    // This mirrors row_fill, down a column, one pitch per row.
    if (y1 > y2) {
        int32_t t = y1;
        y1 = y2;
        y2 = t;
    }
    if (y1 > clip_bottom || y2 < clip_top) return;
    if (y1 < clip_top) y1 = clip_top;
    if (y2 > clip_bottom) y2 = clip_bottom;
    uint8_t* p = memory + static_cast<ptrdiff_t>(y1) * pitch + x;
    for (int32_t y = y1; y <= y2; ++y, p += pitch) *p = static_cast<uint8_t>(colour);
}

int32_t line_clip(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
    const int64_t ax = *x1, ay = *y1, bx = *x2, by = *y2;
    const int32_t c1 = region_code(ax, ay), c2 = region_code(bx, by);
    // When both ends lie beyond the same edge, the line cannot cross the rectangle.
    if (c1 & c2) return 0;
    if (c1 == CODE_INSIDE && c2 == CODE_INSIDE) return 1;
    int64_t cx1, cy1, cx2, cy2;
    // Single-edge crossings round differently at the two ends: the first end uses the biased form,
    // the second the plain one.
    clip_point(c1, ax, ay, bx - ax, by - ay, biased, &cx1, &cy1);
    clip_point(c2, bx, by, ax - bx, ay - by, plain, &cx2, &cy2);
    // A line passing outside a corner can still have an end off the rectangle after clipping. It
    // is rejected then, and the outputs are left untouched.
    if (cx1 < clip_left || cx1 > clip_right || cx2 < clip_left || cx2 > clip_right ||
        cy1 < clip_top || cy1 > clip_bottom || cy2 < clip_top || cy2 > clip_bottom)
        return 0;
    *x1 = static_cast<int32_t>(cx1);
    *y1 = static_cast<int32_t>(cy1);
    *x2 = static_cast<int32_t>(cx2);
    *y2 = static_cast<int32_t>(cy2);
    return 1;
}

int32_t line_draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                  uint8_t* memory, int32_t pitch) {
    const uint8_t value = static_cast<uint8_t>(colour);
    // There is no clipping: both ends must lie inside memory. The loop visits one pixel per step
    // of the longer axis, and equal dx and dy take the second branch.
    uint8_t* p = memory + static_cast<ptrdiff_t>(y1) * pitch + x1;
    int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
    ptrdiff_t step_x = 1, step_y = pitch;
    if (dx < 0) {
        step_x = -1;
        dx = -dx;
    }
    if (dy < 0) {
        // A negative pitch step walks rows upward for lines that rise.
        step_y = -static_cast<ptrdiff_t>(pitch);
        dy = -dy;
    }
    int64_t error = 0;
    if (dx > dy) {
        for (int64_t i = 0; i <= dx; ++i) {
            *p = value;
            error += dy;
            if (error > dx) {
                error -= dx;
                p += step_y;
            }
            p += step_x;
        }
    } else {
        for (int64_t i = 0; i <= dy; ++i) {
            *p = value;
            error += dx;
            if (error > 0) {
                error -= dy;
                p += step_x;
            }
            p += step_y;
        }
    }
    return 1;
}

int32_t line_draw_clipped(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                          uint8_t* memory, int32_t pitch) {
    // The result is 1 even when the whole line was clipped away.
    if (line_clip(&x1, &y1, &x2, &y2)) line_draw(x1, y1, x2, y2, colour, memory, pitch);
    return 1;
}

int32_t rect_fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour,
                  plat_surface* surface) {
    plat_rect area{left, top, right, bottom};
    // The clip_* globals do not apply to this fill; the surface's own fill does the work.
    plat_surface_fill(surface, &area, colour, PLAT_BLT_COLORFILL | PLAT_BLT_WAIT);
    return 1;
}

int32_t region_has_colour(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t low,
                          uint32_t high, const uint8_t* memory, int32_t pitch) {
    // Corners are clamped to the display size, not to the clip rectangle.
    auto limit = [](int32_t v, int32_t size) { return v < 0 ? 0 : (v >= size ? size - 1 : v); };
    x1 = limit(x1, display_width);
    x2 = limit(x2, display_width);
    y1 = limit(y1, display_height);
    y2 = limit(y2, display_height);
    // Only the low 8 bits of low and high are used, so a low of 300 acts as 44.
    const uint8_t lo = static_cast<uint8_t>(low), span = static_cast<uint8_t>(high - low);
    if (static_cast<uint8_t>(high) < lo) return 0;
    // Ends in the wrong order hold no pixel: not even a row address is made.
    if (x1 > x2 || y1 > y2) return 0;
    for (int32_t y = y1; y <= y2; ++y) {
        const uint8_t* row = memory + static_cast<ptrdiff_t>(y) * pitch;
        for (int32_t x = x1; x <= x2; ++x) {
            // Unsigned wrap tests lo ≤ pixel ≤ high in one comparison. With low 10 and high 20,
            // span is 10: pixel 15 gives 5 and matches, while pixel 5 wraps to 251 and does not.
            if (static_cast<uint8_t>(row[x] - lo) <= span) return 1;
        }
    }
    return 0;
}
