// One frame of the rules at their peak: wave_update with all 50 Grumbos and
// all 50 minis falling and all four missiles bursting (every target tested
// against every burst, 100 sprites drawn), with and without a hit; and
// missiles_update with four bursts. The frame budget is 25 ms.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/assets.h"
#include "game/player.h"
#include "game/waves.h"
#include "gfx/display.h"
#include "platform/headless/headless.h"
#include "platform/window.h"

namespace {

intptr_t quiet_window_proc(plat_window* window, uint32_t message, uintptr_t wparam,
                           intptr_t lparam) {
    return plat_default_window_proc(window, message, wparam, lparam);
}

// Opens the display and builds the pools without image files; the master's
// frames are then painted with a sprite-like pattern (one pixel in five
// transparent) so the draws cost what real ones do.
bool open_game() {
    headless_reset();
    plat_window_class window_class{};
    window_class.proc = quiet_window_proc;
    window_class.class_name = "RULESBENCH";
    if (plat_register_class(&window_class) != PLAT_OK) return false;
    main_window = plat_create_window(0, "RULESBENCH", "bench", PLAT_WS_POPUP, 0, 0, 640, 480,
                                     plat_get_instance());
    if (!main_window || !display_init(640, 480, 8)) return false;
    plat_rect screen = {0, 0, 640, 480};
    display_clipper = surface_attach_clipper(back_surface, 1, &screen);
    game_load_grumbo_master();
    game_create_grumbos();
    game_create_minis();
    game_load_missiles();
    for (bob* owner : {&grumbo_master, &missiles[0], &missiles[1], &missiles[2], &missiles[3]}) {
        for (int32_t k = 0; k < owner->frame_count; ++k) {
            int32_t pitch = 0;
            uint8_t* pixels = surface_lock(owner->frame_surfaces[k], &pitch);
            if (!pixels) return false;
            for (int32_t y = 0; y < owner->frame_height; ++y)
                for (int32_t x = 0; x < owner->frame_width; ++x)
                    pixels[y * pitch + x] = (x + y) % 5 ? static_cast<uint8_t>(k + 1) : 0;
            surface_unlock(owner->frame_surfaces[k], pixels);
        }
    }
    return true;
}

// Opened once for all the benchmarks of this program.
bool game_ready() {
    static const bool ready = open_game();
    return ready;
}

// Every slot falling somewhere on screen, the bursts in the bottom-right
// corner (away from every target unless `hit` puts the first Grumbo there).
void peak_field(bool hit) {
    level = 5;
    kills = 0;
    grumbos_past = 0;
    wave_size = 0;  // nothing to release
    for (int32_t i = 0; i < GRUMBO_SLOTS; ++i) {
        bob& g = grumbos[i];
        g.status = GRUMBO_FALLING;
        g.pos_x = (i * 97) % 420;
        g.pos_y = (i * 53) % 300;
        g.vel_x = i % 5 - 2;
        g.vel_y = 2;
        bob& m = minis[i];
        m.status = MINI_FALLING;
        m.pos_x = (i * 61) % 420;
        m.pos_y = (i * 29) % 300;
        m.vel_x = 0;
        m.vel_y = 1;
    }
    for (int32_t j = 0; j < MISSILE_COUNT; ++j) {
        missiles[j].status = MISSILE_STATE_BURSTING;
        missiles[j].pos_x = 560 - 10 * j;
        missiles[j].pos_y = 400;
        burst_timer[j] = BURST_FRAMES;
    }
    if (hit) {
        grumbos[0].pos_x = 560;
        grumbos[0].pos_y = 400;
    }
}

void BM_WaveUpdatePeakNoHit(benchmark::State& state) {
    if (!game_ready()) {
        state.SkipWithError("display");
        return;
    }
    for (auto _ : state) {
        // Resetting the field (100 slots of plain stores) keeps every
        // iteration at the peak; it is a small part of the time.
        peak_field(false);
        wave_update();
        benchmark::DoNotOptimize(kills);
    }
    state.counters["targets"] = 2 * GRUMBO_SLOTS;
}
BENCHMARK(BM_WaveUpdatePeakNoHit)->Unit(benchmark::kMicrosecond);

void BM_WaveUpdatePeakOneGrumboHitByFourBursts(benchmark::State& state) {
    if (!game_ready()) {
        state.SkipWithError("display");
        return;
    }
    for (auto _ : state) {
        peak_field(true);
        wave_update();
        benchmark::DoNotOptimize(kills);
    }
}
BENCHMARK(BM_WaveUpdatePeakOneGrumboHitByFourBursts)->Unit(benchmark::kMicrosecond);

void BM_MissilesUpdateFourBursts(benchmark::State& state) {
    if (!game_ready()) {
        state.SkipWithError("display");
        return;
    }
    for (auto _ : state) {
        for (int32_t j = 0; j < MISSILE_COUNT; ++j) {
            missiles[j].status = MISSILE_STATE_BURSTING;
            missiles[j].pos_x = 100 + 120 * j;
            missiles[j].pos_y = 200;
            burst_timer[j] = BURST_FRAMES;
        }
        missiles_update();
    }
}
BENCHMARK(BM_MissilesUpdateFourBursts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
