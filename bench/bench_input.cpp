// Cost of one frame's input reads through the layer and the shared device
// code (headless back end), with a burst of motion events between frames.
#include <benchmark/benchmark.h>

#include "input/input.h"
#include "platform/headless/headless_input.h"

namespace {

// Opens the headless back end with one joystick named "Bench Stick" and all three devices (axes
// ranged -100 to 100), and releases them in reverse order when it goes out of scope, so each
// benchmark starts from a fresh reset.
struct open_devices {
    open_devices() {
        headless_input_reset();
        headless_input_add_joystick("Bench Stick");
        input_init();
        keyboard_init();
        mouse_init();
        joystick_init(-100, 100, -100, 100);
    }
    ~open_devices() {
        joystick_release();
        mouse_release();
        keyboard_release();
        input_shutdown();
        headless_input_reset();
    }
};

void BM_MouseReadAfterMotionEvents(benchmark::State& state) {
    open_devices devices;
    const int events = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Each iteration queues `events` motion events of (1, -1) before a single read; with
        // Arg(16), 16 moves precede each mouse_read.
        for (int i = 0; i < events; ++i) headless_input_move_mouse(1, -1);
        mouse_read();
        benchmark::DoNotOptimize(mouse_state.lX);
    }
    // Items count motion events, not reads.
    state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_MouseReadAfterMotionEvents)->Arg(1)->Arg(16)->Arg(128);

// One frame's reads with no events queued between them.
void BM_AllThreeDevicesPerFrame(benchmark::State& state) {
    open_devices devices;
    for (auto _ : state) {
        keyboard_read();
        mouse_read();
        joystick_read();
        benchmark::DoNotOptimize(keyboard_state[PLAT_KEY_SPACE]);
        benchmark::DoNotOptimize(joystick_state.lX);
    }
}
BENCHMARK(BM_AllThreeDevicesPerFrame);

}  // namespace

BENCHMARK_MAIN();
