/// @file
/// Controls of the headless display, for tests and tools: the visible picture
/// (the primary surface through its palette) can be read or saved as a PNG,
/// and flips can be counted and watched. The game and the library never
/// include this file.
#pragma once

#include <cstdint>
#include <vector>

#include "../video.h"
#include "../api.h"

GRUMBO_API_BEGIN

/// Forgets the flip count and the flip hook. Surfaces are owned by their
/// creators and are not touched.
void headless_video_reset();
/// Flips of the primary since the last reset.
uint64_t headless_flip_count();
/// Called after every flip of the primary, with the primary. Null removes it.
///@{
using headless_flip_hook = void (*)(plat_surface* primary, void* user);
void headless_set_flip_hook(headless_flip_hook hook, void* user);
///@}

/// The visible picture as palette indices (width × height, rows packed) and
/// the palette in force (black when the primary has none). false when there
/// is no primary.
bool headless_read_indices(std::vector<uint8_t>* indices, plat_palette_entry palette[256],
                           int32_t* width, int32_t* height);
/// The visible picture as packed 8-bit R, G, B triples. false when there is no primary.
bool headless_read_rgb(std::vector<uint8_t>* rgb, int32_t* width, int32_t* height);
/// Writes the visible picture as an RGB PNG; false without a primary, when
/// the file can't be written, or in a build without libpng (Windows).
bool headless_save_png(const char* path);

GRUMBO_API_END
