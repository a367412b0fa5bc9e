// The palette example: the picture's indices never change while the four
// colour ranges turn by one entry a frame.
#include "example_check.h"

const int example_check_frame_limit = 100;

namespace {
std::vector<uint8_t> first_indices;
plat_palette_entry first_palette[256];
bool same(const plat_palette_entry& a, const plat_palette_entry& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
}  // namespace

void example_check_frame(int frame, const check_picture& p) {
    if (frame == 3) {
        first_indices = p.indices;
        for (int i = 0; i < 256; ++i) first_palette[i] = p.palette[i];
        check(p.lit() > 600000 / 2, frame, "the tunnel fills the screen with colour");
        check(p.count(0, 0, 640, 480, 32, 159) > 280000, frame, "it is drawn in the cycled ranges");
    }
    if (frame == 13) {
        check(p.indices == first_indices, frame, "the picture itself is never redrawn differently");
        // Ten rotations later every entry of a range holds the colour ten entries below it.
        for (int range = 32; range < 160; range += 32)
            for (int i = 0; i < 32; ++i)
                check(same(p.palette[range + (i + 10) % 32], first_palette[range + i]), frame,
                      "each range turned by one entry a frame");
        check(!same(p.palette[32], first_palette[32]), frame, "the colours move");
        check_passed();
    }
}
