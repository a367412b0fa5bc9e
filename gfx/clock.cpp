#include "gfx/clock.h"

#include "gfx/frame_stats.h"

#include "platform/window.h"

uint32_t clock_start_tick = 0;

namespace {
// While more than this many milliseconds remain, the wait sleeps; the last
// stretch watches the clock between yields of a fraction of a millisecond,
// so the wait neither overshoots by a whole sleep nor spins.
constexpr uint32_t SPIN_MARGIN_MS = 1;
}  // namespace

uint32_t clock_ticks() { return plat_ticks(); }

uint32_t clock_start() {
    clock_start_tick = plat_ticks();
    return clock_start_tick;
}

uint32_t clock_wait(uint32_t count) {
    frame_stats_note_budget(count);
    for (;;) {
        uint32_t elapsed = plat_ticks() - clock_start_tick;
        if (elapsed >= count) break;
        uint32_t left = count - elapsed;
        if (left > SPIN_MARGIN_MS)
            plat_sleep(left - SPIN_MARGIN_MS);
        else
            plat_yield();
    }
    return plat_ticks();
}
