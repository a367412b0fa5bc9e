// Win32 back end: start-up, the window and its procedure, the message pump,
// key state, ticks and sleep. The program's one window is a borderless popup
// covering the monitor, or with --window a normal 640 × 480 window; Alt+Enter
// switches between the two.
#include <cstdio>
#include <string>

#include "platform/common/backend.h"
#include "platform/win32/win32_internal.h"

namespace {

constexpr int WINDOWED_WIDTH = 640;
constexpr int WINDOWED_HEIGHT = 480;
constexpr DWORD WINDOWED_STYLE = WS_OVERLAPPEDWINDOW;
constexpr DWORD FULLSCREEN_STYLE = WS_POPUP;
const wchar_t* const WINDOW_CLASS_PREFIX = L"grumbo:";

HWND window_handle = nullptr;
bool started = false;
bool fullscreen = false;
bool active = false;            // WM_ACTIVATEAPP said we are the active program
bool minimised = false;
bool timer_period_set = false;  // timeBeginPeriod(1) is in force
LARGE_INTEGER counter_start{};  // QueryPerformanceCounter at start-up
LARGE_INTEGER counter_rate{};   // its ticks per second
HANDLE yield_timer = nullptr;   // a waitable timer for sub-millisecond waits
bool keys_down[256] = {};       // virtual keys held, as the window saw them
bool cursor_visible = true;     // the game's show count is not negative
ATOM registered_class = 0;

// A program started from a console (cmd, a terminal under Wine) writes its
// messages there; one started from Explorer has none and writes nowhere.
// Runs before main, so --help and the start-up lines are seen.
struct console_attach {
    console_attach() {
        if (GetStdHandle(STD_ERROR_HANDLE) != nullptr) return;
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
        std::FILE* ignored = nullptr;
        freopen_s(&ignored, "CONOUT$", "w", stdout);
        freopen_s(&ignored, "CONOUT$", "w", stderr);
    }
} attach_console_at_start;

RECT monitor_rect(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
    if (monitor && GetMonitorInfoW(monitor, &info)) return info.rcMonitor;
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// The outer size of a window whose client area is 640 × 480, centred on the monitor.
RECT windowed_rect(HWND window) {
    RECT rect{0, 0, WINDOWED_WIDTH, WINDOWED_HEIGHT};
    AdjustWindowRectEx(&rect, WINDOWED_STYLE, FALSE, 0);
    const RECT screen = monitor_rect(window);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const int x = screen.left + (screen.right - screen.left - width) / 2;
    const int y = screen.top + (screen.bottom - screen.top - height) / 2;
    return RECT{x, y, x + width, y + height};
}

void set_fullscreen(bool on) {
    if (!window_handle) return;
    fullscreen = on;
    const RECT rect = on ? monitor_rect(window_handle) : windowed_rect(window_handle);
    SetWindowLongPtrW(window_handle, GWL_STYLE,
                      (on ? FULLSCREEN_STYLE : WINDOWED_STYLE) | WS_VISIBLE);
    SetWindowPos(window_handle, on ? HWND_TOP : HWND_NOTOPMOST, rect.left, rect.top,
                 rect.right - rect.left, rect.bottom - rect.top,
                 SWP_FRAMECHANGED | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
    win32_video_resized();
    win32_input_update_capture();
    backend_video_refresh(true);
}

void release_keys() {
    for (bool& key : keys_down) key = false;
    common_input_release_all();
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_ACTIVATEAPP:
        active = wparam != 0;
        // Releases made while another program has the focus never reach us.
        if (!active) release_keys();
        win32_input_update_capture();
        return 0;
    case WM_SIZE:
        minimised = wparam == SIZE_MINIMIZED;
        win32_video_resized();
        win32_input_update_capture();
        return 0;
    case WM_MOVE:
        win32_input_update_capture();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the picture and its bars cover the whole client area
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        if (plat_window* own = common_main_window()) plat_post_message(own, PLAT_WM_PAINT, 0, 0);
        backend_video_refresh(true);
        return 0;
    }
    case WM_CLOSE:
        // The program decides when to end: it sees the close request and
        // destroys the window itself.
        common_post_system_close();
        return 0;
    case WM_SETCURSOR:
        // Over the picture the pointer is shown only when the game asks.
        if (LOWORD(lparam) == HTCLIENT) {
            SetCursor(cursor_visible ? LoadCursorW(nullptr, IDC_ARROW) : nullptr);
            return TRUE;
        }
        break;
    case WM_SYSCOMMAND:
        // Alt and F10 would open the window menu and stop the game.
        if ((wparam & 0xFFF0) == SC_KEYMENU) return 0;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        const bool alt = (lparam & (1 << 29)) != 0;
        const bool repeat = (lparam & (1 << 30)) != 0;
        if (wparam < 256) keys_down[wparam] = down;
        if (down && alt && wparam == VK_RETURN) {
            if (!repeat) set_fullscreen(!fullscreen);
            return 0;
        }
        if (down && alt && wparam == VK_F4) {
            common_post_system_close();
            return 0;
        }
        win32_input_message(window, message, wparam, lparam);
        return 0;
    }
    default:
        if (win32_input_message(window, message, wparam, lparam)) return 0;
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

uint32_t milliseconds_now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const uint64_t ticks = static_cast<uint64_t>(now.QuadPart - counter_start.QuadPart);
    const uint64_t rate = static_cast<uint64_t>(counter_rate.QuadPart);
    return static_cast<uint32_t>(ticks / rate * 1000 + ticks % rate * 1000 / rate);
}

// Waits up to `ms` for a message to arrive, without using the processor.
void wait_for_messages(uint32_t ms) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
}

void pump_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            common_post_system_close();
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

HWND win32_window() { return window_handle; }

std::wstring win32_wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                           nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

std::string win32_utf8(const wchar_t* wide) {
    if (!wide || !*wide) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return {};
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
    utf8.pop_back();  // the terminating zero
    return utf8;
}

std::string backend_core_program_path() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return win32_utf8(path.c_str());
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

void backend_core_report_fatal(const char* text) {
    // Started from a console or with its output redirected: the text is there.
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error && error != INVALID_HANDLE_VALUE && GetFileType(error) != FILE_TYPE_UNKNOWN) return;
    const char* name = plat_program_name();
    MessageBoxW(nullptr, win32_wide(text ? text : "").c_str(), win32_wide(*name ? name : "Error").c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

int32_t backend_core_init() {
    if (started) return PLAT_OK;
    QueryPerformanceFrequency(&counter_rate);
    QueryPerformanceCounter(&counter_start);
    // Sleeps and timers to the millisecond while the game runs, instead of
    // the system's default 15.6 ms.
    timer_period_set = timeBeginPeriod(1) == TIMERR_NOERROR;
    yield_timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                         TIMER_ALL_ACCESS);
    if (!yield_timer) yield_timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    // The picture is ours to scale: no stretching by the system on a
    // high-DPI screen.
    SetProcessDPIAware();
    // A frame's work is short and its wait long: get the processor back on time.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    win32_video_start();
    started = true;
    return PLAT_OK;
}

void backend_core_quit() {
    if (!started) return;
    if (registered_class) UnregisterClassW(reinterpret_cast<LPCWSTR>(registered_class),
                                           GetModuleHandleW(nullptr));
    registered_class = 0;
    if (yield_timer) CloseHandle(yield_timer);
    yield_timer = nullptr;
    if (timer_period_set) timeEndPeriod(1);
    timer_period_set = false;
    started = false;
}

plat_instance backend_core_instance() { return GetModuleHandleW(nullptr); }

int32_t backend_window_open(plat_window* window) {
    if (!started) {
        common_set_error("the platform was not started");
        return PLAT_ERR_NO_DEVICE;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring class_name = WINDOW_CLASS_PREFIX + win32_wide(window->class_name);
    if (!registered_class) {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.style = CS_OWNDC;
        window_class.lpfnWndProc = window_proc;
        window_class.hInstance = instance;
        window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        if (!window_class.hIcon) window_class.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        window_class.hCursor = nullptr;
        window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        window_class.lpszClassName = class_name.c_str();
        registered_class = RegisterClassExW(&window_class);
        if (!registered_class) {
            common_set_error("cannot register the window class (error " +
                             std::to_string(GetLastError()) + ")");
            return PLAT_ERR_GENERIC;
        }
    }
    fullscreen = !plat_current_settings()->windowed;
    active = false;
    minimised = false;
    release_keys();
    const RECT rect = fullscreen ? monitor_rect(nullptr) : windowed_rect(nullptr);
    window_handle = CreateWindowExW(0, reinterpret_cast<LPCWSTR>(registered_class),
                                    win32_wide(window->title).c_str(),
                                    fullscreen ? FULLSCREEN_STYLE : WINDOWED_STYLE, rect.left,
                                    rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                    nullptr, nullptr, instance, nullptr);
    if (!window_handle) {
        common_set_error("cannot create the window (error " + std::to_string(GetLastError()) +
                         ")");
        return PLAT_ERR_GENERIC;
    }
    win32_input_window_created();
    ShowWindow(window_handle, SW_SHOW);
    SetForegroundWindow(window_handle);
    UpdateWindow(window_handle);
    return PLAT_OK;
}

void backend_window_close(plat_window*) {
    if (!window_handle) return;
    const HWND closing = window_handle;
    window_handle = nullptr;
    active = false;
    win32_input_update_capture();
    backend_video_refresh(false);
    DestroyWindow(closing);
}

void backend_window_show_cursor(bool visible) {
    cursor_visible = visible;
    if (!window_handle) return;
    // Takes effect now if the pointer is over the window, not at its next move.
    POINT at;
    if (GetCursorPos(&at) && WindowFromPoint(at) == window_handle)
        SetCursor(visible ? LoadCursorW(nullptr, IDC_ARROW) : nullptr);
    win32_input_update_capture();
}

void backend_window_pump() {
    if (!started) return;
    pump_messages();
    backend_video_refresh(false);
}

bool backend_window_active() { return window_handle && active && !minimised; }

uint16_t backend_input_key_state(int32_t virtual_key) {
    backend_window_pump();
    if (virtual_key == PLAT_VK_LBUTTON) return common_input_primary_button_state();
    if (virtual_key < 0 || virtual_key >= 256) return 0;
    return keys_down[virtual_key] ? PLAT_KEY_STATE_DOWN : 0;
}

uint32_t backend_core_ticks() {
    if (!counter_rate.QuadPart) {
        QueryPerformanceFrequency(&counter_rate);
        QueryPerformanceCounter(&counter_start);
    }
    return milliseconds_now();
}

void backend_core_yield() {
    // A tenth of a millisecond on a waitable timer (relative, in 100 ns units).
    if (yield_timer) {
        LARGE_INTEGER due;
        due.QuadPart = -1000;
        if (SetWaitableTimer(yield_timer, &due, 0, nullptr, nullptr, FALSE)) {
            WaitForSingleObject(yield_timer, 1);
            return;
        }
    }
    SwitchToThread();
}

void backend_core_sleep(uint32_t ms) {
    // Wait in short slices so the picture keeps being refreshed and the
    // close button keeps working while the program pauses; a message wakes
    // the wait at once.
    const uint32_t start = plat_ticks();
    for (;;) {
        backend_window_pump();
        const uint32_t elapsed = plat_ticks() - start;
        if (elapsed >= ms) break;
        const uint32_t left = ms - elapsed;
        wait_for_messages(left < 4 ? left : 4);
    }
    if (ms == 0) SwitchToThread();
}
