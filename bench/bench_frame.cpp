// One peak play frame on 8-bit surfaces: clear the back buffer, the 318 × 198
// background stretched to 640 × 480 colour-keyed, 50 Grumbos stretched to
// 66 × 54, 50 minis at 42 × 28, 4 bursts stretched to 70 × 70, the
// crosshair, then the picture converted through the palette to 32 bits as
// presenting does. Done three ways: our surfaces, SDL2's software surfaces,
// and a floor of libc memset/memcpy over the same destination bytes plus the
// same palette conversion. GRUMBO_BLIT=portable measures the portable path.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/frame_floor.h"
#include "platform/common/pixel_convert.h"
#include "platform/common/surface_internal.h"

namespace {

constexpr int SCREEN_W = 640, SCREEN_H = 480;

// One entry per kind of drawn object. Source and drawn sizes differ only for the stretched kinds,
// and count is how many of that kind the scene places.
struct sprite_kind {
    int w, h;      // source size
    int dw, dh;    // drawn size
    int count;
};
const sprite_kind KINDS[] = {
    {42, 28, 66, 54, 50},  // Grumbos, stretched
    {42, 28, 42, 28, 50},  // minis, unscaled
    {42, 36, 70, 70, 4},   // missile bursts, stretched
    {30, 24, 30, 24, 1},   // crosshair
};

struct placement {
    int kind;
    SDL_Rect to;
};

// Positions from a fixed generator; the first few straddle each screen edge.
std::vector<placement> scene() {
    std::vector<placement> out;
    uint32_t state = 1;
    auto next = [&](int range) {
        // A linear congruential step from the fixed seed 1, so every run and every benchmark gets
        // the same scene. Bits 16 to 30 of the state are used before the modulo.
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF) % range;
    };
    int edge = 0;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < KINDS[k].count; ++i) {
            const sprite_kind& s = KINDS[k];
            // Example for a Grumbo (dw 66): next gives 0 to 705, and subtracting 33 puts x between
            // -33 and 672. Some sprites therefore hang off either side, which exercises the
            // clipping paths.
            int x = next(SCREEN_W + s.dw) - s.dw / 2, y = next(SCREEN_H + s.dh) - s.dh / 2;
            // The edge counter is shared across kinds, so the four forced placements are the first
            // four Grumbos: half off the left, right, top and bottom edges. Every later placement
            // keeps its random position.
            switch (edge++) {
            case 0: x = -s.dw / 2; break;
            case 1: x = SCREEN_W - s.dw / 2; break;
            case 2: y = -s.dh / 2; break;
            case 3: y = SCREEN_H - s.dh / 2; break;
            default: break;
            }
            out.push_back({k, {x, y, s.dw, s.dh}});
        }
    return out;
}

// Sprite-like content: a body of indices 1–255 inside a transparent (0) border.
uint8_t art(int x, int y, int w, int h) {
    // For 42 × 28 the body covers columns 6 to 36 and rows 3 to 25. Body values run from 1 to 255,
    // so they never hit the key 0.
    bool inside = x > w / 8 && x < w - w / 8 && y > h / 10 && y < h - h / 10;
    return inside ? uint8_t((x * 5 + y * 11) % 255 + 1) : 0;
}
// The background is mostly opaque with a few transparent specks.
uint8_t backdrop(int x, int y) { return (x * y) % 97 == 0 ? 0 : uint8_t((x + 3 * y) % 255 + 1); }

// Colours derived from each index and shared by all three benchmarks, so they convert the same
// colours; make_palette refills the table at the start of each one.
plat_palette_entry frame_palette[256];
void make_palette() {
    for (int i = 0; i < 256; ++i)
        frame_palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 4};
}

// --- ours -------------------------------------------------------------------

void BM_frame_grumbo(benchmark::State& state) {
    make_palette();
    plat_display* dd = nullptr;
    plat_display_create(&dd);
    // Each surface is filled row by row through its pitch, which may exceed its width. It is given
    // colour key 0, so index 0 is skipped whenever the surface is a blit source.
    auto make = [&](int w, int h, auto shade) {
        plat_surface* s = nullptr;
        plat_display_create_surface(dd, w, h, PLAT_CAPS_OFFSCREENPLAIN, &s);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s->pixels[y * s->pitch + x] = shade(x, y);
        plat_surface_set_color_key(s, PLAT_CKEY_SRCBLT, 0, 0);
        return s;
    };
    plat_surface* back = make(SCREEN_W, SCREEN_H, [](int, int) { return uint8_t(0); });
    plat_clipper* clipper = nullptr;
    plat_display_create_clipper(dd, 0, &clipper);
    // A clip list of one rectangle covering the whole screen, so placements that straddle an edge
    // are cut to it.
    struct { plat_region_header h; plat_rect r; } region{
        {32, PLAT_RDH_RECTANGLES, 1, 16, {0, 0, SCREEN_W, SCREEN_H}}, {0, 0, SCREEN_W, SCREEN_H}};
    plat_clipper_set_clip_list(clipper, &region.h, 0);
    plat_surface_set_clipper(back, clipper);
    plat_surface* background = make(318, 198, backdrop);
    std::vector<plat_surface*> sprites;
    for (const sprite_kind& k : KINDS)
        sprites.push_back(make(k.w, k.h, [&](int x, int y) { return art(x, y, k.w, k.h); }));
    std::vector<uint32_t> rgb(SCREEN_W * SCREEN_H);
    const auto placements = scene();
    const plat_rect screen{0, 0, SCREEN_W, SCREEN_H};

    for (auto _ : state) {
        plat_surface_fill(back, nullptr, 0, PLAT_BLT_COLORFILL);
        // A null source rectangle takes the whole 318 × 198 background into the 640 × 480
        // destination rectangle, so this blit stretches it.
        plat_surface_blit(back, &screen, background, nullptr, PLAT_BLT_KEYSRC);
        for (const placement& p : placements) {
            // SDL_Rect holds a width and height, while plat_rect holds a right and bottom edge: a
            // Grumbo at (-33, 10) becomes {-33, 10, 33, 64}.
            plat_rect to{p.to.x, p.to.y, p.to.x + p.to.w, p.to.y + p.to.h};
            plat_surface_blit(back, &to, sprites[p.kind], nullptr, PLAT_BLT_KEYSRC);
        }
        uint32_t lut[256];
        // The lookup table is rebuilt inside the loop, so its cost counts in every frame.
        common_palette_lut(frame_palette, PIXELS_ARGB, lut);
        // The destination pitch is SCREEN_W * 4 bytes, one 32-bit pixel per screen column.
        common_convert_picture(back->pixels, back->pitch, SCREEN_W, SCREEN_H, lut, rgb.data(),
                               SCREEN_W * 4);
        benchmark::DoNotOptimize(rgb.data());
        benchmark::ClobberMemory();
    }
    for (plat_surface* s : sprites) plat_surface_release(s);
    plat_surface_release(background);
    plat_surface_release(back);
    plat_clipper_release(clipper);
    plat_display_release(dd);
}

// --- SDL2 -------------------------------------------------------------------

void BM_frame_sdl2(benchmark::State& state) {
    make_palette();
    SDL_Palette* palette = SDL_AllocPalette(256);
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {frame_palette[i].red, frame_palette[i].green, frame_palette[i].blue, 255};
    SDL_SetPaletteColors(palette, colours, 0, 256);
    auto make = [&](int w, int h, auto shade) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
        SDL_SetSurfacePalette(s, palette);
        auto* px = static_cast<uint8_t*>(s->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[y * s->pitch + x] = shade(x, y);
        SDL_SetColorKey(s, SDL_TRUE, 0);
        return s;
    };
    SDL_Surface* back = make(SCREEN_W, SCREEN_H, [](int, int) { return uint8_t(0); });
    // The back buffer is the source of the final conversion blit. A key on index 0 there would
    // leave those pixels unwritten in the 32-bit picture.
    SDL_SetColorKey(back, SDL_FALSE, 0);
    SDL_Surface* background = make(318, 198, backdrop);
    std::vector<SDL_Surface*> sprites, stretched;
    for (const sprite_kind& k : KINDS) {
        sprites.push_back(make(k.w, k.h, [&](int x, int y) { return art(x, y, k.w, k.h); }));
        // One scratch surface per kind at its drawn size, reused by every placement of that kind.
        stretched.push_back(make(k.dw, k.dh, [](int, int) { return uint8_t(0); }));
    }
    // SDL_BlitScaled refuses 8-bit sources: stretch into scratch surfaces
    // with SDL_SoftStretch, then blit those colour-keyed.
    SDL_Surface* big = make(SCREEN_W, SCREEN_H, [](int, int) { return uint8_t(0); });
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, SCREEN_W, SCREEN_H, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    const auto placements = scene();

    for (auto _ : state) {
        SDL_FillRect(back, nullptr, 0);
        SDL_SoftStretch(background, nullptr, big, nullptr);
        // big took colour key 0 from make, so the stretched background is blitted keyed, as in
        // ours.
        SDL_BlitSurface(big, nullptr, back, nullptr);
        for (const placement& p : placements) {
            const sprite_kind& k = KINDS[p.kind];
            // SDL_BlitSurface writes the clipped rectangle back into its destination argument, so
            // the scene's rectangle is copied first.
            SDL_Rect to = p.to;
            if (k.dw != k.w || k.dh != k.h) {
                // The stretch is redone for every placement rather than once per kind, so its cost
                // matches a stretching blit per sprite.
                SDL_SoftStretch(sprites[p.kind], nullptr, stretched[p.kind], nullptr);
                SDL_BlitSurface(stretched[p.kind], nullptr, back, &to);
            } else {
                SDL_BlitSurface(sprites[p.kind], nullptr, back, &to);
            }
        }
        // Blitting the 8-bit picture into the ARGB surface makes SDL convert it through the
        // surface palette. This is the counterpart of the palette conversion in ours.
        SDL_BlitSurface(back, nullptr, rgb, nullptr);
        benchmark::DoNotOptimize(rgb->pixels);
        benchmark::ClobberMemory();
    }
    for (SDL_Surface* s : sprites) SDL_FreeSurface(s);
    for (SDL_Surface* s : stretched) SDL_FreeSurface(s);
    SDL_FreeSurface(big);
    SDL_FreeSurface(background);
    SDL_FreeSurface(back);
    SDL_FreeSurface(rgb);
    SDL_FreePalette(palette);
}

// --- floor ------------------------------------------------------------------

// The same destination bytes written by libc's memset and memcpy alone (the
// clear, every blit's visible rows), then the 32-bit picture converted
// through the palette as presenting does.
void BM_frame_floor(benchmark::State& state) {
    make_palette();
    // The source holds one constant non-zero index; only the bytes moved matter, not their values.
    std::vector<uint8_t> back(SCREEN_W * SCREEN_H), source(SCREEN_W * SCREEN_H, 7);
    std::vector<uint32_t> rgb(SCREEN_W * SCREEN_H);
    const auto placements = scene();
    std::vector<floor_rect> visible;
    visible.push_back({0, 0, SCREEN_W, SCREEN_H});  // the background
    for (const placement& p : placements) {
        // Each placement is cut to the screen and dropped when none of it is visible, so the floor
        // covers the same visible areas the real blits reach.
        int x0 = std::max(0, p.to.x), y0 = std::max(0, p.to.y);
        int x1 = std::min(SCREEN_W, p.to.x + p.to.w), y1 = std::min(SCREEN_H, p.to.y + p.to.h);
        if (x1 > x0 && y1 > y0) visible.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    for (auto _ : state) {
        frame_floor_copy(back.data(), source.data(), SCREEN_W, SCREEN_H, visible.data(),
                         static_cast<int>(visible.size()));
        uint32_t lut[256];
        common_palette_lut(frame_palette, PIXELS_ARGB, lut);
        // The back vector is tightly packed, so its pitch is the screen width in bytes.
        common_convert_picture(back.data(), SCREEN_W, SCREEN_W, SCREEN_H, lut, rgb.data(),
                               SCREEN_W * 4);
        benchmark::DoNotOptimize(back.data());
        benchmark::DoNotOptimize(rgb.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_frame_grumbo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_frame_sdl2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_frame_floor)->Unit(benchmark::kMicrosecond);
// GRUMBO_BLIT=portable: the portable path, as the game takes it.
int main(int argc, char** argv) {
    const char* blit = std::getenv("GRUMBO_BLIT");
    // This is set before any benchmark runs, so every run in the process takes the portable path.
    if (blit && std::strcmp(blit, "portable") == 0) common_blit_force_portable(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
