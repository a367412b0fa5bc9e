#pragma once

#include <cstdint>

struct floor_rect {
    int x, y, w, h;
};

// Clears `back` (width × height bytes), then copies each visible rectangle's
// rows from `source` at the same place.
void frame_floor_copy(uint8_t* back, const uint8_t* source, int width, int height,
                      const floor_rect* visible, int count);
