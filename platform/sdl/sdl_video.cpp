// Presenting the 8-bit primary surface in the SDL window: its indices go
// through the palette into a 32-bit streaming texture, drawn at 640 × 480
// logical size with nearest scaling (aspect kept, black bars).
#include "platform/common/surface_internal.h"
#include "platform/sdl/sdl_internal.h"

namespace {

// A refresh without a flip is due after this many milliseconds (about 60 Hz).
constexpr uint32_t REFRESH_INTERVAL_MS = 16;

SDL_Renderer* renderer = nullptr;   // renderer of the window it was made for
SDL_Texture* texture = nullptr;     // 32-bit copy of the primary, as presented
SDL_Window* renderer_window = nullptr;  // the window `renderer` belongs to
Uint32 renderer_window_id = 0;      // its id, to tell whether it still exists
int32_t texture_width = 0;          // size of `texture`
int32_t texture_height = 0;
uint32_t last_refresh = 0;          // SDL tick of the last present
uint32_t last_flip = 0;             // SDL tick of the last flip's present

// While flips come at least this often they keep the picture fresh by
// themselves, and a refresh between them would only show the same frame again.
constexpr uint32_t FLIPS_KEEP_FRESH_MS = 50;

void drop_renderer() {
    // Destroying a window takes its renderer and textures with it; free them
    // here only while the window is still alive.
    bool alive = renderer && SDL_GetWindowFromID(renderer_window_id) == renderer_window &&
                 SDL_GetRenderer(renderer_window) == renderer;
    if (alive) {
        if (texture) SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
    }
    texture = nullptr;
    renderer = nullptr;
    renderer_window = nullptr;
    texture_width = texture_height = 0;
}

// Makes the renderer and texture for the current window and picture size.
bool ready(SDL_Window* window, int32_t width, int32_t height) {
    if (renderer && (renderer_window != window || SDL_GetRenderer(window) != renderer))
        drop_renderer();
    if (!renderer) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer) return false;
        renderer_window = window;
        renderer_window_id = SDL_GetWindowID(window);
    }
    if (!texture || texture_width != width || texture_height != height) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture) return false;
        texture_width = width;
        texture_height = height;
        SDL_RenderSetLogicalSize(renderer, width, height);
    }
    return true;
}

void present(plat_surface* primary) {
    SDL_Window* window = sdl_window();
    if (!window || !primary || !ready(window, primary->width, primary->height)) return;
    void* texels = nullptr;
    int texel_pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &texels, &texel_pitch) != 0) return;
    common_indices_to_argb(primary->pixels, primary->pitch, primary->width, primary->height,
                           common_screen_palette(), static_cast<uint32_t*>(texels), texel_pitch);
    SDL_UnlockTexture(texture);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    last_refresh = SDL_GetTicks();
}

}  // namespace

void sdl_video_refresh(bool force) {
    plat_surface* primary = common_visible_primary();
    if (!primary) {
        // The picture is gone (display released or window closed): let go of
        // the renderer so a new window starts clean.
        if (renderer) drop_renderer();
        return;
    }
    uint32_t now = SDL_GetTicks();
    if (!force && (now - last_refresh < REFRESH_INTERVAL_MS ||
                   now - last_flip < FLIPS_KEEP_FRESH_MS))
        return;
    present(primary);
}

void backend_video_flipped(plat_surface* primary) {
    present(primary);
    last_flip = last_refresh;
}
void backend_video_primary_released(plat_surface*) { drop_renderer(); }
