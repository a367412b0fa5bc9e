// SDL2 back end: start-up, the window, the event pump, key state, ticks and sleep.
#include <cstdio>
#include <string>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <time.h>
#include <unistd.h>
#endif
#if defined(__linux__)
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#endif

#include "platform/common/backend.h"
#include "platform/sdl/sdl_internal.h"

namespace {

// The size of the window when Alt+Enter takes it out of full screen.
constexpr int WINDOWED_WIDTH = 640;
constexpr int WINDOWED_HEIGHT = 480;
// The smallest window the player can resize it to.
constexpr int MINIMUM_WIDTH = 160;
constexpr int MINIMUM_HEIGHT = 120;

bool started = false;                 // SDL's video subsystem is up

// Covers the whole of the given display. A window manager would do this for
// a full-screen window by itself; without one nothing else would.
void cover_display(SDL_Window* window, int display) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
}

void toggle_fullscreen() {
    SDL_Window* window_handle = sdl_window();
    if (!window_handle) return;
    bool fullscreen = SDL_GetWindowFlags(window_handle) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (fullscreen) {
        SDL_SetWindowFullscreen(window_handle, 0);
        SDL_SetWindowResizable(window_handle, SDL_TRUE);
        SDL_SetWindowSize(window_handle, WINDOWED_WIDTH, WINDOWED_HEIGHT);
        SDL_SetWindowPosition(window_handle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else {
        int display = SDL_GetWindowDisplayIndex(window_handle);
        cover_display(window_handle, display < 0 ? 0 : display);
        SDL_SetWindowFullscreen(window_handle, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    backend_video_refresh(true);
}

SDL_Scancode scancode_of(int32_t virtual_key) {
    if (virtual_key == PLAT_VK_ESCAPE) return SDL_SCANCODE_ESCAPE;
    if (virtual_key == PLAT_VK_SPACE) return SDL_SCANCODE_SPACE;
    if (virtual_key == PLAT_VK_RETURN) return SDL_SCANCODE_RETURN;
    if (virtual_key >= 'A' && virtual_key <= 'Z')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (virtual_key - 'A'));
    if (virtual_key >= '1' && virtual_key <= '9')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (virtual_key - '1'));
    if (virtual_key == '0') return SDL_SCANCODE_0;
    return SDL_SCANCODE_UNKNOWN;
}

#if defined(__linux__) && defined(SYS_sched_getattr) && defined(SYS_sched_setattr)
// The kernel's scheduling attributes, as sched_setattr(2) documents them
// (the C library of older systems has no wrapper).
struct linux_sched_attr {
    uint32_t size;
    uint32_t sched_policy;
    uint64_t sched_flags;
    int32_t sched_nice;
    uint32_t sched_priority;
    uint64_t sched_runtime;  // for normal threads from Linux 6.12: the slice asked for, in ns
    uint64_t sched_deadline;
    uint64_t sched_period;
};

// The program sleeps almost all of every frame and needs the processor back
// on time when its wait ends. On a busy machine a thread asking for short
// slices is let in ahead of threads running long ones (Linux 6.12 and later;
// older kernels ignore the request). Policy and nice value stay as they
// were, so this needs no privilege; a refusal changes nothing.
constexpr uint64_t SHORT_SLICE_NS = 100'000;

void ask_for_short_slices() {
    linux_sched_attr attributes{};
    if (syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0) != 0) return;
    if (attributes.sched_policy != 0) return;  // not a normal thread: leave it alone
    attributes.size = sizeof attributes;
    attributes.sched_flags = 0;
    attributes.sched_runtime = SHORT_SLICE_NS;
    syscall(SYS_sched_setattr, 0, &attributes, 0);
}
#else
void ask_for_short_slices() {}
#endif

// Starts SDL's video with stderr shut: with no display, the display
// libraries SDL tries each write their own complaint there (Wayland's
// "XDG_RUNTIME_DIR is invalid"), while the program says what matters in
// one line of its own.
int quiet_video_init() {
#if defined(__unix__) || defined(__APPLE__)
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
    if (sink >= 0) close(sink);
    const int result = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    if (saved >= 0) {
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    return result;
#else
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
#endif
}

// The window's icon, from the picture its class names.
void set_icon(SDL_Window* window, const plat_icon* icon) {
    if (!icon) return;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(icon->pixels), icon->width, icon->height, 32, icon->width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!picture) return;
    SDL_SetWindowIcon(window, picture);  // SDL keeps its own copy
    SDL_FreeSurface(picture);
}

}  // namespace

int32_t backend_core_init() {
    if (started) return PLAT_OK;
    // The click that gives the window its focus back is the player's: SDL
    // would drop it (it comes a moment after the focus under most window
    // managers), and a paused game would wait for a second one.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (quiet_video_init() != 0) {
        common_set_error(std::string("no display available: ") + SDL_GetError());
        return PLAT_ERR_NO_DEVICE;
    }
    // With no screen SDL falls back to drivers that draw nowhere; take them
    // only when the user asked for one by name.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    bool invisible = driver == "offscreen" || driver == "dummy";
    if (SDL_GetNumVideoDisplays() < 1 || (invisible && !(requested && driver == requested))) {
        common_set_error("no display available (is DISPLAY or WAYLAND_DISPLAY set?)");
        SDL_Quit();
        return PLAT_ERR_NO_DEVICE;
    }
    // A frame's work is short and its wait long: on a busy machine the main
    // thread should get the processor back as soon as its wait ends. When
    // the program asks, and where the system allows it (directly, or through
    // RealtimeKit on a desktop), SDL raises the thread's priority; where it
    // refuses, nothing changes.
    if (plat_current_settings()->high_priority) {
        SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
        ask_for_short_slices();
    }
    started = true;
    return PLAT_OK;
}

void backend_core_quit() {
    if (started) SDL_Quit();
    started = false;
}

std::string backend_core_program_path() { return common_linux_program_path(); }
// A terminal, a log or the desktop's journal takes stderr.
void backend_core_report_fatal(const char*) {}

plat_instance backend_core_instance() {
    static int instance_marker;
    return &instance_marker;
}

int32_t backend_window_open(plat_window* window) {
    if (!started) {
        common_set_error("the platform was not started");
        return PLAT_ERR_NO_DEVICE;
    }
    // The window starts full-screen on the desktop (no mode switch), made at
    // the display's size too, for desktops without a window manager; or, when
    // asked, as a 640 × 480 window in the middle of the screen.
    SDL_Window* window_handle = nullptr;
    if (plat_current_settings()->windowed) {
        window_handle = SDL_CreateWindow(window->title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, WINDOWED_WIDTH, WINDOWED_HEIGHT,
                                         SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    } else {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(0, &bounds) != 0)
            bounds = {0, 0, WINDOWED_WIDTH, WINDOWED_HEIGHT};
        window_handle = SDL_CreateWindow(window->title.c_str(), bounds.x, bounds.y, bounds.w,
                                         bounds.h, SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_SHOWN);
    }
    if (!window_handle) {
        common_set_error(std::string("cannot create the window: ") + SDL_GetError());
        return PLAT_ERR_GENERIC;
    }
    window->backend = window_handle;
    set_icon(window_handle, window->icon);
    // A window the player resizes shows the picture by the same scale rule;
    // below this size there would be little left to see.
    SDL_SetWindowMinimumSize(window_handle, MINIMUM_WIDTH, MINIMUM_HEIGHT);
    return PLAT_OK;
}

void backend_window_close(plat_window* window) {
    if (window->backend) SDL_DestroyWindow(static_cast<SDL_Window*>(window->backend));
    window->backend = nullptr;
}

void backend_window_show_cursor(bool visible) {
    if (started) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void backend_window_pump() {
    if (!started) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            common_post_system_close();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                common_post_system_close();
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Resized: the picture is laid out anew for the new size.
                backend_video_refresh(true);
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                if (plat_window* window = common_main_window())
                    plat_post_message(window, PLAT_WM_PAINT, 0, 0);
                backend_video_refresh(true);
            }
            break;
        case SDL_KEYDOWN: {
            bool alt = event.key.keysym.mod & KMOD_ALT;
            SDL_Keycode key = event.key.keysym.sym;
            if (alt && !event.key.repeat && (key == SDLK_RETURN || key == SDLK_KP_ENTER))
                toggle_fullscreen();
            else if (alt && key == SDLK_F4)
                common_post_system_close();
            break;
        }
        default:
            break;
        }
        sdl_input_handle_event(event);
    }
    backend_video_refresh(false);
}

bool backend_window_active() {
    SDL_Window* window_handle = sdl_window();
    if (!window_handle) return false;
    Uint32 flags = SDL_GetWindowFlags(window_handle);
    return (flags & SDL_WINDOW_INPUT_FOCUS) && !(flags & SDL_WINDOW_MINIMIZED);
}

uint16_t backend_input_key_state(int32_t virtual_key) {
    backend_window_pump();
    if (virtual_key == PLAT_VK_LBUTTON) return common_input_primary_button_state();
    SDL_Scancode code = scancode_of(virtual_key);
    if (code == SDL_SCANCODE_UNKNOWN || !started) return 0;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    return keys[code] ? PLAT_KEY_STATE_DOWN : 0;
}

uint32_t backend_core_ticks() { return SDL_GetTicks(); }

void backend_core_yield() {
#if defined(__unix__) || defined(__APPLE__)
    // A tenth of a millisecond: next to nothing while a wait polls the clock,
    // short against the millisecond the wait is measured in. Sleeps here end
    // within tens of microseconds of the time asked.
    const timespec moment{0, 100'000};
    nanosleep(&moment, nullptr);
#else
    // Elsewhere the shortest sleep may last a millisecond or more: only let
    // other threads run.
    SDL_Delay(0);
#endif
}

void backend_core_sleep(uint32_t ms) {
    // Sleep in short slices so the picture keeps being refreshed and the
    // close button keeps working while the program pauses.
    uint32_t start = SDL_GetTicks();
    for (;;) {
        backend_window_pump();
        uint32_t elapsed = SDL_GetTicks() - start;
        if (elapsed >= ms) break;
        uint32_t left = ms - elapsed;
        SDL_Delay(left < 4 ? left : 4);
    }
    if (ms == 0) SDL_Delay(0);
}
