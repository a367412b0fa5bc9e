// Window classes, the one window and the message queue, the same on every
// back end, and the calls of platform/window.h that each back end answers
// through its list (backend.h).
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "platform/common/backend.h"
#include "platform/video.h"

namespace {

std::map<std::string, plat_window_class> window_classes;  // registered classes by name
std::unique_ptr<plat_window> the_window;                  // the one top-level window
std::deque<plat_message> message_queue;                   // posted, not yet retrieved
std::string last_error;                                   // reason of the last failure
// Starts at 0; the cursor is shown while the count is 0 or more.
int32_t cursor_count = 0;                                 // show count, as the OS keeps it
bool system_close = false;                                // the window system asked to close
plat_settings settings{};                                 // as the entry configured them
std::string program_name;                                 // what messages begin with

}  // namespace

plat_window* main_window = nullptr;
plat_instance app_instance = nullptr;

// Null restores the defaults. An unknown scale becomes PLAT_SCALE_FIT, and a present path outside
// AUTO..CPU becomes PLAT_PRESENT_AUTO.
void plat_configure(const plat_settings* new_settings) {
    settings = new_settings ? *new_settings : plat_settings{};
    // A value no back end knows means its default.
    if (settings.scale != PLAT_SCALE_INTEGER) settings.scale = PLAT_SCALE_FIT;
    if (settings.present < PLAT_PRESENT_AUTO || settings.present > PLAT_PRESENT_CPU)
        settings.present = PLAT_PRESENT_AUTO;
}

const plat_settings* plat_current_settings() { return &settings; }

int32_t plat_init() { return backend_core_init(); }

// The window is closed through the back end before the back end itself shuts down.
void plat_quit() {
    common_reset_windows();
    backend_core_quit();
}

plat_instance plat_get_instance() { return backend_core_instance(); }
uint32_t plat_ticks() { return backend_core_ticks(); }
void plat_sleep(uint32_t ms) { backend_core_sleep(ms); }
void plat_yield() { backend_core_yield(); }
int32_t plat_window_active() { return backend_window_active() ? 1 : 0; }
uint16_t plat_async_key_state(int32_t virtual_key) { return backend_input_key_state(virtual_key); }

// Keeps its own copy; null is stored as an empty name.
void plat_set_program_name(const char* name) { program_name = name ? name : ""; }

const char* plat_program_name() { return program_name.c_str(); }

// Unlike plat_configure, an out-of-range value keeps the current setting instead of falling back
// to the default.
void plat_set_present_options(int32_t scale, int32_t path) {
    if (scale == PLAT_SCALE_FIT || scale == PLAT_SCALE_INTEGER) settings.scale = scale;
    if (path >= PLAT_PRESENT_AUTO && path <= PLAT_PRESENT_CPU) settings.present = path;
}

plat_window* common_main_window() { return the_window.get(); }

// The static string keeps the returned pointer valid until the next call.
const char* plat_program_path() {
    static std::string path;
    path = backend_core_program_path();
    return path.c_str();
}
void plat_report_fatal(const char* text) { backend_core_report_fatal(text); }

// Follows the /proc/self/exe link and returns an empty string if it cannot be read.
std::string common_linux_program_path() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.string();
}

// Closes the window through the back end before freeing it. It then forgets classes, queued
// messages, the cursor count and the close request. Settings and the program name are kept.
void common_reset_windows() {
    if (the_window) backend_window_close(the_window.get());
    the_window.reset();
    window_classes.clear();
    message_queue.clear();
    cursor_count = 0;
    system_close = false;
}

// Besides raising the flag, posts PLAT_WM_DESTROY to the window, if one exists, so the message
// loop hears of the close.
void common_post_system_close() {
    system_close = true;
    if (the_window) plat_post_message(the_window.get(), PLAT_WM_DESTROY, 0, 0);
}

int32_t plat_close_requested() { return system_close ? 1 : 0; }

void common_set_error(const std::string& message) { last_error = message; }

const char* plat_last_error() { return last_error.c_str(); }

// Needs a name and a procedure. A second class with the same name is refused, not replaced. The
// struct is copied, and its name becomes the key.
int32_t plat_register_class(const plat_window_class* window_class) {
    if (!window_class || !window_class->class_name || !window_class->proc) return PLAT_ERR_INVALID;
    if (window_classes.count(window_class->class_name)) return PLAT_ERR_INVALID;
    window_classes[window_class->class_name] = *window_class;
    return PLAT_OK;
}

plat_window* plat_create_window(uint32_t, const char* class_name, const char* title,
                                uint32_t style, int32_t x, int32_t y, int32_t width,
                                int32_t height, plat_instance) {
    // Only one window may exist; a second request returns null without setting an error.
    if (!class_name || the_window) return nullptr;
    auto found = window_classes.find(class_name);
    if (found == window_classes.end()) {
        common_set_error(std::string("no window class named ") + class_name);
        return nullptr;
    }
    auto window = std::make_unique<plat_window>();
    window->class_name = class_name;
    window->title = title ? title : "";
    window->proc = found->second.proc;
    // A picture too small to show, or missing its pixels, is no icon.
    const plat_icon* icon = found->second.icon_image;
    if (icon && icon->pixels && icon->width > 0 && icon->height > 0) window->icon = icon;
    window->style = style;
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
    // If the back end cannot open the window, the unique_ptr frees it and nothing is kept.
    if (backend_window_open(window.get()) != PLAT_OK) return nullptr;
    the_window = std::move(window);
    // PLAT_WM_CREATE is sent directly, after the window is stored, so the procedure already sees
    // it through common_main_window.
    the_window->proc(the_window.get(), PLAT_WM_CREATE, 0, 0);
    return the_window.get();
}

const char* plat_window_title(const plat_window* window) {
    return window ? window->title.c_str() : "";
}

const plat_icon* plat_window_icon(const plat_window* window) {
    return window ? window->icon : nullptr;
}

// Pumps the back end first so its events reach the queue. The front message is removed even when
// `out` is null. Returns 1 if a message was taken, 0 if none.
int32_t plat_peek_message(plat_message* out) {
    backend_window_pump();
    if (message_queue.empty()) return 0;
    if (out) *out = message_queue.front();
    message_queue.pop_front();
    return 1;
}

int32_t plat_translate_message(const plat_message*) { return 0; }

intptr_t plat_dispatch_message(const plat_message* message) {
    // Messages for no window, such as PLAT_WM_QUIT, or for a window that no longer exists, return
    // 0 without calling any procedure.
    if (!message || !message->window || message->window != the_window.get()) return 0;
    return message->window->proc(message->window, message->message, message->wparam,
                                 message->lparam);
}

intptr_t plat_default_window_proc(plat_window*, uint32_t, uintptr_t, intptr_t) { return 0; }

int32_t plat_post_message(plat_window* window, uint32_t message, uintptr_t wparam,
                          intptr_t lparam) {
    // Null posts a message to no window; any window other than the current one is refused.
    if (window && window != the_window.get()) return PLAT_ERR_INVALID;
    message_queue.push_back({window, message, wparam, lparam});
    return PLAT_OK;
}

void plat_post_quit_message(int32_t exit_code) {
    // The exit code travels in wparam.
    message_queue.push_back({nullptr, PLAT_WM_QUIT, static_cast<uintptr_t>(exit_code), 0});
}

void plat_validate_window(plat_window*) {}

// Each call moves the count by one. Starting from 0, show(0) gives −1 and hides the cursor, and
// show(1) gives 0 and shows it again.
int32_t plat_show_cursor(int32_t show) {
    cursor_count += show ? 1 : -1;
    backend_window_show_cursor(cursor_count >= 0);
    return cursor_count;
}
