/// @file
/// The display device: a full-screen 640 × 480 × 8 page-flipped surface pair
/// with a 256-entry palette, fills, locks, clippers, off-screen surfaces and
/// the flip. Holds the display state every drawing layer works on.
/// Results are 1 for success and 0 for failure unless a pointer is returned.
#pragma once

#include <cstdint>

#include "../platform/video.h"
#include "../platform/api.h"

GRUMBO_API_BEGIN

/// Flags byte of every palette entry the library makes: keep the entry as given.
constexpr uint8_t PC_NOCOLLAPSE = 4;

/// The display device object; null until display_init creates it.
extern plat_display* display_dd;
/// The visible, flippable primary surface; null until display_init.
extern plat_surface* primary_surface;
/// The single back buffer attached to the primary; all frame drawing goes here.
extern plat_surface* back_surface;
/// The 256-entry palette attached to the primary.
extern plat_palette* display_palette;
/// The clipper the game stores here after surface_attach_clipper; released by display_shutdown.
extern plat_clipper* display_clipper;
/// Non-null exactly while the primary is locked through primary_lock.
extern uint8_t* primary_pixels;
/// Bytes per row of primary_pixels; 0 while unlocked.
extern int32_t primary_pitch;
/// Non-null exactly while the back surface is locked through back_lock.
extern uint8_t* back_pixels;
/// Bytes per row of back_pixels; 0 while unlocked.
extern int32_t back_pitch;
/// Screen size and depth; set by display_init once the mode is set.
///@{
extern int32_t display_width;
extern int32_t display_height;
extern int32_t display_depth;
///@}
/// Entries in the screen palette.
constexpr int32_t PALETTE_SIZE = 256;
/// The system's copy of the screen palette.
extern plat_palette_entry palette_shadow[PALETTE_SIZE];

/// Opens the display at width × height × bits (the game: 640, 480, 8) on
/// main_window, which must exist. 0 at the first failing step; what was made
/// before it stays in the globals for display_shutdown.
int32_t display_init(int32_t width, int32_t height, int32_t bits_per_pixel);
/// Releases the clipper, palette, back, primary and device that exist; always 1.
int32_t display_shutdown();
/// Makes a clipper of `count` rectangles (right and bottom exclusive) and
/// attaches it to `surface`; the caller owns it. Null on failure.
plat_clipper* surface_attach_clipper(plat_surface* surface, int32_t count, const plat_rect* rects);
/// An off-screen surface with source colour key 0; null on failure.
plat_surface* surface_create_offscreen(int32_t width, int32_t height, uint32_t memory_flags);
/// Shows the back buffer; 0 while the primary or back surface is locked.
int32_t display_flip();
/// Waits for the next vertical blank; always 1.
int32_t display_wait_vblank();
/// Fills the whole surface with a palette index; always 1.
int32_t surface_fill(plat_surface* surface, uint32_t colour);
/// Locks the whole surface; returns its pixels and stores its pitch (0 on
/// failure) when `pitch` is given. Null on failure.
uint8_t* surface_lock(plat_surface* surface, int32_t* pitch = nullptr);
/// Ends a lock; 0 for a null surface.
int32_t surface_unlock(plat_surface* surface, uint8_t* pixels);
/// Locks the primary into primary_pixels/primary_pitch; a second call returns
/// the same pointer (locks do not nest). Null on failure.
uint8_t* primary_lock();
/// 0 when the primary is not locked through primary_lock.
int32_t primary_unlock();
/// As primary_lock and primary_unlock, for the back surface.
///@{
uint8_t* back_lock();
int32_t back_unlock();
///@}

GRUMBO_API_END
