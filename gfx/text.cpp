/*
 * Draws and measures single lines of text. Both drawing functions borrow the surface's drawing
 * context, set the colour and a transparent background, write the string and hand the context
 * back. text_draw_index first turns a palette index into the colour text_draw_rgb takes. The
 * measures use the platform's text extent and need no surface.
 */
#include "gfx/text.h"

#include <cstring>

#include "gfx/display.h"

int32_t text_draw_rgb(const char* text, int32_t x, int32_t y, uint32_t colour,
                      plat_surface* surface) {
    plat_dc* dc = nullptr;
    if (!surface || plat_surface_get_dc(surface, &dc) != PLAT_OK) return 0;
    plat_dc_set_text_color(dc, colour);
    plat_dc_set_bk_mode(dc, PLAT_BK_TRANSPARENT);
    if (text) {
        // Longer texts than a line can ever show are cut; a length must fit 32 bits.
        size_t length = std::strlen(text);
        if (length > INT32_MAX) length = INT32_MAX;
        plat_dc_text_out(dc, x, y, text, static_cast<int32_t>(length));
    }
    // The context is handed back even for null text, so the surface is never left lent.
    plat_surface_release_dc(surface, dc);
    return 1;
}

int32_t text_draw_index(const char* text, int32_t x, int32_t y, int32_t index,
                        plat_surface* surface) {
    // An index off the palette has no colour to draw in.
    if (index < 0 || index > 255) return 0;
    const plat_palette_entry& entry = palette_shadow[index];
    // Red fills the low byte, green the next and blue the third: the entry 10, 20, 30 gives
    // 0x001E140A.
    uint32_t colour = entry.red | entry.green << 8 | static_cast<uint32_t>(entry.blue) << 16;
    return text_draw_rgb(text, x, y, colour, surface);
}

int32_t text_width(const char* text) {
    if (!text) return 0;
    size_t length = std::strlen(text);
    int32_t width = 0;
    plat_text_extent(text, length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length), &width,
                     nullptr);
    return width;
}

int32_t text_height() {
    int32_t height = 0;
    // The width output is not asked for; the height of the empty string's extent is taken as the
    // line height.
    plat_text_extent("", 0, nullptr, &height);
    return height;
}
