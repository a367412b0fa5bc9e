// Presenting the 8-bit primary surface in the SDL window, by one of two paths:
// - gpu: the indices go through the palette into a 32-bit streaming texture
//   that the renderer scales to the window;
// - cpu: palette and scaling in one pass straight into the window's own
//   surface, only where the picture changed; chosen by itself when the
//   renderer is not really accelerated (a software OpenGL, SDL's software
//   renderer, or none), since scaling there costs the processor far more.
// Both keep the aspect with black bars and scale the same way (see
// present_layout_make). A flip is shown at the next pump of events, so its
// cost falls inside the frame that follows, and nothing is shown again while
// the picture stays the same.
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/common/backend.h"
#include "platform/common/pixel_convert.h"
#include "platform/common/present_scale.h"
#include "platform/sdl/sdl_internal.h"

namespace {

// How often the pump looks for changes made without a flip (about 60 Hz):
// palette changes and drawing straight onto the visible surface.
constexpr uint32_t REFRESH_INTERVAL_MS = 16;

enum class path_kind { undecided, gpu, cpu };

struct presenter {
    SDL_Window* window = nullptr;  // the window all of this belongs to
    Uint32 window_id = 0;          // its id, to tell whether it still exists
    path_kind path = path_kind::undecided;
    // gpu path
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;   // the picture at its own size
    SDL_Texture* upscaled = nullptr;  // scaled up by a whole factor, filtered down from there
    int32_t texture_width = 0, texture_height = 0, upscaled_factor = 0;
    // cpu path
    SDL_Surface* surface = nullptr;   // the window surface the bars were drawn on
    uint32_t lut[256] = {};           // palette in the surface's pixel format
    present_scratch scratch;
    std::vector<plat_rect> changes;
    std::vector<SDL_Rect> update_rects;
    // both
    present_layout layout;
    int32_t layout_for_width = -1, layout_for_height = -1;  // window size of `layout`
    present_shown shown;              // the picture on the screen now
    bool flip_pending = false;
    uint32_t last_check = 0;          // SDL tick of the last look for changes
};
presenter state;

bool window_alive() {
    return state.window && SDL_GetWindowFromID(state.window_id) == state.window;
}

void drop_presenter() {
    // Destroying a window takes its renderer, textures and surface with it;
    // free them here only while the window is still alive.
    if (window_alive() && state.renderer && SDL_GetRenderer(state.window) == state.renderer) {
        if (state.upscaled) SDL_DestroyTexture(state.upscaled);
        if (state.texture) SDL_DestroyTexture(state.texture);
        SDL_DestroyRenderer(state.renderer);
    }
    state.renderer = nullptr;
    state.texture = state.upscaled = nullptr;
    state.texture_width = state.texture_height = state.upscaled_factor = 0;
    state.surface = nullptr;
    state.window = nullptr;
    state.path = path_kind::undecided;
    state.layout_for_width = state.layout_for_height = -1;
    state.shown.valid = false;
}

// True when an OpenGL renderer draws through a software rasteriser.
bool software_gl() {
    using get_string_fn = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<get_string_fn>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string) return false;
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
    const char* name = reinterpret_cast<const char*>(get_string(GL_RENDERER_NAME));
    if (!name) return false;
    for (const char* word : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
        if (std::strstr(name, word)) return true;
    return false;
}

bool make_renderer(SDL_Window* window) {
    state.renderer = SDL_CreateRenderer(window, -1, 0);
    return state.renderer != nullptr;
}

void choose_path(SDL_Window* window) {
    const int32_t wanted = common_present_path();
    if (wanted == PLAT_PRESENT_GPU) {
        state.path = make_renderer(window) ? path_kind::gpu : path_kind::cpu;
        return;
    }
    if (wanted == PLAT_PRESENT_AUTO && make_renderer(window)) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(state.renderer, &info);
        bool software = (info.flags & SDL_RENDERER_SOFTWARE) || !(info.flags & SDL_RENDERER_ACCELERATED) ||
                        (info.name && std::strncmp(info.name, "opengl", 6) == 0 && software_gl());
        if (!software) {
            state.path = path_kind::gpu;
            return;
        }
        SDL_DestroyRenderer(state.renderer);
        state.renderer = nullptr;
    }
    // Straight X11 (or the platform's own) frame buffer, never a texture
    // drawn by the same software renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    state.path = path_kind::cpu;
}

void update_layout(int32_t window_width, int32_t window_height, const plat_surface* primary) {
    if (window_width == state.layout_for_width && window_height == state.layout_for_height &&
        state.layout.source_width == primary->width &&
        state.layout.source_height == primary->height)
        return;
    present_layout_make(primary->width, primary->height, window_width, window_height,
                        common_scale_mode(), &state.layout);
    state.layout_for_width = window_width;
    state.layout_for_height = window_height;
    state.shown.valid = false;
}

bool present_gpu(const plat_surface* primary, const plat_palette_entry* palette) {
    const int32_t width = primary->width, height = primary->height;
    int output_width = 0, output_height = 0;
    if (SDL_GetRendererOutputSize(state.renderer, &output_width, &output_height) != 0) return false;
    update_layout(output_width, output_height, primary);
    if (!state.texture || state.texture_width != width || state.texture_height != height) {
        if (state.texture) SDL_DestroyTexture(state.texture);
        state.texture = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!state.texture) return false;
        SDL_SetTextureScaleMode(state.texture, SDL_ScaleModeNearest);
        state.texture_width = width;
        state.texture_height = height;
        state.upscaled_factor = 0;
    }
    const present_layout& l = state.layout;
    const bool whole = l.width == width * l.prescale && l.height == height * l.prescale;
    const int32_t factor = whole || !SDL_RenderTargetSupported(state.renderer) ? 0 : l.prescale;
    if (factor && state.upscaled_factor != factor) {
        if (state.upscaled) SDL_DestroyTexture(state.upscaled);
        state.upscaled = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, width * factor,
                                           height * factor);
        if (!state.upscaled) return false;
        SDL_SetTextureScaleMode(state.upscaled, SDL_ScaleModeLinear);
        state.upscaled_factor = factor;
    }
    void* texels = nullptr;
    int texel_pitch = 0;
    if (SDL_LockTexture(state.texture, nullptr, &texels, &texel_pitch) != 0) return false;
    uint32_t lut[256];
    common_palette_lut(palette, PIXELS_ARGB, lut);
    common_convert_picture(primary->pixels, primary->pitch, width, height, lut,
                           static_cast<uint32_t*>(texels), texel_pitch);
    SDL_UnlockTexture(state.texture);
    const SDL_Rect to{l.x, l.y, l.width, l.height};
    if (factor) {
        SDL_SetRenderTarget(state.renderer, state.upscaled);
        SDL_RenderCopy(state.renderer, state.texture, nullptr, nullptr);
        SDL_SetRenderTarget(state.renderer, nullptr);
    }
    SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
    SDL_RenderClear(state.renderer);
    SDL_RenderCopy(state.renderer, factor ? state.upscaled : state.texture, nullptr, &to);
    SDL_RenderPresent(state.renderer);
    return true;
}

bool present_cpu(SDL_Window* window, const plat_surface* primary,
                 const plat_palette_entry* palette, bool everything) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4) return false;
    if (surface != state.surface || surface->w != state.layout_for_width ||
        surface->h != state.layout_for_height) {
        // A new or resized surface: bars drawn once, picture drawn whole.
        state.surface = surface;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        update_layout(surface->w, surface->h, primary);
        state.shown.valid = false;
        everything = true;
    }
    const SDL_PixelFormat* format = surface->format;
    if (format->Rloss == 0 && format->Gloss == 0 && format->Bloss == 0) {
        common_palette_lut(palette, {format->Rshift, format->Gshift, format->Bshift, format->Amask},
                           state.lut);
    } else {
        // Channels wider or narrower than 8 bits (a 10-bit desktop): SDL scales them.
        for (int i = 0; i < 256; ++i)
            state.lut[i] = palette ? SDL_MapRGB(format, palette[i].red, palette[i].green,
                                                palette[i].blue)
                                   : SDL_MapRGB(format, 0, 0, 0);
    }
    const present_layout& l = state.layout;
    state.update_rects.clear();
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    auto draw = [&](const plat_rect& area) {
        present_scale_area(l, primary->pixels, primary->pitch, state.lut, area,
                           static_cast<uint32_t*>(surface->pixels), surface->pitch,
                           &state.scratch);
        state.update_rects.push_back(
            {area.left, area.top, area.right - area.left, area.bottom - area.top});
    };
    if (everything) {
        draw({l.x, l.y, l.x + l.width, l.y + l.height});
    } else {
        for (const plat_rect& change : state.changes) {
            plat_rect area = present_window_area(l, change);
            if (area.right > area.left && area.bottom > area.top) draw(area);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (everything && !state.shown.valid)
        return SDL_UpdateWindowSurface(window) == 0;
    return SDL_UpdateWindowSurfaceRects(window, state.update_rects.data(),
                                        static_cast<int>(state.update_rects.size())) == 0;
}

// Shows the primary; without `everything`, only when it or its palette
// changed since the last present, and on the cpu path only what changed.
void present(plat_surface* primary, bool everything) {
    SDL_Window* window = sdl_window();
    state.flip_pending = false;
    state.last_check = SDL_GetTicks();
    if (!window || !primary) return;
    // Start again for another window, or when SDL replaced the renderer.
    if (state.window && (state.window != window || !window_alive() ||
                         (state.renderer && SDL_GetRenderer(window) != state.renderer)))
        drop_presenter();
    if (state.path == path_kind::undecided) {
        state.window = window;
        state.window_id = SDL_GetWindowID(window);
        choose_path(window);
    }
    if (state.path == path_kind::cpu) {
        // A window surface of other than 32-bit pixels (or none) cannot take
        // the scaled picture: the renderer shows it instead.
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if ((!surface || surface->format->BytesPerPixel != 4) && make_renderer(window))
            state.path = path_kind::gpu;
    }

    plat_palette_entry palette[256] = {};
    if (const plat_palette_entry* screen = common_screen_palette())
        std::memcpy(palette, screen, sizeof palette);
    const int32_t width = primary->width, height = primary->height;
    const size_t picture_bytes = static_cast<size_t>(width) * height;
    if (state.shown.pixels.size() != picture_bytes) state.shown.valid = false;
    if (!present_shown_matches(state.shown, primary, palette)) everything = true;
    if (!everything) {
        present_changes(primary->pixels, primary->pitch, state.shown.pixels.data(), width, width,
                        height, &state.changes);
        if (state.changes.empty()) return;
    }

    bool shown = state.path == path_kind::gpu ? present_gpu(primary, palette)
                                              : present_cpu(window, primary, palette, everything);
    if (!shown) {
        state.shown.valid = false;
        return;
    }
    present_shown_keep(&state.shown, primary, palette);
}

}  // namespace

void backend_video_refresh(bool force) {
    plat_surface* primary = common_visible_primary();
    if (!primary) {
        // The picture is gone (display released or window closed): let go of
        // the renderer so a new window starts clean.
        if (state.window) drop_presenter();
        return;
    }
    if (force) {
        state.shown.valid = false;
        present(primary, true);
    } else if (state.flip_pending || SDL_GetTicks() - state.last_check >= REFRESH_INTERVAL_MS) {
        present(primary, false);
    }
}

void backend_video_flipped(plat_surface*) { state.flip_pending = true; }
void backend_video_primary_released(plat_surface*) { drop_presenter(); }
