// Placing the picture in a window of any size and scaling it there on the
// CPU: where it goes (black bars around it), which source pixels feed each
// window pixel, and the rows of changed pixels between two pictures. Shared
// by the back ends that present through memory.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/video.h"

// What the back end was asked for: the platform settings' scale and present.
int32_t common_scale_mode();
int32_t common_present_path();

// One axis of the scaled picture: for each window pixel along it, the two
// source pixels it takes and the weight (0–256) of the second one.
struct present_taps {
    std::vector<uint16_t> first;
    std::vector<uint16_t> second;
    std::vector<uint16_t> weight;
};

struct present_layout {
    int32_t x = 0, y = 0;          // top-left of the picture in the window
    int32_t width = 0, height = 0; // its size there
    int32_t source_width = 0, source_height = 0;
    int32_t prescale = 1;          // whole factor of the nearest step before the linear one
    present_taps columns, rows;
};

// Lays a source_width × source_height picture out in a window. PLAT_SCALE_INTEGER:
// the largest whole factor that fits (fit when even 1 does not). PLAT_SCALE_FIT:
// as large as fits with the aspect kept; scaled up by a whole factor with
// nearest pixels, then down with linear filtering, so every edge between two
// source pixels is at most one window pixel wide and strokes stay even.
void present_layout_make(int32_t source_width, int32_t source_height, int32_t window_width,
                         int32_t window_height, int32_t mode, present_layout* out);

// Scratch rows kept between calls.
struct present_scratch {
    std::vector<uint32_t> converted[2];  // source rows through the palette
    int32_t converted_row[2] = {-1, -1};
    int last_used = 0;
    std::vector<uint32_t> blend_row;
};

// Writes window pixels [area.left, area.right) × [area.top, area.bottom)
// (window coordinates, trimmed to the picture) of the scaled picture of
// `pixels` seen through `lut` into `out` (window-sized 32-bit pixels, pitch in bytes).
void present_scale_area(const present_layout& layout, const uint8_t* pixels, int32_t pitch,
                        const uint32_t* lut, const plat_rect& area, uint32_t* out,
                        int32_t out_pitch, present_scratch* scratch);

// The window area that shows source rectangle `source` (with a margin for
// the filter's reach into neighbouring pixels).
plat_rect present_window_area(const present_layout& layout, const plat_rect& source);

// Rectangles (in source pixels) covering every pixel where `now` differs from
// `before`; both are width × height with their own pitches. Rows are taken
// in bands, each band's rectangle spanning its changed columns.
void present_changes(const uint8_t* now, int32_t now_pitch, const uint8_t* before,
                     int32_t before_pitch, int32_t width, int32_t height,
                     std::vector<plat_rect>* out);

// What a back end that presents only the changes keeps of the picture it
// last showed: its indices (rows packed) and its palette.
struct present_shown {
    std::vector<uint8_t> pixels;
    plat_palette_entry palette[256] = {};
    bool valid = false;
};
// Whether `primary` under `palette` can be shown by its changes from `shown`
// alone: the same size and the same palette as the picture kept.
bool present_shown_matches(const present_shown& shown, const plat_surface* primary,
                           const plat_palette_entry palette[256]);
// Keeps `primary`'s indices and `palette` as the picture now on screen.
void present_shown_keep(present_shown* shown, const plat_surface* primary,
                        const plat_palette_entry palette[256]);
