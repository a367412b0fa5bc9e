// The sprite example: the hero starts in the middle of a tiled background,
// walks right while the right arrow is held, and stops at the screen's edge.
#include "example_check.h"

const int example_check_frame_limit = 400;

namespace {
constexpr int BODY_FIRST = 48, BODY_LAST = 63;  // the hero's colour ramp
int body_left = -1;                             // where the hero stood at frame 5

// Leftmost column showing the hero's body, -1 when none.
int hero_left(const check_picture& p) {
    for (int x = 0; x < p.width; ++x)
        if (p.count(x, 0, x + 1, p.height, BODY_FIRST, BODY_LAST) > 0) return x;
    return -1;
}
}  // namespace

void example_check_frame(int frame, const check_picture& p) {
    if (frame == 5) {
        body_left = hero_left(p);
        check(body_left > 290 && body_left < 320, frame, "the hero starts in the middle");
        check(p.count(0, 0, 640, 480, 16, 19) > 100000, frame, "grass tiles cover the screen");
        check(p.count(0, 0, 640, 480, 32, 35) > 20000, frame, "a path winds through the grass");
        check(p.count(0, 0, 200, 24, 255, 255) > 50, frame, "the help line is written");
        headless_input_set_key(PLAT_KEY_RIGHT, true);
    }
    if (frame == 25) {
        headless_input_set_key(PLAT_KEY_RIGHT, false);
    }
    if (frame == 30) {
        // 20 frames held at 4 pixels a frame.
        check(hero_left(p) == body_left + 80, frame, "the right arrow moved the hero 80 pixels");
        headless_input_set_key(PLAT_KEY_RIGHT, true);
    }
    if (frame == 150) {
        check(hero_left(p) > 600, frame, "the hero stops at the right edge, still on screen");
        check_passed();
    }
}
