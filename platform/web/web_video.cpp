// Presenting the 8-bit primary surface on the page's canvas: its indices go
// through the palette into RGBA bytes, put on a 640 × 480 canvas that the
// page scales with its aspect kept and nearest pixels.
#include <emscripten.h>

#include <vector>

#include "platform/common/backend.h"
#include "platform/web/web_internal.h"

namespace {

// A refresh without a flip is due after this many milliseconds (about 60 Hz).
constexpr double REFRESH_INTERVAL_MS = 16;
// While flips come at least this often they keep the picture fresh by
// themselves, and a refresh between them would only show the same frame again.
constexpr double FLIPS_KEEP_FRESH_MS = 50;

std::vector<uint32_t> rgba;     // the picture as the canvas takes it
double last_refresh = -1e9;     // performance.now() of the last present
double last_flip = -1e9;        // performance.now() of the last flip's present
uint32_t flips = 0;             // flips presented since the page started

// Puts the picture on the canvas (sized to it) and tells the page about the
// flip: its number (0 for a refresh) and the program's running time so far.
EM_JS(void, web_put_picture, (const uint32_t* pixels, int width, int height, int flip,
                              double busy_ms), {
    var canvas = document.getElementById('canvas');
    if (!canvas) return;
    if (canvas.width != width || canvas.height != height) {
        canvas.width = width;
        canvas.height = height;
    }
    if (!Module.canvasContext) Module.canvasContext = canvas.getContext('2d');
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    Module.canvasContext.putImageData(new ImageData(bytes, width, height), 0, 0);
    if (flip > 0 && typeof window.grumboFlipped == 'function') window.grumboFlipped(flip, busy_ms);
});

void present(const plat_surface* primary, int flip) {
    const plat_palette_entry* palette = common_screen_palette();
    uint32_t colours[256] = {};
    // Canvas bytes are R, G, B, A in memory: 0xAABBGGRR read as a little-endian word.
    if (palette)
        for (int i = 0; i < 256; ++i)
            colours[i] = 0xFF000000u | static_cast<uint32_t>(palette[i].blue) << 16 |
                         static_cast<uint32_t>(palette[i].green) << 8 | palette[i].red;
    else
        for (uint32_t& colour : colours) colour = 0xFF000000u;
    const size_t width = static_cast<size_t>(primary->width);
    rgba.resize(width * static_cast<size_t>(primary->height));
    for (int32_t y = 0; y < primary->height; ++y) {
        const uint8_t* row = primary->pixels + static_cast<size_t>(y) * primary->pitch;
        uint32_t* out = rgba.data() + static_cast<size_t>(y) * width;
        for (size_t x = 0; x < width; ++x) out[x] = colours[row[x]];
    }
    web_put_picture(rgba.data(), primary->width, primary->height, flip, web_busy_ms());
    last_refresh = emscripten_get_now();
}

}  // namespace

void backend_video_refresh(bool force) {
    const plat_surface* primary = common_visible_primary();
    if (!primary) return;
    const double now = emscripten_get_now();
    if (!force && (now - last_refresh < REFRESH_INTERVAL_MS ||
                   now - last_flip < FLIPS_KEEP_FRESH_MS))
        return;
    present(primary, 0);
}

void backend_video_flipped(plat_surface* primary) {
    present(primary, static_cast<int>(++flips));
    last_flip = last_refresh;
}

void backend_video_primary_released(plat_surface*) {}
