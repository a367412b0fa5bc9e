/// @file
/// 8-bit display device: a display object, a primary surface with one back
/// buffer exchanged by a flip, off-screen surfaces, a 256-entry palette, a
/// clipper holding a list of rectangles, fills, colour-keyed plain and
/// stretched blits, locks, and device contexts for text.
///
/// Every surface is 8 bits per pixel (palette indices). Results are PLAT_OK
/// (0) or a PLAT_ERR_* code (platform/window.h).
#pragma once

#include <cstdint>

#include "window.h"
#include "api.h"

GRUMBO_API_BEGIN

struct plat_display;   ///< the display device
struct plat_surface;   ///< an 8-bit surface: primary, back buffer or off-screen
struct plat_palette;   ///< 256 palette entries
struct plat_clipper;   ///< a list of visible rectangles
struct plat_dc;        ///< a drawing context lent by a surface for text

/// Right and bottom are exclusive.
struct plat_rect {
    int32_t left;    ///< first column
    int32_t top;     ///< first row
    int32_t right;   ///< column after the last
    int32_t bottom;  ///< row after the last
};

/// One colour of a palette.
struct plat_palette_entry {
    uint8_t red;    ///< 0–255
    uint8_t green;  ///< 0–255
    uint8_t blue;   ///< 0–255
    uint8_t flags;  ///< kept as given; the library marks its own entries with 4
};
static_assert(sizeof(plat_palette_entry) == 4);

/// A clip list: this 32-byte header followed by `count` rectangles.
struct plat_region_header {
    uint32_t size;         ///< 32
    uint32_t type;         ///< PLAT_RDH_RECTANGLES
    uint32_t count;        ///< number of rectangles that follow
    uint32_t region_size;  ///< 16 × count
    plat_rect bound;       ///< bounding rectangle of them all
};
static_assert(sizeof(plat_region_header) == 32);
/// The only kind of clip list: rectangles.
constexpr uint32_t PLAT_RDH_RECTANGLES = 1;

/// Cooperative level flags.
///@{
constexpr uint32_t PLAT_SCL_FULLSCREEN = 0x01;
constexpr uint32_t PLAT_SCL_ALLOWREBOOT = 0x02;
constexpr uint32_t PLAT_SCL_EXCLUSIVE = 0x10;
constexpr uint32_t PLAT_SCL_ALLOWMODEX = 0x40;
///@}

/// Surface capability bits.
///@{
constexpr uint32_t PLAT_CAPS_BACKBUFFER = 0x0004;
constexpr uint32_t PLAT_CAPS_COMPLEX = 0x0008;
constexpr uint32_t PLAT_CAPS_FLIP = 0x0010;
constexpr uint32_t PLAT_CAPS_OFFSCREENPLAIN = 0x0040;
constexpr uint32_t PLAT_CAPS_PRIMARYSURFACE = 0x0200;
constexpr uint32_t PLAT_CAPS_SYSTEMMEMORY = 0x0800;
constexpr uint32_t PLAT_CAPS_VIDEOMEMORY = 0x4000;
///@}

/// Palette capability bits.
///@{
constexpr uint32_t PLAT_PCAPS_8BIT = 0x04;
constexpr uint32_t PLAT_PCAPS_ALLOW256 = 0x40;
///@}

/// Colour key and blit flags.
///@{
constexpr uint32_t PLAT_CKEY_SRCBLT = 0x08;
constexpr uint32_t PLAT_BLT_COLORFILL = 0x00000400;
constexpr uint32_t PLAT_BLT_KEYSRC = 0x00008000;
constexpr uint32_t PLAT_BLT_WAIT = 0x01000000;
constexpr uint32_t PLAT_FLIP_WAIT = 0x01;
constexpr uint32_t PLAT_LOCK_WAIT = 0x01;
constexpr uint32_t PLAT_WAITVB_BLOCKBEGIN = 0x01;
///@}

/// Text background modes.
///@{
constexpr int32_t PLAT_BK_TRANSPARENT = 1;
constexpr int32_t PLAT_BK_OPAQUE = 2;
///@}

/// How the picture fills a window of another size: as large as fits with the
/// aspect kept and even pixel edges (fit), or by the largest whole factor
/// with black bars (integer).
///@{
constexpr int32_t PLAT_SCALE_FIT = 0;
constexpr int32_t PLAT_SCALE_INTEGER = 1;
///@}
/// How the back end brings the picture to the screen: its own choice (the
/// graphics processor when there is a real one), or forced.
///@{
constexpr int32_t PLAT_PRESENT_AUTO = 0;
constexpr int32_t PLAT_PRESENT_GPU = 1;
constexpr int32_t PLAT_PRESENT_CPU = 2;
///@}
/// The word that names each scale mode and present path, indexed by its value:
/// the one list a command line or a settings file takes them from.
///@{
inline constexpr const char* PLAT_SCALE_WORDS[] = {"fit", "integer"};
inline constexpr const char* PLAT_PRESENT_WORDS[] = {"auto", "gpu", "cpu"};
///@}
/// Sets both in the platform settings (plat_configure) before the display
/// opens; a value out of range keeps the current one.
void plat_set_present_options(int32_t scale, int32_t path);

/// 1: blits and the palette conversion keep to the portable vector code even
/// where the processor has wider vectors (AVX2); 0, the start: the fastest
/// code the processor runs. Both give the same pixels.
void plat_set_portable_blits(int32_t portable);

// --- device -----------------------------------------------------------------
/// Makes the display device object.
int32_t plat_display_create(plat_display** out);
/// PLAT_SCL_* flags for `window` (main_window); the game asks for full screen
/// and exclusive use.
int32_t plat_display_set_cooperative_level(plat_display* display, plat_window* window,
                                           uint32_t flags);
/// Only 640 × 480 × 8 is offered; anything else is PLAT_ERR_UNSUPPORTED.
int32_t plat_display_set_mode(plat_display* display, int32_t width, int32_t height,
                              int32_t bits_per_pixel);
/// Creates the visible primary surface with `back_buffer_count` (1) back buffers.
int32_t plat_display_create_primary(plat_display* display, uint32_t caps,
                                    int32_t back_buffer_count, plat_surface** out);
/// An off-screen surface of width × height (caps PLAT_CAPS_*).
int32_t plat_display_create_surface(plat_display* display, int32_t width, int32_t height,
                                    uint32_t caps, plat_surface** out);
/// A 256-entry palette filled from `entries`.
int32_t plat_display_create_palette(plat_display* display, uint32_t flags,
                                    const plat_palette_entry* entries, plat_palette** out);
/// An empty clipper; give it a clip list with plat_clipper_set_clip_list.
int32_t plat_display_create_clipper(plat_display* display, uint32_t flags,
                                    plat_clipper** out);
/// Waits for the next vertical blank.
int32_t plat_display_wait_vblank(plat_display* display, uint32_t flags);
/// Releases the device; surfaces, palettes and clippers are released by their owners.
void plat_display_release(plat_display* display);

// --- surfaces ---------------------------------------------------------------
/// The back buffer attached to the primary (caps PLAT_CAPS_BACKBUFFER).
int32_t plat_surface_get_attached(plat_surface* primary, uint32_t caps, plat_surface** out);
/// The surface's width and height in pixels.
int32_t plat_surface_size(const plat_surface* surface, int32_t* width, int32_t* height);
/// Attaches the palette the surface is seen through.
int32_t plat_surface_set_palette(plat_surface* surface, plat_palette* palette);
/// Attaches the clipper that trims fills and blits onto the surface; null removes it.
int32_t plat_surface_set_clipper(plat_surface* surface, plat_clipper* clipper);
/// Sets the source colour key (the range low to high) skipped by keyed blits.
int32_t plat_surface_set_color_key(plat_surface* surface, uint32_t flags, uint32_t low,
                                   uint32_t high);
/// Exchanges the primary and its back buffer. PLAT_ERR_BUSY while either is locked.
int32_t plat_surface_flip(plat_surface* primary, uint32_t flags);
/// Colour fill of `dest` (null: the whole surface), trimmed to the clipper if
/// the surface has one; without a clipper a rectangle leaving the surface fails.
int32_t plat_surface_fill(plat_surface* surface, const plat_rect* dest, uint32_t colour,
                          uint32_t flags);
/// Blit of src_rect of src onto dest_rect of dst (null rects: whole surfaces),
/// stretched by nearest pixel when the sizes differ; with PLAT_BLT_KEYSRC source
/// pixels equal to the source's colour key are skipped. Trimmed to the
/// destination's clipper; without one a rectangle leaving a surface fails.
int32_t plat_surface_blit(plat_surface* dst, const plat_rect* dest_rect, plat_surface* src,
                          const plat_rect* src_rect, uint32_t flags);
/// Locks the whole surface: its pixels and its pitch in bytes. Locks do not nest.
int32_t plat_surface_lock(plat_surface* surface, uint32_t flags, uint8_t** pixels,
                          int32_t* pitch);
/// Ends the lock plat_surface_lock began.
int32_t plat_surface_unlock(plat_surface* surface, void* pixels);
/// Lends a drawing context for text, and takes it back; PLAT_ERR_BUSY while
/// the surface is locked.
///@{
int32_t plat_surface_get_dc(plat_surface* surface, plat_dc** out);
int32_t plat_surface_release_dc(plat_surface* surface, plat_dc* dc);
///@}
/// Drops one reference to the surface; the last one frees it (a primary
/// drops its back buffer with it).
void plat_surface_release(plat_surface* surface);

// --- palettes and clippers ----------------------------------------------------
/// Sets `count` entries from `first`; a palette on the primary shows at once.
int32_t plat_palette_set_entries(plat_palette* palette, uint32_t flags, int32_t first,
                                 int32_t count, const plat_palette_entry* entries);
/// Reads `count` entries from `first`.
int32_t plat_palette_get_entries(plat_palette* palette, uint32_t flags, int32_t first,
                                 int32_t count, plat_palette_entry* entries);
/// Releases the palette.
void plat_palette_release(plat_palette* palette);
/// `region` points to a plat_region_header followed by its rectangles.
int32_t plat_clipper_set_clip_list(plat_clipper* clipper, const plat_region_header* region,
                                   uint32_t flags);
/// Releases the clipper.
void plat_clipper_release(plat_clipper* clipper);

// --- text through a drawing context -------------------------------------------
/// colour is 0x00BBGGRR; it is drawn as the palette entry nearest to it.
///@{
uint32_t plat_dc_set_text_color(plat_dc* dc, uint32_t colour);
int32_t plat_dc_set_bk_mode(plat_dc* dc, int32_t mode);
///@}
/// Draws `length` bytes as one line with its top-left corner at (x, y),
/// cut at the surface's edges.
int32_t plat_dc_text_out(plat_dc* dc, int32_t x, int32_t y, const char* text, int32_t length);
/// Size in pixels of `length` bytes drawn as one line in the built-in font.
int32_t plat_text_extent(const char* text, int32_t length, int32_t* width, int32_t* height);

GRUMBO_API_END
