// Text through a drawing context lent by a surface: the built-in font drawn
// straight into the surface's 8-bit memory. The colour becomes the entry of
// the palette shown on the display that is nearest to it.
#include <new>

#include "platform/common/font.h"
#include "platform/common/surface_internal.h"

struct plat_dc {
    plat_surface* surface = nullptr;       // the surface that lent this context
    uint32_t text_colour = 0x000000;       // 0x00BBGGRR, black as a fresh context has
    int32_t bk_mode = PLAT_BK_OPAQUE;      // a fresh context paints the cell background
};

namespace {

// Background colour of opaque text (a fresh context's, white); there is no
// call to change it.
constexpr uint32_t OPAQUE_BACKGROUND = 0xFFFFFF;

// The index of the palette entry nearest to `colour` (squared distance in
// RGB, the lowest index on a tie); 0 when no palette is shown.
uint8_t nearest_index(uint32_t colour) {
    const plat_palette_entry* palette = common_screen_palette();
    if (!palette) return 0;
    int32_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    int32_t best = 0;
    int32_t best_distance = INT32_MAX;
    for (int32_t i = 0; i < 256 && best_distance > 0; ++i) {
        int32_t dr = palette[i].red - red, dg = palette[i].green - green, db = palette[i].blue - blue;
        int32_t distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

// Fills the part of the rectangle (right and bottom exclusive, 64-bit so far
// off-screen positions cannot overflow) that lies on the surface.
void fill_clipped(plat_surface* surface, int64_t left, int64_t top, int64_t right, int64_t bottom,
                  uint8_t index) {
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > surface->width) right = surface->width;
    if (bottom > surface->height) bottom = surface->height;
    for (int64_t y = top; y < bottom; ++y)
        for (int64_t x = left; x < right; ++x) surface->pixels[y * surface->pitch + x] = index;
}

}  // namespace

int32_t plat_surface_get_dc(plat_surface* surface, plat_dc** out) {
    if (out) *out = nullptr;
    if (!surface || !out) return PLAT_ERR_INVALID;
    if (surface->locked || surface->dc) return PLAT_ERR_BUSY;
    if (!surface->pixels) return PLAT_ERR_NO_DEVICE;
    plat_dc* dc = new (std::nothrow) plat_dc;
    if (!dc) return PLAT_ERR_NO_MEMORY;
    dc->surface = surface;
    // The surface stays locked while it lends its memory to the context.
    surface->locked = true;
    surface->dc = dc;
    *out = dc;
    return PLAT_OK;
}

int32_t plat_surface_release_dc(plat_surface* surface, plat_dc* dc) {
    if (!surface || !dc || surface->dc != dc) return PLAT_ERR_INVALID;
    surface->dc = nullptr;
    surface->locked = false;
    delete dc;
    return PLAT_OK;
}

uint32_t plat_dc_set_text_color(plat_dc* dc, uint32_t colour) {
    if (!dc) return 0xFFFFFFFF;  // the invalid colour
    uint32_t previous = dc->text_colour;
    dc->text_colour = colour & 0x00FFFFFF;
    return previous;
}

int32_t plat_dc_set_bk_mode(plat_dc* dc, int32_t mode) {
    if (!dc || (mode != PLAT_BK_TRANSPARENT && mode != PLAT_BK_OPAQUE)) return 0;
    int32_t previous = dc->bk_mode;
    dc->bk_mode = mode;
    return previous;
}

int32_t plat_dc_text_out(plat_dc* dc, int32_t x, int32_t y, const char* text, int32_t length) {
    if (!dc || !dc->surface || length < 0 || (!text && length > 0)) return PLAT_ERR_INVALID;
    plat_surface* surface = dc->surface;
    if (length == 0) return PLAT_OK;
    if (y >= surface->height || int64_t{y} + FONT_LINE_HEIGHT <= 0) return PLAT_OK;

    uint8_t ink = nearest_index(dc->text_colour);
    if (dc->bk_mode == PLAT_BK_OPAQUE)
        fill_clipped(surface, x, y, int64_t{x} + int64_t{length} * FONT_ADVANCE,
                     int64_t{y} + FONT_LINE_HEIGHT, nearest_index(OPAQUE_BACKGROUND));

    // Glyph rows that land on the surface.
    int32_t first_row = 0, end_row = FONT_GLYPH_ROWS;
    int64_t top = int64_t{y} + FONT_GLYPH_TOP;
    if (top < 0) first_row = static_cast<int32_t>(-top < end_row ? -top : end_row);
    if (top + end_row > surface->height) end_row = static_cast<int32_t>(surface->height - top);

    // Skip the cells wholly left of the surface; stop at the first past its right edge.
    int64_t start = 0;
    if (x < 0) start = (-int64_t{x}) / FONT_ADVANCE;
    for (int64_t i = start; i < length; ++i) {
        int64_t cell_x = int64_t{x} + i * FONT_ADVANCE;
        if (cell_x >= surface->width) break;
        const uint8_t* glyph = font_glyph(static_cast<uint8_t>(text[i]));
        for (int32_t row = first_row; row < end_row; ++row) {
            uint8_t mask = glyph[row];
            if (!mask) continue;
            uint8_t* line = surface->pixels + (top + row) * surface->pitch;
            for (int32_t column = 0; column < FONT_GLYPH_WIDTH; ++column) {
                int64_t px = cell_x + column;
                if (px < 0 || px >= surface->width) continue;
                if (mask & (0x10 >> column)) line[px] = ink;
            }
        }
    }
    return PLAT_OK;
}

int32_t plat_text_extent(const char* text, int32_t length, int32_t* width, int32_t* height) {
    if (length < 0 || (!text && length > 0)) return PLAT_ERR_INVALID;
    int64_t extent = int64_t{length} * FONT_ADVANCE;
    if (width) *width = extent > INT32_MAX ? INT32_MAX : static_cast<int32_t>(extent);
    if (height) *height = FONT_LINE_HEIGHT;
    return PLAT_OK;
}
