// Headless presenting: nothing is shown; the visible picture stays readable
// in memory and can be saved as a PNG (where libpng is: not in the Windows
// build).
#if __has_include(<png.h>)
#include <png.h>
// Set only when libpng's header is found; headless_save_png checks it to choose between writing
// the file and returning false.
#define HAVE_PNG 1
#endif

#include <cstdio>
#include <cstddef>
#include <cstring>

#include "platform/common/backend.h"
#include "platform/headless/headless_video.h"

namespace {

uint64_t flips = 0;                        // flips of the primary since the last reset
headless_flip_hook flip_hook = nullptr;    // test or tool watching the flips
void* flip_hook_user = nullptr;

}  // namespace

// The count is raised before the hook runs, so a hook reading headless_flip_count sees this flip
// included.
void backend_video_flipped(plat_surface* primary) {
    ++flips;
    if (flip_hook) flip_hook(primary, flip_hook_user);
}

void backend_video_primary_released(plat_surface*) {}
// Nothing is shown, so there is nothing to refresh.
void backend_video_refresh(bool) {}

void headless_video_reset() {
    flips = 0;
    flip_hook = nullptr;
    flip_hook_user = nullptr;
}

uint64_t headless_flip_count() { return flips; }

void headless_set_flip_hook(headless_flip_hook hook, void* user) {
    flip_hook = hook;
    flip_hook_user = user;
}

// Each out pointer may be null; only the given ones are filled. Rows are copied one at a time
// because the primary's pitch can exceed its width: with width 320 and pitch 384, row 2 comes from
// byte 768 and lands at byte 640.
bool headless_read_indices(std::vector<uint8_t>* indices, plat_palette_entry palette[256],
                           int32_t* width, int32_t* height) {
    const plat_surface* primary = common_visible_primary();
    if (!primary) return false;
    if (indices) {
        indices->resize(static_cast<size_t>(primary->width) * primary->height);
        for (int32_t y = 0; y < primary->height; ++y)
            std::memcpy(indices->data() + static_cast<size_t>(y) * primary->width,
                        primary->pixels + static_cast<size_t>(y) * primary->pitch, primary->width);
    }
    if (palette) {
        // Without a palette in force the caller gets all zeros, which is black.
        const plat_palette_entry* shown = common_screen_palette();
        if (shown)
            std::memcpy(palette, shown, 256 * sizeof(plat_palette_entry));
        else
            std::memset(palette, 0, 256 * sizeof(plat_palette_entry));
    }
    if (width) *width = primary->width;
    if (height) *height = primary->height;
    return true;
}

// Each index is expanded through the palette into three bytes: pixel i fills bytes 3i to 3i + 2,
// so 320 × 200 pixels give 192000 bytes.
bool headless_read_rgb(std::vector<uint8_t>* rgb, int32_t* width, int32_t* height) {
    std::vector<uint8_t> indices;
    plat_palette_entry palette[256];
    int32_t w = 0, h = 0;
    if (!headless_read_indices(&indices, palette, &w, &h)) return false;
    if (rgb) {
        rgb->resize(indices.size() * 3);
        for (size_t i = 0; i < indices.size(); ++i) {
            const plat_palette_entry& e = palette[indices[i]];
            (*rgb)[i * 3] = e.red;
            (*rgb)[i * 3 + 1] = e.green;
            (*rgb)[i * 3 + 2] = e.blue;
        }
    }
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

bool headless_save_png(const char* path) {
#ifndef HAVE_PNG
    (void)path;
    return false;
#else
    std::vector<uint8_t> rgb;
    int32_t w = 0, h = 0;
    if (!path || !headless_read_rgb(&rgb, &w, &h)) return false;
    png_image image;
    // The simplified libpng API takes a zeroed record with its version set; the row stride passed
    // below is w * 3 bytes, matching the packed RGB rows.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path, 0, rgb.data(), w * 3, nullptr)) {
        // Frees what the failed write left in the image before reporting false.
        png_image_free(&image);
        return false;
    }
    return true;
#endif
}
