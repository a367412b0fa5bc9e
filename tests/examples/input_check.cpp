// The input example: the mouse moves the pointer and lights its button, a
// key held lights its box, and a joystick plugged in while it runs is found
// and shows its stick and a button.
#include "example_check.h"

const int example_check_frame_limit = 200;

namespace {
constexpr int KEY = 2, LIT = 3, POINTER = 4;
int joystick = -1;
}  // namespace

void example_check_frame(int frame, const check_picture& p) {
    if (frame == 2) {
        check(p.count(310, 240, 331, 241, POINTER, POINTER) > 10, frame,
              "the pointer starts in the middle");
        check(p.count(20, 50, 300, 72, KEY, KEY) > 2000, frame, "the number row is drawn");
        check(p.count(0, 0, 640, 480, LIT, LIT) == 0, frame, "nothing is lit yet");
        headless_input_move_mouse(100, -60);
        headless_input_set_mouse_button(0, true);
        headless_input_set_key(PLAT_KEY_Q, true);
        joystick = headless_input_add_joystick("Test Pad");
    }
    if (frame == 4) {
        check(p.count(412, 180, 429, 181, POINTER, POINTER) > 10, frame,
              "the mouse moved the pointer");
        check(p.count(20, 234, 38, 252, LIT, LIT) == 18 * 18, frame,
              "the left button's lamp is lit");
        check(p.count(32, 78, 56, 100, LIT, LIT) > 300, frame, "Q's key is lit");
        headless_input_set_mouse_button(0, false);
        headless_input_set_key(PLAT_KEY_Q, false);
    }
    if (frame == 45) {  // the joystick is looked for once every 40 frames
        check(p.count(20, 300, 170, 450, KEY, KEY) > 10000, frame, "the joystick was found");
        headless_input_set_joystick_axis(joystick, 0, 32767);
        headless_input_set_joystick_button(joystick, 2, true);
    }
    if (frame == 47) {
        check(p.count(155, 365, 170, 386, LIT, LIT) > 50, frame, "the stick is shown pushed right");
        check(p.count(310, 330, 328, 348, LIT, LIT) == 18 * 18, frame, "button 3 is lit");
        check(p.count(20, 234, 38, 252, LIT, LIT) == 0, frame, "the mouse button is up again");
        check_passed();
    }
}
