// The records behind the display handles of platform/video.h, shared by the
// memory-surface code of both back ends and by the text code. Every surface
// is plain 8-bit memory; only presenting the primary differs per back end.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/video.h"

struct plat_palette {
    int32_t refs = 1;                    // handles held: the creator plus each surface using it
    uint32_t caps = 0;                   // PLAT_PCAPS_* given at creation
    plat_palette_entry entries[256] = {};
};

struct plat_clipper {
    int32_t refs = 1;                    // handles held: the creator plus each surface using it
    std::vector<plat_rect> rects;        // visible region: the union of these (may overlap)
};

struct plat_surface {
    int32_t refs = 1;                    // handles held (the primary holds one on its back buffer)
    uint32_t caps = 0;                   // PLAT_CAPS_* of this surface
    int32_t width = 0;                   // pixels per row
    int32_t height = 0;                  // rows
    int32_t pitch = 0;                   // bytes from one row to the next (>= width)
    uint8_t* pixels = nullptr;           // owned pixel memory; a flip exchanges it between primary and back
    bool locked = false;                 // a lock (or a lent drawing context) is outstanding
    bool has_color_key = false;          // a source colour key was set
    uint32_t color_key_low = 0;          // source colour key range, inclusive
    uint32_t color_key_high = 0;
    plat_clipper* clipper = nullptr;     // trims blits and fills onto this surface; may be null
    plat_palette* palette = nullptr;     // set on the primary; null on other surfaces
    plat_surface* back = nullptr;        // the primary's back buffer; null on other surfaces
    plat_surface* front = nullptr;       // on a back buffer: its primary (not a counted reference)
    plat_dc* dc = nullptr;               // the drawing context lent by plat_surface_get_dc, owned by the text code
};

struct plat_display {
    plat_window* window = nullptr;       // the window given exclusive use of the screen
    uint32_t level = 0;                  // cooperative level flags, 0 until set
    int32_t width = 640;                 // the mode; 640 × 480 × 8 is the only one offered
    int32_t height = 480;
    int32_t bits_per_pixel = 8;
    bool mode_set = false;
};

// The visible primary surface (the one most recently created and not yet
// released), or null. Presenting reads it; the text code reaches the palette
// in force through it.
plat_surface* common_visible_primary();
// The 256 entries of the palette shown on the screen, or null when the
// primary has none.
const plat_palette_entry* common_screen_palette();

// Converts a w × h picture of indices through `palette` to 32-bit
// 0xAARRGGBB pixels (alpha 255); out_pitch is in bytes.
void common_indices_to_argb(const uint8_t* pixels, int32_t pitch, int32_t width, int32_t height,
                            const plat_palette_entry* palette, uint32_t* out, int32_t out_pitch);

// Blits and the palette conversion use wider vectors (AVX2) where the
// processor has them, unless GRUMBO_BLIT=portable; this switches between the
// two at run time (both give the same pixels).
void common_blit_force_portable(bool portable);
