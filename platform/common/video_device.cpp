// The display device, surfaces, palettes and clippers as plain memory, the
// same on every back end; the back end is told when the picture changes.
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/common/backend.h"

namespace {

// The primary on the screen now; null when none exists.
plat_surface* visible_primary = nullptr;

// Surfaces larger than this are refused, so sizes and offsets stay in 32 bits.
constexpr int32_t MAX_SURFACE_SIDE = 16384;
// Row starts are aligned to this many bytes, so vector loops may read a
// whole row in wide steps; callers must use the pitch, not the width.
constexpr int32_t PITCH_ALIGN = 16;
// Pixel memory starts on a cache line.
constexpr size_t PIXEL_ALIGN = 64;

// Builds a zero-filled surface whose pitch is the width rounded up to a multiple of PITCH_ALIGN.
// For example, width 100 gives (100 + 15) / 16 × 16 = 112, so 112 × height bytes are cleared. The
// allocation itself is rounded up to whole PIXEL_ALIGN blocks, and drop_surface frees it with the
// same alignment. Sides are not checked here, so callers bound them first.
plat_surface* new_surface(int32_t width, int32_t height, uint32_t caps) {
    int32_t pitch = (width + PITCH_ALIGN - 1) / PITCH_ALIGN * PITCH_ALIGN;
    size_t bytes = static_cast<size_t>(pitch) * static_cast<size_t>(height);
    auto* surface = new (std::nothrow) plat_surface;
    if (!surface) return nullptr;
    // Aligned new, not std::aligned_alloc, which the Windows C library lacks.
    surface->pixels = static_cast<uint8_t*>(
        ::operator new[]((bytes + PIXEL_ALIGN - 1) / PIXEL_ALIGN * PIXEL_ALIGN,
                         std::align_val_t{PIXEL_ALIGN}, std::nothrow));
    // If the pixel memory cannot be had, the surface object is deleted too, so a failed call
    // returns null and keeps nothing.
    if (!surface->pixels) {
        delete surface;
        return nullptr;
    }
    std::memset(surface->pixels, 0, bytes);
    surface->width = width;
    surface->height = height;
    surface->pitch = pitch;
    surface->caps = caps;
    return surface;
}

// Releases one hold on a palette and deletes it once no holder remains. Null is ignored.
void drop_palette(plat_palette* palette) {
    if (palette && --palette->refs <= 0) delete palette;
}

void drop_clipper(plat_clipper* clipper) {
    if (clipper && --clipper->refs <= 0) delete clipper;
}

// Runs only when the last hold goes. Before the memory is freed it clears every link that still
// points at this surface: the visible primary, the back buffer's front and a primary's back. It
// then releases the palette and clipper holds that this surface kept.
void drop_surface(plat_surface* surface) {
    if (!surface || --surface->refs > 0) return;
    // Clearing visible_primary lets plat_display_create_primary succeed again and makes
    // common_screen_palette report no palette.
    if (surface == visible_primary) {
        backend_video_primary_released(surface);
        visible_primary = nullptr;
    }
    if (surface->back) {
        // The back buffer outlives its primary only while someone holds it.
        surface->back->front = nullptr;
        drop_surface(surface->back);
    }
    // A back buffer that is dropped while its primary lives unlinks itself, so plat_surface_flip
    // and plat_surface_get_attached refuse the primary afterwards.
    if (surface->front) surface->front->back = nullptr;
    drop_palette(surface->palette);
    drop_clipper(surface->clipper);
    ::operator delete[](surface->pixels, std::align_val_t{PIXEL_ALIGN});
    delete surface;
}

}  // namespace

plat_surface* common_visible_primary() { return visible_primary; }

// Null when there is no visible primary or it has no palette. Text colour matching then falls back
// to index 0.
const plat_palette_entry* common_screen_palette() {
    return visible_primary && visible_primary->palette ? visible_primary->palette->entries
                                                       : nullptr;
}

int32_t plat_display_create(plat_display** out) {
    if (!out) return PLAT_ERR_INVALID;
    *out = new (std::nothrow) plat_display;
    return *out ? PLAT_OK : PLAT_ERR_NO_MEMORY;
}

// Stores the window and flags. Any non-zero level allows plat_display_create_primary, but
// plat_display_set_mode needs the exclusive flag.
int32_t plat_display_set_cooperative_level(plat_display* display, plat_window* window,
                                           uint32_t flags) {
    if (!display) return PLAT_ERR_INVALID;
    // Exclusive use of the screen belongs to a window.
    if ((flags & PLAT_SCL_EXCLUSIVE) && !window) return PLAT_ERR_INVALID;
    display->window = window;
    display->level = flags;
    return PLAT_OK;
}

// Accepts only 640×480 at 8 bits per pixel. Any other mode returns PLAT_ERR_UNSUPPORTED and leaves
// the display unchanged.
int32_t plat_display_set_mode(plat_display* display, int32_t width, int32_t height,
                              int32_t bits_per_pixel) {
    if (!display) return PLAT_ERR_INVALID;
    if (!(display->level & PLAT_SCL_EXCLUSIVE)) return PLAT_ERR_INVALID;
    if (width != 640 || height != 480 || bits_per_pixel != 8) return PLAT_ERR_UNSUPPORTED;
    display->width = width;
    display->height = height;
    display->bits_per_pixel = bits_per_pixel;
    display->mode_set = true;
    return PLAT_OK;
}

// The checks run in this order: level, primary caps, exactly one flipping back buffer, then no
// primary already shown. The surfaces take the display's current width and height.
int32_t plat_display_create_primary(plat_display* display, uint32_t caps,
                                    int32_t back_buffer_count, plat_surface** out) {
    if (!display || !out) return PLAT_ERR_INVALID;
    *out = nullptr;
    if (!display->level) return PLAT_ERR_INVALID;
    if (!(caps & PLAT_CAPS_PRIMARYSURFACE)) return PLAT_ERR_INVALID;
    // Page flipping here means exactly one back buffer.
    if (back_buffer_count != 1 || !(caps & PLAT_CAPS_FLIP)) return PLAT_ERR_UNSUPPORTED;
    if (visible_primary) return PLAT_ERR_BUSY;
    plat_surface* primary = new_surface(display->width, display->height, caps);
    plat_surface* back = new_surface(display->width, display->height,
                                     PLAT_CAPS_BACKBUFFER | PLAT_CAPS_FLIP | PLAT_CAPS_COMPLEX);
    // Whichever surface was made goes to drop_surface, which ignores null, so a half-built pair is
    // not kept.
    if (!primary || !back) {
        drop_surface(primary);
        drop_surface(back);
        return PLAT_ERR_NO_MEMORY;
    }
    primary->back = back;
    back->front = primary;
    // From here on, a second call returns PLAT_ERR_BUSY until this primary's last hold is
    // released.
    visible_primary = primary;
    *out = primary;
    return PLAT_OK;
}

// Capping each side at 16384 keeps pitch × height at or below 16384 × 16384 = 268435456 bytes.
// Primary and back-buffer caps are refused because only plat_display_create_primary makes those.
int32_t plat_display_create_surface(plat_display* display, int32_t width, int32_t height,
                                    uint32_t caps, plat_surface** out) {
    if (!display || !out) return PLAT_ERR_INVALID;
    *out = nullptr;
    if (width <= 0 || height <= 0 || width > MAX_SURFACE_SIDE || height > MAX_SURFACE_SIDE)
        return PLAT_ERR_INVALID;
    if (caps & (PLAT_CAPS_PRIMARYSURFACE | PLAT_CAPS_BACKBUFFER)) return PLAT_ERR_INVALID;
    *out = new_surface(width, height, caps);
    return *out ? PLAT_OK : PLAT_ERR_NO_MEMORY;
}

// Copies the whole entry table from `entries`, so the caller must supply a full table. Palettes
// without the 8-bit flag are refused.
int32_t plat_display_create_palette(plat_display* display, uint32_t flags,
                                    const plat_palette_entry* entries, plat_palette** out) {
    if (!display || !out || !entries) return PLAT_ERR_INVALID;
    *out = nullptr;
    if (!(flags & PLAT_PCAPS_8BIT)) return PLAT_ERR_UNSUPPORTED;
    auto* palette = new (std::nothrow) plat_palette;
    if (!palette) return PLAT_ERR_NO_MEMORY;
    palette->caps = flags;
    std::memcpy(palette->entries, entries, sizeof palette->entries);
    *out = palette;
    return PLAT_OK;
}

int32_t plat_display_create_clipper(plat_display* display, uint32_t, plat_clipper** out) {
    if (!display || !out) return PLAT_ERR_INVALID;
    *out = new (std::nothrow) plat_clipper;
    return *out ? PLAT_OK : PLAT_ERR_NO_MEMORY;
}

// Sleeps until the tick count reaches the next multiple of 16. At tick 1000 it sleeps 16 − 1000 %
// 16 = 8 ms; at tick 1008 it sleeps the full 16 ms.
int32_t plat_display_wait_vblank(plat_display* display, uint32_t) {
    if (!display) return PLAT_ERR_INVALID;
    // No beam to wait for: waits for the next tick of a 60 Hz clock.
    constexpr uint32_t REFRESH_MS = 16;
    plat_sleep(REFRESH_MS - plat_ticks() % REFRESH_MS);
    return PLAT_OK;
}

void plat_display_release(plat_display* display) {
    // Surfaces, palettes and clippers live on until their holders release them.
    delete display;
}

// Adds a hold on the back buffer, so the caller must pass it to plat_surface_release. Without
// that, the buffer outlives the primary.
int32_t plat_surface_get_attached(plat_surface* primary, uint32_t caps, plat_surface** out) {
    if (!primary || !out) return PLAT_ERR_INVALID;
    *out = nullptr;
    if (!(caps & PLAT_CAPS_BACKBUFFER) || !primary->back) return PLAT_ERR_INVALID;
    ++primary->back->refs;
    *out = primary->back;
    return PLAT_OK;
}

// Either output pointer may be null, and that size is then skipped.
int32_t plat_surface_size(const plat_surface* surface, int32_t* width, int32_t* height) {
    if (!surface) return PLAT_ERR_INVALID;
    if (width) *width = surface->width;
    if (height) *height = surface->height;
    return PLAT_OK;
}

// The new palette is held before the old one is dropped. Setting the same palette again therefore
// moves its count 1 → 2 → 1 instead of freeing it. Null detaches the palette.
int32_t plat_surface_set_palette(plat_surface* surface, plat_palette* palette) {
    if (!surface) return PLAT_ERR_INVALID;
    // Only the screen shows colours; 8-bit off-screen surfaces are plain indices.
    if (!(surface->caps & PLAT_CAPS_PRIMARYSURFACE)) return PLAT_ERR_UNSUPPORTED;
    if (palette) ++palette->refs;
    drop_palette(surface->palette);
    surface->palette = palette;
    return PLAT_OK;
}

// The same hold-then-drop order as plat_surface_set_palette, so re-setting the current clipper is
// harmless. Null removes clipping.
int32_t plat_surface_set_clipper(plat_surface* surface, plat_clipper* clipper) {
    if (!surface) return PLAT_ERR_INVALID;
    if (clipper) ++clipper->refs;
    drop_clipper(surface->clipper);
    surface->clipper = clipper;
    return PLAT_OK;
}

// Keys an inclusive index range within 0..255. Blits use the low end and the span high − low, so
// low 10 and high 12 give a span of 2.
int32_t plat_surface_set_color_key(plat_surface* surface, uint32_t flags, uint32_t low,
                                   uint32_t high) {
    if (!surface) return PLAT_ERR_INVALID;
    if (!(flags & PLAT_CKEY_SRCBLT)) return PLAT_ERR_UNSUPPORTED;
    if (low > 255 || high > 255 || low > high) return PLAT_ERR_INVALID;
    surface->has_color_key = true;
    surface->color_key_low = low;
    surface->color_key_high = high;
    return PLAT_OK;
}

// Swaps the pixel pointers, not the contents, so afterwards the back buffer holds the picture that
// was shown. Either surface being locked refuses the flip, because a pointer handed out by a lock
// or a DC would otherwise change owner.
int32_t plat_surface_flip(plat_surface* primary, uint32_t) {
    if (!primary || !primary->back || !(primary->caps & PLAT_CAPS_PRIMARYSURFACE))
        return PLAT_ERR_INVALID;
    if (primary->locked || primary->back->locked) return PLAT_ERR_BUSY;
    uint8_t* shown = primary->pixels;
    primary->pixels = primary->back->pixels;
    primary->back->pixels = shown;
    if (primary == visible_primary) backend_video_flipped(primary);
    return PLAT_OK;
}

// The outputs are cleared first, so a failure leaves null and 0. `pitch` is optional, but rows
// must be stepped by it and not by the width.
int32_t plat_surface_lock(plat_surface* surface, uint32_t, uint8_t** pixels, int32_t* pitch) {
    if (pixels) *pixels = nullptr;
    if (pitch) *pitch = 0;
    if (!surface || !pixels) return PLAT_ERR_INVALID;
    if (surface->locked) return PLAT_ERR_BUSY;
    surface->locked = true;
    *pixels = surface->pixels;
    if (pitch) *pitch = surface->pitch;
    return PLAT_OK;
}

int32_t plat_surface_unlock(plat_surface* surface, void* pixels) {
    if (!surface) return PLAT_ERR_INVALID;
    // A surface locked by a drawing context must be freed through plat_surface_release_dc, not
    // through this call.
    if (!surface->locked || surface->dc) return PLAT_ERR_INVALID;
    // Null unlocks whatever is locked, as the original platform allowed.
    if (pixels && pixels != surface->pixels) return PLAT_ERR_INVALID;
    surface->locked = false;
    return PLAT_OK;
}

void plat_surface_release(plat_surface* surface) { drop_surface(surface); }

// Writing the bound as count > 256 − first avoids overflowing first + count. With first 250, a
// count of 6 passes and 7 is refused. A count of 0 copies nothing.
int32_t plat_palette_set_entries(plat_palette* palette, uint32_t, int32_t first, int32_t count,
                                 const plat_palette_entry* entries) {
    if (!palette || !entries || first < 0 || count < 0 || count > 256 - first)
        return PLAT_ERR_INVALID;
    std::memcpy(palette->entries + first, entries, sizeof(plat_palette_entry) * count);
    return PLAT_OK;
}

// Same bounds as plat_palette_set_entries. A count of 0 leaves `entries` untouched.
int32_t plat_palette_get_entries(plat_palette* palette, uint32_t, int32_t first, int32_t count,
                                 plat_palette_entry* entries) {
    if (!palette || !entries || first < 0 || count < 0 || count > 256 - first)
        return PLAT_ERR_INVALID;
    std::memcpy(entries, palette->entries + first, sizeof(plat_palette_entry) * count);
    return PLAT_OK;
}

void plat_palette_release(plat_palette* palette) { drop_palette(palette); }

// Checks the header's size, type and byte length against the count before reading any rectangle.
// The count cap keeps count × sizeof(plat_rect) small.
int32_t plat_clipper_set_clip_list(plat_clipper* clipper, const plat_region_header* region,
                                   uint32_t) {
    if (!clipper || !region) return PLAT_ERR_INVALID;
    if (region->size != sizeof(plat_region_header) || region->type != PLAT_RDH_RECTANGLES)
        return PLAT_ERR_INVALID;
    if (region->count > 65536 || region->region_size != region->count * sizeof(plat_rect))
        return PLAT_ERR_INVALID;
    // The rectangles lie in memory straight after the header.
    const auto* rects = reinterpret_cast<const plat_rect*>(region + 1);
    std::vector<plat_rect> list;
    for (uint32_t i = 0; i < region->count; ++i) {
        // Empty or inverted rectangles hold no pixel; keep only real ones.
        if (rects[i].right > rects[i].left && rects[i].bottom > rects[i].top)
            list.push_back(rects[i]);
    }
    // The old list is replaced only after every check has passed, so a refused region leaves the
    // clipper as it was.
    clipper->rects = std::move(list);
    return PLAT_OK;
}

void plat_clipper_release(plat_clipper* clipper) { drop_clipper(clipper); }
