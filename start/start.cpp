/*
 * Opens the library's window, display, sound and input around one program, pumps its window
 * messages and closes it all again. start_init goes in order through platform, class, window,
 * display with clipper, sound and input; a failure after the window is created goes through
 * close_devices, which releases in reverse and tolerates what never opened. Three file-level
 * values carry the state: running gates every entry point, quit_seen stops pumping once the quit
 * message arrived, exit_code keeps that message's code. The expected order is start_init,
 * start_pump once per frame, then start_shutdown.
 */
#include "start/start.h"

#include "gfx/display.h"
#include "input/input.h"
#include "sound/sound.h"

namespace {

constexpr const char* DEFAULT_TITLE = "grumbo program";
constexpr const char* DEFAULT_CLASS = "GRUMBO_START";

// running guards against a second start_init and makes start_pump and start_shutdown do nothing
// before a start.
bool running = false;
bool quit_seen = false;  // the quit message arrived: the program ends
int32_t exit_code = 0;

// Paints are validated, the close request turns into the quit message.
intptr_t default_window_proc(plat_window* window, uint32_t message, uintptr_t wparam,
                             intptr_t lparam) {
    switch (message) {
    case PLAT_WM_CREATE:
        return 0;
    case PLAT_WM_PAINT:
        plat_validate_window(window);
        return 0;
    case PLAT_WM_DESTROY:
        plat_post_quit_message(0);
        return 0;
    default:
        return plat_default_window_proc(window, message, wparam, lparam);
    }
}

// The devices in the reverse order of their opening; each accepts what was never opened.
void close_devices() {
    joystick_release();
    keyboard_release();
    mouse_release();
    input_shutdown();
    sound_shutdown();
    display_shutdown();
    // The globals are cleared so nothing keeps pointing at the destroyed window after a shutdown
    // or a failed start.
    main_window = nullptr;
    app_instance = nullptr;
    plat_quit();
}

}  // namespace

start_options start_defaults() {
    start_options options{};
    options.title = DEFAULT_TITLE;
    options.scale = PLAT_SCALE_FIT;
    options.present = PLAT_PRESENT_AUTO;
    return options;
}

int32_t start_init(const start_options* requested) {
    if (running) return 0;
    // The options are copied, so the caller's record need not outlive this call.
    const start_options options = requested ? *requested : start_defaults();
    const char* title = options.title ? options.title : DEFAULT_TITLE;
    plat_set_program_name(options.program_name ? options.program_name : title);
    const plat_settings settings{options.windowed ? 1 : 0, options.mute ? 1 : 0, options.scale,
                                 options.present, options.high_priority ? 1 : 0};
    plat_configure(&settings);
    // Nothing is open yet, so a platform failure just returns.
    if (plat_init() != PLAT_OK) return 0;

    plat_window_class window_class{};
    window_class.style = PLAT_CS_DBLCLKS | PLAT_CS_OWNDC | PLAT_CS_HREDRAW | PLAT_CS_VREDRAW;
    window_class.proc = options.window_proc ? options.window_proc : default_window_proc;
    window_class.instance = plat_get_instance();
    window_class.icon = PLAT_IDI_APPLICATION;
    window_class.cursor = PLAT_IDC_ARROW;
    window_class.background_brush = PLAT_BLACK_BRUSH;
    window_class.class_name = options.window_class ? options.window_class : DEFAULT_CLASS;
    window_class.icon_image = options.icon;
    if (plat_register_class(&window_class) != PLAT_OK) {
        // plat_quit undoes plat_init, the only step done so far.
        plat_quit();
        return 0;
    }
    // The window only anchors the display: its own size does not matter.
    plat_window* window =
        plat_create_window(0, window_class.class_name, title, PLAT_WS_POPUP | PLAT_WS_VISIBLE, 0,
                           0, 64, 48, window_class.instance);
    if (!window) {
        plat_quit();
        return 0;
    }
    main_window = window;
    app_instance = window_class.instance;

    const plat_rect screen{0, 0, START_SCREEN_WIDTH, START_SCREEN_HEIGHT};
    bool opened = display_init(START_SCREEN_WIDTH, START_SCREEN_HEIGHT, START_SCREEN_BITS) == 1;
    if (opened) display_clipper = surface_attach_clipper(back_surface, 1, &screen);
    // A null clipper counts as a failed display.
    opened = opened && display_clipper;
    // The sound layer opens its device at its first start only: a program
    // started again after start_shutdown gets a device again.
    sound_first_call = 1;
    sound_init();  // without a device the program runs silent
    // The && chain stops at the first failure, so later devices are never opened; close_devices
    // accepts that.
    opened = opened && input_init() && keyboard_init() && mouse_init();
    if (!opened) {
        close_devices();
        return 0;
    }
    // Reset before running is set, so a program started again pumps anew with exit code 0.
    exit_code = 0;
    quit_seen = false;
    running = true;
    return 1;
}

int32_t start_pump() {
    if (!running || quit_seen) return 0;
    plat_message message{};
    // No waiting message is not an end: it returns 1 at once without blocking.
    if (!plat_peek_message(&message)) return 1;
    if (message.message == PLAT_WM_QUIT) {
        // With the default window procedure the quit message is posted with 0, so the exit code is
        // 0.
        exit_code = static_cast<int32_t>(message.wparam);
        quit_seen = true;
        return 0;
    }
    plat_translate_message(&message);
    plat_dispatch_message(&message);
    return 1;
}

int32_t start_exit_code() { return exit_code; }

int32_t start_running() { return running ? 1 : 0; }

int32_t start_shutdown() {
    if (!running) return 0;
    // quit_seen is left as it is here; start_init resets it on the next start.
    running = false;
    close_devices();
    return 1;
}
