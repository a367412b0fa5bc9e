// The frame clock on the headless back end, whose virtual clock advances by
// 1 ms at every read and by n ms at every sleep of n.
#include <gtest/gtest.h>

#include "gfx/clock.h"
#include "platform/headless/headless.h"

namespace {

TEST(FrameClock, ZeroBudgetReturnsAfterTwoReads) {
    headless_reset(1000);
    uint32_t start = clock_start();
    EXPECT_EQ(start, 1001u);
    EXPECT_EQ(clock_wait(0), start + 2);
    EXPECT_EQ(headless_slept_ms(), 0u);
}

TEST(FrameClock, NeverEndsBeforeItsBudget) {
    for (uint32_t budget : {1u, 2u, 3u, 12u, 25u, 35u, 100u}) {
        headless_reset(5000);
        uint32_t start = clock_start();
        uint32_t end = clock_wait(budget);
        EXPECT_GE(end - start, budget) << budget;
        // The final reading comes right after the one that ended the wait.
        EXPECT_LE(end - start, budget + 2) << budget;
        EXPECT_EQ(clock_start_tick, start) << "the wait must not move the start";
    }
}

TEST(FrameClock, SleepsAndNeverSpins) {
    headless_reset();
    clock_start();
    clock_wait(25);
    // Most of the 25 ms went to sleeping.
    EXPECT_GE(headless_slept_ms(), 20u);
    // In the last millisecond every look at the clock that finds time left
    // gives the processor away: the wait yields instead of spinning.
    const uint64_t slept = headless_slept_ms();
    headless_set_ticks(clock_start_tick + 23);  // the next read finds 1 ms left
    clock_wait(25);
    EXPECT_EQ(headless_slept_ms(), slept);
    EXPECT_EQ(headless_yields(), 1u);
}

TEST(FrameClock, MeasuresAcrossTheWrapOfTheTickCounter) {
    headless_reset(0xFFFFFFF0u);
    uint32_t start = clock_start();
    uint32_t end = clock_wait(25);
    EXPECT_LT(end, 100u) << "the counter wrapped";
    EXPECT_GE(end - start, 25u);
    EXPECT_LE(end - start, 27u);
}

TEST(FrameClock, AnOverlongPassIsNotMadeUpFor) {
    headless_reset(100);
    uint32_t start = clock_start();
    headless_set_ticks(start + 40);  // the work took 40 ms
    uint32_t end = clock_wait(25);
    EXPECT_EQ(end, start + 42);      // two reads, no waiting
    EXPECT_EQ(headless_slept_ms(), 0u);
    clock_start();
    EXPECT_GE(clock_wait(25) - clock_start_tick, 25u) << "the next pass gets its full budget";
}

TEST(FrameClock, BeforeAnyStartTheStartTickIsZero) {
    headless_reset(10);
    clock_start_tick = 0;
    // Up for only ~10 ms: a wait of 30 waits until tick 30.
    EXPECT_GE(clock_wait(30), 30u);
    headless_set_ticks(5000);
    uint64_t slept = headless_slept_ms();
    clock_wait(30);
    EXPECT_EQ(headless_slept_ms(), slept) << "long up: returns at once";
}

}  // namespace
