// The display device and its surfaces over the platform's 8-bit surfaces.
#include "gfx/display.h"

#include <cstring>
#include <new>

#include "gfx/frame_stats.h"

plat_display* display_dd = nullptr;
plat_surface* primary_surface = nullptr;
plat_surface* back_surface = nullptr;
plat_palette* display_palette = nullptr;
plat_clipper* display_clipper = nullptr;
uint8_t* primary_pixels = nullptr;
int32_t primary_pitch = 0;
uint8_t* back_pixels = nullptr;
int32_t back_pitch = 0;
// These defaults match the mode the game asks for. display_init overwrites them only after the
// mode is set, so a failure before that leaves them unchanged.
int32_t display_width = 640;
int32_t display_height = 480;
int32_t display_depth = 8;
// This starts all zero and is filled by build_default_palette during display_init, before the
// device palette is created from it.
plat_palette_entry palette_shadow[PALETTE_SIZE] = {};

namespace {

// Cooperative level the display takes: the whole screen, exclusively.
constexpr uint32_t DISPLAY_LEVEL =
    PLAT_SCL_FULLSCREEN | PLAT_SCL_ALLOWREBOOT | PLAT_SCL_EXCLUSIVE | PLAT_SCL_ALLOWMODEX;

// Red, green, blue and grey ramps of 64 steps of 4.
void build_default_palette() {
    std::memset(palette_shadow, 0, sizeof palette_shadow);
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        // i % 64 gives the step within each quarter. For example, i = 70 gives level 24 in green
        // only (0, 24, 0), i = 200 gives grey (32, 32, 32), and the brightest step of any ramp is
        // 252.
        uint8_t level = static_cast<uint8_t>(4 * (i % 64));
        plat_palette_entry& e = palette_shadow[i];
        // Entries 0–63 are red, 64–127 green, 128–191 blue, and 192–255 set all three channels,
        // which makes grey.
        e.red = (i < 64 || i >= 192) ? level : 0;
        e.green = ((i >= 64 && i < 128) || i >= 192) ? level : 0;
        e.blue = ((i >= 128 && i < 192) || i >= 192) ? level : 0;
        e.flags = PC_NOCOLLAPSE;
    }
}

}  // namespace

int32_t display_init(int32_t width, int32_t height, int32_t bits_per_pixel) {
    if (plat_display_create(&display_dd) != PLAT_OK) return 0;
    // The cooperative level is set before the mode is changed. Each step returns 0 at once without
    // undoing the steps before it.
    if (plat_display_set_cooperative_level(display_dd, main_window, DISPLAY_LEVEL) != PLAT_OK)
        return 0;
    if (plat_display_set_mode(display_dd, width, height, bits_per_pixel) != PLAT_OK) return 0;
    display_width = width;
    display_height = height;
    display_depth = bits_per_pixel;
    // The primary is asked for with one back buffer, which the next call fetches into
    // back_surface.
    if (plat_display_create_primary(display_dd,
                                    PLAT_CAPS_PRIMARYSURFACE | PLAT_CAPS_FLIP | PLAT_CAPS_COMPLEX, 1,
                                    &primary_surface) != PLAT_OK)
        return 0;
    if (plat_surface_get_attached(primary_surface, PLAT_CAPS_BACKBUFFER, &back_surface) != PLAT_OK)
        return 0;
    // The shadow is built first because the device palette is created from palette_shadow, so the
    // two agree from the start.
    build_default_palette();
    if (plat_display_create_palette(display_dd, PLAT_PCAPS_8BIT | PLAT_PCAPS_ALLOW256,
                                    palette_shadow, &display_palette) != PLAT_OK)
        return 0;
    if (plat_surface_set_palette(primary_surface, display_palette) != PLAT_OK) return 0;
    // Index 0 is black in the default palette, since entry 0 has level 0 in every channel.
    surface_fill(primary_surface, 0);
    surface_fill(back_surface, 0);
    return 1;
}

int32_t display_shutdown() {
    // Handles are cleared as they go, so a second shutdown or a later
    // display_init never touches a released object.
    if (display_clipper) plat_clipper_release(display_clipper);
    if (display_palette) plat_palette_release(display_palette);
    if (back_surface) plat_surface_release(back_surface);
    if (primary_surface) plat_surface_release(primary_surface);
    if (display_dd) plat_display_release(display_dd);
    display_clipper = nullptr;
    display_palette = nullptr;
    back_surface = nullptr;
    primary_surface = nullptr;
    display_dd = nullptr;
    // The lock pointers and pitches are reset so that primary_lock and back_lock take a fresh lock
    // after a later display_init.
    primary_pixels = back_pixels = nullptr;
    primary_pitch = back_pitch = 0;
    return 1;
}

plat_clipper* surface_attach_clipper(plat_surface* surface, int32_t count, const plat_rect* rects) {
    // A count of 0 with null rects is accepted. It yields a region with no rectangles, whose bound
    // keeps the inverted start values.
    if (count < 0 || (count > 0 && !rects)) return nullptr;
    plat_clipper* clipper = nullptr;
    if (plat_display_create_clipper(display_dd, 0, &clipper) != PLAT_OK) return nullptr;
    // The region block: header followed by the rectangles, as the platform takes it.
    size_t bytes = sizeof(plat_region_header) + sizeof(plat_rect) * static_cast<size_t>(count);
    // With nothrow, a failed allocation gives null instead of throwing, and the clipper made just
    // before is released.
    auto* block = new (std::nothrow) uint8_t[bytes];
    if (!block) {
        plat_clipper_release(clipper);
        return nullptr;
    }
    auto* header = reinterpret_cast<plat_region_header*>(block);
    header->size = sizeof(plat_region_header);
    header->type = PLAT_RDH_RECTANGLES;
    header->count = static_cast<uint32_t>(count);
    header->region_size = static_cast<uint32_t>(sizeof(plat_rect) * count);
    // The bound starts inverted so the first rectangle sets all four sides. For example,
    // {10,20,100,80} and {50,0,200,40} give {10,0,200,80}.
    header->bound = {64000, 64000, -64000, -64000};
    if (count > 0) std::memcpy(block + sizeof(plat_region_header), rects, sizeof(plat_rect) * count);
    for (int32_t i = 0; i < count; ++i) {
        if (rects[i].left < header->bound.left) header->bound.left = rects[i].left;
        if (rects[i].top < header->bound.top) header->bound.top = rects[i].top;
        if (rects[i].right > header->bound.right) header->bound.right = rects[i].right;
        if (rects[i].bottom > header->bound.bottom) header->bound.bottom = rects[i].bottom;
    }
    // Because of the short-circuit, the clipper is not attached when its clip list could not be
    // set.
    bool ok = plat_clipper_set_clip_list(clipper, header, 0) == PLAT_OK &&
              plat_surface_set_clipper(surface, clipper) == PLAT_OK;
    // The block is freed on both outcomes, before the result is checked.
    delete[] block;
    if (!ok) {
        // Nobody else can reach a clipper that was never handed out.
        plat_clipper_release(clipper);
        return nullptr;
    }
    return clipper;
}

plat_surface* surface_create_offscreen(int32_t width, int32_t height, uint32_t memory_flags) {
    plat_surface* surface = nullptr;
    if (plat_display_create_surface(display_dd, width, height,
                                    memory_flags | PLAT_CAPS_OFFSCREENPLAIN, &surface) != PLAT_OK)
        return nullptr;
    // The result of setting the colour key is not checked; the surface is returned either way, and
    // index 0 pixels are its source key.
    plat_surface_set_color_key(surface, PLAT_CKEY_SRCBLT, 0, 0);
    return surface;
}

int32_t display_flip() {
    // Callers must end both locks with primary_unlock and back_unlock before flipping.
    if (primary_pixels || back_pixels) return 0;
    // A memory flip is never busy for a while: it fails only for a reason
    // that lasts (a surface locked by other means, no display), so the frame
    // is given up instead of retrying for ever.
    if (plat_surface_flip(primary_surface, PLAT_FLIP_WAIT) != PLAT_OK) return 0;
    // Only a successful flip is counted, so a frame that was given up adds no interval to the
    // statistics.
    frame_stats_flip();
    return 1;
}

int32_t display_wait_vblank() {
    plat_display_wait_vblank(display_dd, PLAT_WAITVB_BLOCKBEGIN);
    return 1;
}

int32_t surface_fill(plat_surface* surface, uint32_t colour) {
    // Passing no rectangle is what makes the fill cover the whole surface. The platform result is
    // ignored.
    plat_surface_fill(surface, nullptr, colour, PLAT_BLT_COLORFILL | PLAT_BLT_WAIT);
    return 1;
}

uint8_t* surface_lock(plat_surface* surface, int32_t* pitch) {
    if (!surface) return nullptr;
    uint8_t* pixels = nullptr;
    int32_t row_bytes = 0;
    if (plat_surface_lock(surface, PLAT_LOCK_WAIT, &pixels, &row_bytes) != PLAT_OK) {
        // On failure both outputs are reset, so a caller never receives a partial pointer or
        // pitch.
        pixels = nullptr;
        row_bytes = 0;
    }
    if (pitch) *pitch = row_bytes;
    return pixels;
}

int32_t surface_unlock(plat_surface* surface, uint8_t* pixels) {
    if (!surface) return 0;
    plat_surface_unlock(surface, pixels);
    return 1;
}

uint8_t* primary_lock() {
    // The cached pointer is returned without a second platform lock, so there is one lock per
    // surface at a time.
    if (primary_pixels) return primary_pixels;
    primary_pixels = surface_lock(primary_surface, &primary_pitch);
    return primary_pixels;
}

int32_t primary_unlock() {
    if (!primary_pixels) return 0;
    surface_unlock(primary_surface, primary_pixels);
    // Clearing the pointer is what lets display_flip proceed again.
    primary_pixels = nullptr;
    primary_pitch = 0;
    return 1;
}

uint8_t* back_lock() {
    if (back_pixels) return back_pixels;
    back_pixels = surface_lock(back_surface, &back_pitch);
    return back_pixels;
}

int32_t back_unlock() {
    if (!back_pixels) return 0;
    surface_unlock(back_surface, back_pixels);
    back_pixels = nullptr;
    back_pitch = 0;
    return 1;
}
