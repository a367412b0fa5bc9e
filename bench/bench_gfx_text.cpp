// Costs of text and screen effects on the headless display: a story line
// (the title screen draws ten every 35 ms frame), the full-screen random
// dissolve (1,228,801 plots, no waiting), and reinstalling the palette (each
// fade step does it).
#include <benchmark/benchmark.h>

#include "gfx/display.h"
#include "gfx/palette.h"
#include "gfx/random.h"
#include "gfx/text.h"
#include "platform/headless/headless.h"
#include "platform/window.h"

namespace {

intptr_t quiet_proc(plat_window* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return plat_default_window_proc(window, message, wparam, lparam);
}

// Opens the headless display once for all benchmarks.
bool open_display() {
    static bool open = [] {
        headless_reset();
        plat_window_class window_class{};
        window_class.proc = quiet_proc;
        window_class.class_name = "BENCHTEXT";
        plat_register_class(&window_class);
        main_window = plat_create_window(0, "BENCHTEXT", "bench", PLAT_WS_POPUP, 0, 0, 640, 480,
                                         plat_get_instance());
        return main_window && display_init(640, 480, 8) == 1;
    }();
    return open;
}

void BM_text_story_line(benchmark::State& state) {
    if (!open_display()) return state.SkipWithError("no display");
    const char* line =
        "The Grumbo High Council voted at once: every last Grumbo would drop onto Earth and take it.";
    for (auto _ : state) benchmark::DoNotOptimize(text_draw_rgb(line, 35, 200, 0xC8C800, back_surface));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_text_story_line);

void BM_transition_dissolve(benchmark::State& state) {
    if (!open_display()) return state.SkipWithError("no display");
    random_seed(1);
    uint8_t* memory = back_lock();
    if (!memory) return state.SkipWithError("no lock");
    for (auto _ : state) transition_run(TRANSITION_DISSOLVE, memory, back_pitch);
    back_unlock();
    state.SetItemsProcessed(state.iterations() * (640 * 480 * 4 + 1));
}
BENCHMARK(BM_transition_dissolve)->Unit(benchmark::kMillisecond);

void BM_palette_set_all(benchmark::State& state) {
    if (!open_display()) return state.SkipWithError("no display");
    plat_palette_entry palette[256];
    palette_get_all(palette);
    for (auto _ : state) benchmark::DoNotOptimize(palette_set_all(palette));
}
BENCHMARK(BM_palette_set_all);

}  // namespace

BENCHMARK_MAIN();
