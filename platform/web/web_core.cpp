// Browser back end: start-up, the window (the page's canvas), the event pump,
// key state, ticks and sleep. The program's nested loops run as written:
// plat_sleep hands the browser its turn (Asyncify unwinds and later resumes
// the whole call stack), and the page's events arrive through the handlers
// registered in web_input.cpp while the program sleeps.
#include <emscripten.h>

#include "platform/common/backend.h"
#include "platform/input_devices.h"
#include "platform/web/web_internal.h"

namespace {

// The program sleeps on timers of at most this length, so the picture can
// be refreshed at about 60 Hz meanwhile.
constexpr double SLEEP_SLICE_MS = 16;
// Timers fire a little late; the last stretch of a wait only lets the
// browser run what is waiting, again and again, so the wait ends on time.
constexpr double TIMER_LATENESS_MS = 2;

// --- this module's state: the platform's life and the program's clocks ----------------
bool started = false;      // plat_init ran and plat_quit has not
double start_ms = 0;       // performance.now() at plat_init
double busy_total = 0;     // ms spent outside plat_sleep
double busy_since = 0;     // performance.now() when plat_sleep last returned

// The page's state, for the player (the text shown) and for tests (the
// body's data-state attribute).
EM_JS(void, web_page_state, (const char* state), {
    var name = UTF8ToString(state);
    if (typeof window.grumboPageState == 'function') window.grumboPageState(name);
    else document.body.setAttribute('data-state', name);
});

// Gives the browser its turn for `ms` milliseconds; 0 only lets waiting
// events and callbacks run. A zero wait goes through a message rather than a
// timer: timers set from timers are held back to 4 ms or more.
EM_ASYNC_JS(void, web_yield, (int ms), {
    if (ms > 0) {
        await new Promise(function(resume) { setTimeout(resume, ms); });
        return;
    }
    if (!Module.yieldPort) {
        var channel = new MessageChannel();
        var waiting = [];
        channel.port1.onmessage = function() { var resume = waiting.shift(); if (resume) resume(); };
        Module.yieldPort = { post: function(resume) { waiting.push(resume); channel.port2.postMessage(0); } };
    }
    await new Promise(function(resume) { Module.yieldPort.post(resume); });
});

EM_JS(void, web_set_cursor, (int visible), {
    var canvas = document.getElementById('canvas');
    if (canvas) canvas.style.cursor = visible ? 'default' : 'none';
});

}  // namespace

double web_busy_ms() {
    return busy_total + (started ? emscripten_get_now() - busy_since : 0);
}

int32_t backend_core_init() {
    if (started) return PLAT_OK;
    start_ms = emscripten_get_now();
    busy_since = start_ms;
    busy_total = 0;
    web_input_listen();
    started = true;
    web_page_state("running");
    return PLAT_OK;
}

void backend_core_quit() {
    if (!started) return;
    started = false;
    // The program has ended: the page says so instead of keeping a still picture.
    EM_ASM({ if (document.pointerLockElement) document.exitPointerLock(); });
    web_page_state("over");
}

// A page has no program file, and its console takes stderr.
std::string backend_core_program_path() { return {}; }
void backend_core_report_fatal(const char*) {}

plat_instance backend_core_instance() {
    static int instance_marker;
    return &instance_marker;
}

// The canvas is the window: there is nothing to open or close.
int32_t backend_window_open(plat_window*) {
    if (!started) {
        common_set_error("the platform was not started");
        return PLAT_ERR_NO_DEVICE;
    }
    return PLAT_OK;
}

void backend_window_close(plat_window*) {}

void backend_window_show_cursor(bool visible) { web_set_cursor(visible ? 1 : 0); }

// Events reach us through the page's handlers while the program sleeps;
// all that is left to do here is keep the picture fresh.
void backend_window_pump() {
    if (!started) return;
    web_input_watch_mouse_reads();
    backend_video_refresh(false);
}

bool backend_window_active() { return started && web_input_page_active(); }

uint16_t backend_input_key_state(int32_t virtual_key) {
    backend_window_pump();
    if (virtual_key == PLAT_VK_LBUTTON) return common_input_primary_button_state();
    uint8_t code = common_key_code_of(virtual_key);
    return code && web_input_key_down(code) ? PLAT_KEY_STATE_DOWN : 0;
}

// A browser timer cannot wait less than a millisecond (and often waits
// more), so the last stretch of a wait keeps watching the clock.
void backend_core_yield() {}

uint32_t backend_core_ticks() {
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now() - start_ms));
}

void backend_core_sleep(uint32_t ms) {
    const double entered = emscripten_get_now();
    if (started) busy_total += entered - busy_since;
    // Sleep in short slices so the picture keeps being refreshed while the
    // program pauses; every slice gives the browser its turn.
    for (;;) {
        backend_window_pump();
        const double elapsed = emscripten_get_now() - entered;
        if (elapsed >= ms) break;
        const double left = ms - elapsed;
        const double timer = left > SLEEP_SLICE_MS ? SLEEP_SLICE_MS : left - TIMER_LATENESS_MS;
        web_yield(timer >= 1 ? static_cast<int>(timer) : 0);
    }
    if (ms == 0) web_yield(0);
    busy_since = emscripten_get_now();
}
