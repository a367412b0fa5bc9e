// Headless back end: no window system, a virtual millisecond clock and
// scripted key state, so whole games run deterministically in tests.
#include <array>

#include "platform/common/backend.h"
#include "platform/headless/headless.h"

namespace {

uint32_t virtual_clock = 0;                 // current virtual tick count
uint64_t slept_total = 0;                   // ms spent in plat_sleep since reset
uint64_t yields = 0;                        // plat_yield calls since reset
std::array<bool, 256> keys_down{};          // scripted key state by virtual key
headless_tick_hook tick_hook = nullptr;     // test script called as time passes
void* tick_hook_user = nullptr;
bool cursor_hidden = false;                 // the program hid the pointer
bool window_active = true;                  // focused and not minimised

void advance(uint32_t ms) {
    virtual_clock += ms;
    if (tick_hook) tick_hook(virtual_clock, tick_hook_user);
}

}  // namespace

void headless_reset(uint32_t start_ticks) {
    common_reset_windows();
    virtual_clock = start_ticks;
    slept_total = 0;
    yields = 0;
    keys_down.fill(false);
    tick_hook = nullptr;
    tick_hook_user = nullptr;
    cursor_hidden = false;
    window_active = true;
}

uint32_t headless_now() { return virtual_clock; }
void headless_set_ticks(uint32_t ticks) { virtual_clock = ticks; }
uint64_t headless_slept_ms() { return slept_total; }
uint64_t headless_yields() { return yields; }

void headless_set_key(int32_t virtual_key, bool down) {
    if (virtual_key < 0 || virtual_key >= 256) return;
    keys_down[virtual_key] = down;
    // As on a real keyboard, the key is an event for the keyboard device too,
    // so a tap between two reads is seen by the next one.
    if (uint8_t code = common_key_code_of(virtual_key)) common_input_key(code, down);
}

void headless_set_tick_hook(headless_tick_hook hook, void* user) {
    tick_hook = hook;
    tick_hook_user = user;
}

void headless_close_window() { common_post_system_close(); }

bool headless_cursor_hidden() { return cursor_hidden; }

void headless_set_window_active(bool active) {
    // As a window system does: keys and buttons held while the focus goes
    // elsewhere are never seen to come up, so they count as up.
    if (window_active && !active) {
        keys_down.fill(false);
        common_input_release_all();
    }
    window_active = active;
}

bool backend_window_active() { return window_active; }

int32_t backend_core_init() { return PLAT_OK; }
void backend_core_quit() {}

std::string backend_core_program_path() { return common_linux_program_path(); }
void backend_core_report_fatal(const char*) {}

plat_instance backend_core_instance() {
    static int instance_marker;
    return &instance_marker;
}

uint16_t backend_input_key_state(int32_t virtual_key) {
    if (virtual_key < 0 || virtual_key >= 256) return 0;
    if (virtual_key == PLAT_VK_LBUTTON) return common_input_primary_button_state();
    return keys_down[virtual_key] ? PLAT_KEY_STATE_DOWN : 0;
}

uint32_t backend_core_ticks() {
    advance(1);
    return virtual_clock;
}

void backend_core_sleep(uint32_t ms) {
    uint32_t step = ms ? ms : 1;
    slept_total += step;
    advance(step);
}

// The virtual clock moves only when read or slept on: a yield leaves it, so
// a wait that yields passes the same ticks as one that spins.
void backend_core_yield() { ++yields; }

void backend_window_pump() {}
int32_t backend_window_open(plat_window*) { return PLAT_OK; }
void backend_window_close(plat_window*) {}
void backend_window_show_cursor(bool visible) { cursor_hidden = !visible; }
