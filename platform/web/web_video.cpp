// Presenting the 8-bit primary surface on the page's canvas: its indices go
// through the palette into RGBA bytes, a 640 × 480 picture that is drawn on
// the canvas scaled up by a whole factor with nearest pixels; the page then
// scales the canvas down, smoothly, to the size that fits with the aspect
// kept. Every stroke of the picture thus comes out the same width, as the
// desktop's sharp scaling does.
#include <emscripten.h>

#include <vector>

#include "platform/common/backend.h"
#include "platform/common/pixel_convert.h"
#include "platform/web/web_internal.h"

namespace {

// A refresh without a flip is due after this many milliseconds (about 60 Hz).
constexpr double REFRESH_INTERVAL_MS = 16;
// While flips come at least this often they keep the picture fresh by
// themselves, and a refresh between them would only show the same frame again.
constexpr double FLIPS_KEEP_FRESH_MS = 50;

// --- this module's state: the picture and when it was last shown ---------------------
std::vector<uint32_t> rgba;     // the picture as the canvas takes it
double last_refresh = -1e9;     // performance.now() of the last present
double last_flip = -1e9;        // performance.now() of the last flip's present
uint32_t flips = 0;             // flips presented since the page started

// Puts the picture on the canvas and tells the page about the flip: its
// number (0 for a refresh) and the program's running time so far. The
// picture itself is kept as Module.picture (a canvas of its own size); the
// page's canvas holds it scaled up by the smallest whole factor that reaches
// the size it is shown at, in device pixels.
EM_JS(void, web_put_picture, (const uint32_t* pixels, int width, int height, int flip,
                              double busy_ms), {
    var canvas = document.getElementById('canvas');
    if (!canvas) return;
    var picture = Module.picture;
    if (!picture || picture.width != width || picture.height != height) {
        picture = Module.picture = document.createElement('canvas');
        picture.width = width;
        picture.height = height;
        Module.pictureContext = picture.getContext('2d');
    }
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    Module.pictureContext.putImageData(new ImageData(bytes, width, height), 0, 0);
    var shown = canvas.getBoundingClientRect();
    var fit = Math.min(shown.width / width, shown.height / height) * (window.devicePixelRatio || 1);
    // Past 8 the picture is large enough for smooth scaling to stay sharp.
    var factor = Math.max(1, Math.min(8, Math.ceil(fit - 1e-6) || 1));
    if (canvas.width != width * factor || canvas.height != height * factor) {
        canvas.width = width * factor;
        canvas.height = height * factor;
    }
    var context = canvas.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(picture, 0, 0, canvas.width, canvas.height);
    if (flip > 0 && typeof window.grumboFlipped == 'function') window.grumboFlipped(flip, busy_ms);
});

void present(const plat_surface* primary, int flip) {
    // Canvas bytes are R, G, B, A in memory.
    uint32_t colours[256];
    common_palette_lut(common_screen_palette(), PIXELS_RGBA_BYTES, colours);
    const size_t width = static_cast<size_t>(primary->width);
    rgba.resize(width * static_cast<size_t>(primary->height));
    common_convert_picture(primary->pixels, primary->pitch, primary->width, primary->height,
                           colours, rgba.data(), primary->width * 4);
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
