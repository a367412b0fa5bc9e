// Presenting the 8-bit primary surface in the window with GDI. When the
// picture is scaled by a whole factor (--scale integer, or a window that
// fits one) the indices go straight to StretchDIBits as an 8-bit DIB with
// the palette as its colour table, nearest pixels (COLORONCOLOR): GDI
// converts and scales in one step. Any other size takes the shared scaler
// (a whole factor up, then linear down, so pixel edges stay even) into a
// 32-bit picture of the window, shown 1:1. A flip is shown at the next pump
// of events, and the pump looks for changes made without a flip about 60
// times a second; nothing is drawn while the picture stays the same.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/common/backend.h"
#include "platform/common/present_scale.h"
#include "platform/win32/win32_internal.h"

namespace {

constexpr uint32_t REFRESH_INTERVAL_MS = 16;

// GRUMBO_PRESENT_STATS=1: the time each picture takes to reach the window,
// summed up on stderr when the picture goes (for measuring, not for play).
struct present_timing {
    bool wanted = false;
    uint64_t count = 0;
    double total_ms = 0, worst_ms = 0;
};
present_timing timing;

// A BITMAPINFO with room for a 256-entry colour table.
struct dib_info {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

struct presenter {
    present_layout layout;
    int32_t layout_for_width = -1, layout_for_height = -1;
    int32_t layout_for_mode = -1;
    bool bars_drawn = false;
    std::vector<uint32_t> scaled;        // the window's pixels on the scaled path
    uint32_t lut[256] = {};
    present_scratch scratch;
    present_shown shown;                 // the picture on the screen now
    std::vector<plat_rect> changes;      // source areas that differ from `shown`
    bool flip_pending = false;
    uint32_t last_check = 0;
    dib_info indexed{};
};
presenter state;

void forget_picture() {
    state.shown.valid = false;
    state.bars_drawn = false;
}

void draw_bars(HDC dc, int32_t width, int32_t height) {
    const present_layout& l = state.layout;
    // Above, below, left and right of the picture.
    const RECT bars[4] = {{0, 0, width, l.y},
                          {0, l.y + l.height, width, height},
                          {0, l.y, l.x, l.y + l.height},
                          {l.x + l.width, l.y, width, l.y + l.height}};
    for (const RECT& bar : bars)
        if (bar.right > bar.left && bar.bottom > bar.top)
            PatBlt(dc, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top, BLACKNESS);
}

// The picture at a whole factor: all of it, or only the bands of `changes`
// (source rectangles), each sent as a DIB of its own rows so no source
// origin needs flipping.
bool show_indexed(HDC dc, const plat_surface* primary, const plat_palette_entry* palette,
                  const std::vector<plat_rect>* changes) {
    BITMAPINFOHEADER& header = state.indexed.header;
    header.biSize = sizeof header;
    header.biWidth = primary->pitch;       // rows are the surface's own, pitch apart
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    header.biClrUsed = 256;
    for (int i = 0; i < 256; ++i)
        state.indexed.colours[i] = RGBQUAD{palette[i].blue, palette[i].green, palette[i].red, 0};
    const present_layout& l = state.layout;
    const int32_t factor = l.width / primary->width;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(&state.indexed);
    SetStretchBltMode(dc, COLORONCOLOR);
    if (!changes) {
        header.biHeight = -primary->height;  // top row first
        return StretchDIBits(dc, l.x, l.y, l.width, l.height, 0, 0, primary->width,
                             primary->height, primary->pixels, info, DIB_RGB_COLORS,
                             SRCCOPY) != 0;
    }
    for (const plat_rect& r : *changes) {
        const int32_t w = r.right - r.left, h = r.bottom - r.top;
        if (w <= 0 || h <= 0) continue;
        header.biHeight = -h;
        if (!StretchDIBits(dc, l.x + r.left * factor, l.y + r.top * factor, w * factor,
                           h * factor, r.left, 0, w, h,
                           primary->pixels + static_cast<ptrdiff_t>(r.top) * primary->pitch,
                           info, DIB_RGB_COLORS, SRCCOPY))
            return false;
    }
    return true;
}

bool show_scaled(HDC dc, const plat_surface* primary, const plat_palette_entry* palette,
                 int32_t width, int32_t height) {
    const size_t pixels = static_cast<size_t>(width) * height;
    if (state.scaled.size() != pixels) state.scaled.assign(pixels, 0);
    for (int i = 0; i < 256; ++i)
        state.lut[i] = uint32_t{palette[i].red} << 16 | uint32_t{palette[i].green} << 8 |
                       palette[i].blue;
    const present_layout& l = state.layout;
    present_scale_area(l, primary->pixels, primary->pitch, state.lut,
                       {l.x, l.y, l.x + l.width, l.y + l.height}, state.scaled.data(), width * 4,
                       &state.scratch);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, state.scaled.data(),
                             &info, DIB_RGB_COLORS) != 0;
}

void present(plat_surface* primary, bool everything) {
    state.flip_pending = false;
    state.last_check = plat_ticks();
    HWND window = win32_window();
    if (!window || !primary) return;
    RECT client;
    if (!GetClientRect(window, &client)) return;
    const int32_t width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0) return;  // minimised

    plat_palette_entry palette[256] = {};
    if (const plat_palette_entry* screen = common_screen_palette())
        std::memcpy(palette, screen, sizeof palette);
    const int32_t mode = common_scale_mode();
    if (width != state.layout_for_width || height != state.layout_for_height ||
        mode != state.layout_for_mode || state.layout.source_width != primary->width ||
        state.layout.source_height != primary->height) {
        present_layout_make(primary->width, primary->height, width, height, mode, &state.layout);
        state.layout_for_width = width;
        state.layout_for_height = height;
        state.layout_for_mode = mode;
        state.scaled.clear();
        forget_picture();
    }
    // With the same palette on screen only what changed needs drawing.
    const bool partial = !everything && present_shown_matches(state.shown, primary, palette);
    if (partial) {
        present_changes(primary->pixels, primary->pitch, state.shown.pixels.data(), primary->width,
                        primary->width, primary->height, &state.changes);
        if (state.changes.empty()) return;
    }

    LARGE_INTEGER started{};
    if (timing.wanted) QueryPerformanceCounter(&started);
    const present_layout& l = state.layout;
    const bool whole = l.width == primary->width * l.prescale &&
                       l.height == primary->height * l.prescale;
    HDC dc = GetDC(window);
    if (!dc) return;
    bool shown;
    if (whole) {
        if (!state.bars_drawn) draw_bars(dc, width, height);
        state.bars_drawn = true;
        shown = show_indexed(dc, primary, palette, partial ? &state.changes : nullptr);
    } else {
        shown = show_scaled(dc, primary, palette, width, height);
    }
    ReleaseDC(window, dc);
    if (timing.wanted) {
        LARGE_INTEGER ended, rate;
        QueryPerformanceCounter(&ended);
        QueryPerformanceFrequency(&rate);
        const double ms = static_cast<double>(ended.QuadPart - started.QuadPart) * 1000.0 /
                          static_cast<double>(rate.QuadPart);
        ++timing.count;
        timing.total_ms += ms;
        if (ms > timing.worst_ms) timing.worst_ms = ms;
    }
    if (!shown) {
        forget_picture();
        return;
    }
    present_shown_keep(&state.shown, primary, palette);
}

}  // namespace

void backend_video_refresh(bool force) {
    plat_surface* primary = common_visible_primary();
    if (!primary) {
        forget_picture();
        return;
    }
    if (force) {
        forget_picture();
        present(primary, true);
    } else if (state.flip_pending || plat_ticks() - state.last_check >= REFRESH_INTERVAL_MS) {
        present(primary, false);
    }
}

void win32_video_start() {
    const char* wanted = std::getenv("GRUMBO_PRESENT_STATS");
    timing.wanted = wanted && *wanted == '1';
}

void win32_video_resized() {
    state.layout_for_width = state.layout_for_height = -1;
    forget_picture();
}

void backend_video_flipped(plat_surface*) { state.flip_pending = true; }
void backend_video_primary_released(plat_surface*) {
    forget_picture();
    if (timing.count)
        std::fprintf(stderr, "present: %llu pictures, %.2f ms each on average, %.2f ms at most\n",
                     static_cast<unsigned long long>(timing.count),
                     timing.total_ms / static_cast<double>(timing.count), timing.worst_ms);
    timing.count = 0;
    timing.total_ms = timing.worst_ms = 0;
}
