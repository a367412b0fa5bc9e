// Cost of drawing BOBs on the headless display: a Grumbo-sized 42 × 28 frame
// drawn plainly, stretched to its knocked-out size 66 × 54, and the same
// colour-keyed blit made straight through the platform for comparison; the
// full-screen background stretch; and one frame's animate and move work for
// the game's 100 pooled sprites.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "gfx/display.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "sprite/bmp_file.h"
#include "sprite/bob.h"

namespace {

// The game's memory class for every BOB.
constexpr int32_t SYSTEM_MEMORY = static_cast<int32_t>(PLAT_CAPS_SYSTEMMEMORY);

intptr_t quiet_window_proc(plat_window* window, uint32_t message, uintptr_t wparam,
                           intptr_t lparam) {
    return plat_default_window_proc(window, message, wparam, lparam);
}

bool open_display() {
    headless_reset();
    plat_window_class window_class{};
    window_class.proc = quiet_window_proc;
    window_class.class_name = "BOBBENCH";
    if (plat_register_class(&window_class) != PLAT_OK) return false;
    main_window = plat_create_window(0, "BOBBENCH", "bench", PLAT_WS_POPUP, 0, 0, 640, 480,
                                     plat_get_instance());
    if (!main_window || !display_init(640, 480, 8)) return false;
    plat_rect screen = {0, 0, 640, 480};
    display_clipper = surface_attach_clipper(back_surface, 1, &screen);
    return display_clipper != nullptr;
}

// A one-frame BOB loaded from a sheet whose pixels are about one in five
// transparent, like a sprite's outline.
struct loaded_bob {
    bob sprite{};
    explicit loaded_bob(int32_t width, int32_t height) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = i % 5 ? static_cast<uint8_t>(i % 251 + 1) : 0;
        bmp_file sheet{};
        sheet.info_header.biWidth = width;
        sheet.info_header.biHeight = height;
        sheet.info_header.biBitCount = 8;
        sheet.info_header.biSizeImage = static_cast<uint32_t>(pixels.size());
        sheet.pixels = pixels.data();
        bob_create(&sprite, 300, 200, width, height, 1, BOB_SHOWN | BOB_STILL, SYSTEM_MEMORY);
        bob_load_frame(&sprite, &sheet, 0, 0, 0, LOAD_BY_PIXEL);
    }
    ~loaded_bob() { bob_destroy(&sprite); }
};

void BM_bob_draw(benchmark::State& state) {
    loaded_bob grumbo(42, 28);
    for (auto _ : state) benchmark::DoNotOptimize(bob_draw(&grumbo.sprite, back_surface));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_bob_draw);

void BM_bob_draw_scaled_66x54(benchmark::State& state) {
    loaded_bob grumbo(42, 28);
    for (auto _ : state)
        benchmark::DoNotOptimize(bob_draw_scaled(&grumbo.sprite, 66, 54, back_surface));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_bob_draw_scaled_66x54);

// The blit bob_draw makes, without the BOB: what the sprite layer adds on top.
void BM_raw_keyed_blit_42x28(benchmark::State& state) {
    loaded_bob grumbo(42, 28);
    plat_rect src = {0, 0, 42, 28};
    plat_rect dst = {300, 200, 342, 228};
    for (auto _ : state)
        benchmark::DoNotOptimize(plat_surface_blit(back_surface, &dst,
                                                   grumbo.sprite.frame_surfaces[0], &src,
                                                   PLAT_BLT_WAIT | PLAT_BLT_KEYSRC));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_raw_keyed_blit_42x28);

// The play field's background, drawn once per frame over the whole screen.
void BM_bob_draw_scaled_background(benchmark::State& state) {
    loaded_bob background(318, 198);
    bob_set_position(&background.sprite, 0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(bob_draw_scaled(&background.sprite, 640, 480, back_surface));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_bob_draw_scaled_background);

// One frame of animate and move for 100 wrapping sprites with sequences.
void BM_animate_and_move_100(benchmark::State& state) {
    static bob pool[100];
    const int32_t walk[] = {0, 1, 2, 3, 2, 1};
    for (int32_t i = 0; i < 100; ++i) {
        bob_create(&pool[i], i * 6, -50, 42, 28, 0, 0x54, SYSTEM_MEMORY);
        bob_define_anim(&pool[i], 0, 6, walk);
        bob_set_anim_period(&pool[i], 3);
        bob_set_velocity(&pool[i], i % 5 - 2, 1 + i % 3);
    }
    for (auto _ : state) {
        for (bob& sprite : pool) {
            bob_animate(&sprite);
            bob_move(&sprite);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 100);
    for (bob& sprite : pool) bob_destroy(&sprite);
}
BENCHMARK(BM_animate_and_move_100);

}  // namespace

int main(int argc, char** argv) {
    if (!open_display()) {
        std::fprintf(stderr, "bench_bob: the headless display did not open\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    display_shutdown();
    plat_quit();
    return 0;
}
