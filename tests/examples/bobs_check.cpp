// The bobs example: ten spinning balls over a gradient, moving, staying on
// screen as they rebound, and flashing when two of them meet.
#include "example_check.h"

const int example_check_frame_limit = 2000;

namespace {
constexpr int BALL_FIRST = 16, BALL_LAST = 47;    // red and cream: a ball spinning
constexpr int FLASH_FIRST = 48, FLASH_LAST = 79;  // orange and white: a ball flashing
std::vector<uint8_t> first_picture;
}  // namespace

void example_check_frame(int frame, const check_picture& p) {
    const int balls = p.count(0, 0, 640, 480, BALL_FIRST, BALL_LAST);
    const int flashing = p.count(0, 0, 640, 480, FLASH_FIRST, FLASH_LAST);
    // Ten balls of about 1250 pixels each, whole on screen whatever they do.
    check(balls + flashing > 10 * 1100, frame, "ten balls are on screen");
    check(p.count(0, 0, 640, 480, 128, 191) > 150000, frame, "the gradient is behind them");
    if (frame == 2) first_picture = p.indices;
    if (frame == 40) check(p.indices != first_picture, frame, "the balls move");
    // The balls start apart: a flash means two of them met.
    if (frame > 40 && flashing > 500) check_passed();
}
