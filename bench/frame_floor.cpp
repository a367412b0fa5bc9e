// The floor of the frame benchmark: the same destination bytes written by
// libc's memset and memcpy alone. Built with -fno-builtin-memcpy and
// -fno-builtin-memset so the calls reach libc (the compiler's inline
// `rep movsq` starts slowly on some processors and would make the floor look
// slower than it is).
#include "bench/frame_floor.h"

#include <cstring>

void frame_floor_copy(uint8_t* back, const uint8_t* source, int width, int height,
                      const floor_rect* visible, int count) {
    std::memset(back, 0, static_cast<size_t>(width) * height);
    for (int i = 0; i < count; ++i) {
        const floor_rect& r = visible[i];
        for (int y = r.y; y < r.y + r.h; ++y)
            std::memcpy(back + y * width + r.x, source + y * width + r.x, r.w);
    }
}
