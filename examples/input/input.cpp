// Mouse, keyboard and joystick, shown live.
// The mouse moves a pointer and lights its buttons, a keyboard on screen
// lights the keys held down, and a joystick (looked for once a second, so
// one can be plugged in while the program runs) shows its stick, hat and
// buttons.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include <grumbo/gfx/clock.h>
#include <grumbo/gfx/display.h>
#include <grumbo/gfx/palette.h>
#include <grumbo/gfx/primitives.h>
#include <grumbo/gfx/text.h>
#include <grumbo/input/input.h>
#include <grumbo/start/start.h>

namespace {

constexpr uint8_t BACK = 1, KEY = 2, LIT = 3, POINTER = 4;

// The keyboard's rows as the PLAT_KEY_* codes number them: each row's keys
// have consecutive codes from `first`.
struct key_row {
    const char* letters;
    uint8_t first;
    int indent;
};
constexpr key_row ROWS[4] = {{"1234567890", PLAT_KEY_1, 0},
                             {"QWERTYUIOP", PLAT_KEY_Q, 12},
                             {"ASDFGHJKL", PLAT_KEY_A, 20},
                             {"ZXCVBNM", PLAT_KEY_Z, 32}};

// A key's box at (x, y), `width` wide, lit while the key is down.
void key_box(int x, int y, int width, uint8_t code, const char* label) {
    const bool down = keyboard_state[code] & INPUT_DOWN;
    rect_fill(x, y, x + width, y + 22, down ? LIT : KEY, back_surface);
    text_draw_rgb(label, x + (width - text_width(label)) / 2, y + 6, 0xFFFFFF, back_surface);
}

// A lamp with a label: lit or not.
void lamp(int x, int y, bool lit, const char* label) {
    rect_fill(x, y, x + 18, y + 18, lit ? LIT : KEY, back_surface);
    text_draw_rgb(label, x + 24, y + 4, 0xFFFFFF, back_surface);
}

}  // namespace

int main() {
    start_options options = start_defaults();
    options.title = "grumbo example: input";
    options.windowed = 1;
    if (!start_init(&options)) {
        std::fprintf(stderr, "input: cannot start: %s\n", plat_last_error());
        return 1;
    }
    plat_show_cursor(0);  // the program draws its own pointer
    plat_palette_entry palette[256] = {};
    palette[BACK] = {16, 32, 28, PC_NOCOLLAPSE};
    palette[KEY] = {50, 80, 70, PC_NOCOLLAPSE};
    palette[LIT] = {240, 190, 60, PC_NOCOLLAPSE};
    palette[POINTER] = {255, 90, 90, PC_NOCOLLAPSE};
    palette[255] = {255, 255, 255, PC_NOCOLLAPSE};
    palette_set_all(palette);

    int pointer_x = 320, pointer_y = 240, wheel = 0, frame = 0;
    while (start_pump()) {
        clock_start();
        keyboard_read();
        if (keyboard_state[PLAT_KEY_ESCAPE] & INPUT_DOWN) break;
        mouse_read();
        pointer_x = std::clamp(pointer_x + int(mouse_state.lX), 0, 639);
        pointer_y = std::clamp(pointer_y + int(mouse_state.lY), 0, 479);
        wheel += mouse_state.lZ;
        // No joystick yet: look again about once a second.
        if (!joystick_found && frame++ % 40 == 0) joystick_init(-100, 100, -100, 100);
        const bool stick = joystick_found && joystick_read();

        surface_fill(back_surface, BACK);
        text_draw_rgb("INPUT: MOUSE, KEYBOARD AND JOYSTICK, LIVE.  ESCAPE ENDS", 20, 14, 0xFFFFFF,
                      back_surface);
        // The keyboard.
        for (int row = 0; row < 4; ++row)
            for (int i = 0; ROWS[row].letters[i]; ++i) {
                const char label[2] = {ROWS[row].letters[i], 0};
                key_box(20 + ROWS[row].indent + i * 28, 50 + row * 28, 24,
                        uint8_t(ROWS[row].first + i), label);
            }
        key_box(76, 162, 196, PLAT_KEY_SPACE, "SPACE");
        key_box(330, 134, 24, PLAT_KEY_UP, "^");
        key_box(302, 162, 24, PLAT_KEY_LEFT, "<");
        key_box(330, 162, 24, PLAT_KEY_DOWN, "v");
        key_box(358, 162, 24, PLAT_KEY_RIGHT, ">");
        // The mouse.
        char line[96];
        std::snprintf(line, sizeof line, "MOUSE  X %d  Y %d  WHEEL %d", pointer_x, pointer_y,
                      wheel);
        text_draw_rgb(line, 20, 214, 0xFFFFFF, back_surface);
        const char* buttons[3] = {"LEFT", "RIGHT", "MIDDLE"};
        for (int b = 0; b < 3; ++b)
            lamp(20 + b * 100, 234, mouse_state.rgbButtons[b] & 0x80, buttons[b]);
        // The joystick.
        if (stick) {
            std::snprintf(line, sizeof line, "JOYSTICK: %s", joystick_name);
            text_draw_rgb(line, 20, 280, 0xFFFFFF, back_surface);
            rect_fill(20, 300, 170, 450, KEY, back_surface);
            const int x = 95 + joystick_state.lX * 70 / 100, y = 375 + joystick_state.lY * 70 / 100;
            rect_fill(x - 5, y - 5, x + 5, y + 5, LIT, back_surface);
            std::snprintf(line, sizeof line, "STICK %d %d   HAT %d", int(joystick_state.lX),
                          int(joystick_state.lY), int(joystick_state.rgdwPOV[0]));
            text_draw_rgb(line, 190, 300, 0xFFFFFF, back_surface);
            for (int b = 0; b < 8; ++b) {
                const char label[2] = {char('1' + b), 0};
                const bool down = joystick_state.rgbButtons[b] & 0x80;
                lamp(190 + (b % 4) * 60, 330 + (b / 4) * 30, down, label);
            }
        } else {
            text_draw_rgb("NO JOYSTICK: PLUG ONE IN", 20, 280, 0xFFFFFF, back_surface);
        }
        // The pointer, over everything.
        if (uint8_t* memory = back_lock()) {
            const int x = pointer_x, y = pointer_y;
            line_draw_clipped(x - 8, y, x + 8, y, POINTER, memory, back_pitch);
            line_draw_clipped(x, y - 8, x, y + 8, POINTER, memory, back_pitch);
            back_unlock();
        }
        display_flip();
        clock_wait(25);
    }
    start_shutdown();
    return 0;
}
