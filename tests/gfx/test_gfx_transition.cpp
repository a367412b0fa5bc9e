// The screen transitions: end palettes of the fades, blackened memory of the
// wipes, the dissolve's pixels, and the 12 ms steps each one takes on the
// frame clock, read off the headless virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/clock.h"
#include "gfx/palette.h"
#include "gfx/random.h"
#include "gfx_screen_fixture.h"

namespace {

using gfx_screen::device_palette;
using gfx_screen::same_entry;

constexpr int32_t W = 640;
constexpr int32_t H = 480;

// Counts frame clock restarts (one per timed step) and can copy the screen
// memory when a given step begins.
struct step_watch {
    uint32_t last_start = 0;
    int32_t steps = 0;
    int32_t snapshot_at = -1;       // copy the memory when this step begins
    const uint8_t* memory = nullptr;
    int32_t pitch = 0;
    std::vector<uint8_t> snapshot;  // W × H, rows packed

    static void on_tick(uint32_t, void* user) {
        auto* watch = static_cast<step_watch*>(user);
        if (clock_start_tick == watch->last_start) return;
        watch->last_start = clock_start_tick;
        ++watch->steps;
        if (watch->steps == watch->snapshot_at && watch->memory) {
            watch->snapshot.clear();
            for (int32_t y = 0; y < H; ++y)
                watch->snapshot.insert(watch->snapshot.end(), watch->memory + y * watch->pitch,
                                       watch->memory + y * watch->pitch + W);
        }
    }
};

// Runs an effect on the locked primary, filled first with a pattern without
// index 0; returns the steps and milliseconds it took.
struct run_result {
    int32_t steps;
    uint32_t elapsed;
    std::vector<uint8_t> pixels;    // the primary afterwards, rows packed
    std::vector<uint8_t> snapshot;  // at the start of step snapshot_at
};

uint8_t pattern(int32_t x, int32_t y) { return static_cast<uint8_t>((x * 3 + y * 5) % 255 + 1); }

run_result run_on_primary(int32_t effect, int32_t snapshot_at = -1) {
    run_result result{};
    uint8_t* memory = primary_lock();
    EXPECT_NE(memory, nullptr);
    if (!memory) return result;
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) memory[y * primary_pitch + x] = pattern(x, y);

    step_watch watch;
    watch.last_start = clock_start_tick;
    watch.snapshot_at = snapshot_at;
    watch.memory = memory;
    watch.pitch = primary_pitch;
    headless_set_tick_hook(step_watch::on_tick, &watch);
    uint32_t before = headless_now();
    transition_run(effect, primary_pixels, primary_pitch);
    result.elapsed = headless_now() - before;
    headless_set_tick_hook(nullptr, nullptr);
    if (clock_start_tick != watch.last_start) ++watch.steps;  // a last restart not yet seen

    result.steps = watch.steps;
    result.snapshot = watch.snapshot;
    for (int32_t y = 0; y < H; ++y)
        result.pixels.insert(result.pixels.end(), memory + y * primary_pitch,
                             memory + y * primary_pitch + W);
    primary_unlock();
    return result;
}

// Entry i starts as (i, 255 − i, i × 37, i): every component 0–255 shows up.
void make_start_palette(plat_palette_entry* palette) {
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                      static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i)};
}

class Transition : public ::testing::Test {
protected:
    void SetUp() override {
        make_start_palette(start);
        palette_set_all(start);
        random_seed(1);
    }
    plat_palette_entry start[256];
};

TEST(Random, IsTheSharedUnseededSequence) {
    random_seed(1);
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int32_t value : expected) EXPECT_EQ(random_next(), value);
    for (int i = 0; i < 100000; ++i) {
        int32_t value = random_next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, RANDOM_MAX);
    }
}

TEST_F(Transition, StepsOfTwelveMillisecondsPerEffect) {
    // W / 2 / 2 column pairs for the wipes, H / 2 / 2 row pairs for effect 3.
    const int32_t expected_steps[9] = {80, 64, 160, 120, 0, 160, 64, 64, 64};
    for (int32_t effect = 0; effect <= 8; ++effect) {
        palette_set_all(start);
        run_result run = run_on_primary(effect);
        EXPECT_EQ(run.steps, expected_steps[effect]) << "effect " << effect;
        EXPECT_GE(run.elapsed, 12u * expected_steps[effect]) << "effect " << effect;
        // No step runs long: the waits end as soon as their 12 ms are up.
        EXPECT_LE(run.elapsed, 14u * expected_steps[effect] + 1) << "effect " << effect;
    }
}

TEST_F(Transition, UnknownEffectsDoNothing) {
    for (int32_t effect : {9, -1, 100, INT32_MIN, INT32_MAX}) {
        run_result run = run_on_primary(effect);
        EXPECT_EQ(run.steps, 0) << effect;
        EXPECT_LE(run.elapsed, 2u) << effect;  // the test's own clock reads
        for (int32_t y = 0; y < H; y += 7)
            for (int32_t x = 0; x < W; x += 5)
                ASSERT_EQ(run.pixels[y * W + x], pattern(x, y)) << effect;
        for (int i = 0; i < 256; ++i) ASSERT_TRUE(same_entry(palette_shadow[i], start[i]));
    }
    EXPECT_EQ(random_next(), 41);
}

TEST_F(Transition, FadesEndAtTheirColourWithFlagsKept) {
    struct fade_case {
        int32_t effect;
        int red, green, blue;
    };
    for (fade_case c : {fade_case{1, 255, 255, 255}, fade_case{6, 0, 0, 255},
                        fade_case{7, 255, 0, 0}, fade_case{8, 0, 255, 0}}) {
        palette_set_all(start);
        transition_run(c.effect, nullptr, 0);
        auto device = device_palette();
        for (int i = 0; i < 256; ++i) {
            plat_palette_entry want = {static_cast<uint8_t>(c.red), static_cast<uint8_t>(c.green),
                                       static_cast<uint8_t>(c.blue), start[i].flags};
            ASSERT_TRUE(same_entry(palette_shadow[i], want)) << "effect " << c.effect << " @" << i;
            ASSERT_TRUE(same_entry(device[i], want)) << "effect " << c.effect << " @" << i;
        }
    }
}

TEST_F(Transition, FadeToBlackLeavesEntryZeroAndTheBrightestTraces) {
    start[0] = {200, 100, 50, 7};
    start[1] = {241, 252, 255, 9};
    start[2] = {5, 4, 0, 0};
    palette_set_all(start);
    transition_run(TRANSITION_FADE_BLACK, nullptr, 0);
    auto device = device_palette();
    EXPECT_TRUE(same_entry(device[0], start[0]));
    EXPECT_TRUE(same_entry(device[1], {0, 12, 15, 9}));
    auto faded = [](uint8_t v) -> uint8_t { return v <= 241 ? 0 : v - 240; };
    for (int i = 1; i < 256; ++i) {
        plat_palette_entry want = {faded(start[i].red), faded(start[i].green), faded(start[i].blue),
                                   start[i].flags};
        ASSERT_TRUE(same_entry(palette_shadow[i], want)) << i;
        ASSERT_TRUE(same_entry(device[i], want)) << i;
    }
}

TEST_F(Transition, WipesBlackenEveryPixelFromTheEdgesIn) {
    struct wipe_case {
        int32_t effect;
        int32_t half_step;
        // Black after half_step steps, for pixel (x, y).
        bool (*black)(int32_t x, int32_t y);
    };
    const wipe_case cases[] = {
        {2, 80, [](int32_t x, int32_t) { return x < 160 || x >= 480; }},
        {3, 60, [](int32_t, int32_t y) { return y < 120 || y >= 360; }},
        {5, 80, [](int32_t x, int32_t y) { return x < 160 || x >= 480 || y < 160 || y >= 320; }},
    };
    for (const wipe_case& c : cases) {
        // The snapshot is taken as step half_step + 1 begins, before its fills.
        run_result run = run_on_primary(c.effect, c.half_step + 1);
        ASSERT_EQ(run.snapshot.size(), size_t{W} * H) << "effect " << c.effect;
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                uint8_t want = c.black(x, y) ? 0 : pattern(x, y);
                ASSERT_EQ(run.snapshot[y * W + x], want) << "effect " << c.effect << " at " << x << "," << y;
                ASSERT_EQ(run.pixels[y * W + x], 0) << "effect " << c.effect << " at " << x << "," << y;
            }
    }
}

TEST_F(Transition, DissolvePlotsTheRandomPixelsRowFirstWithoutWaiting) {
    // Replay the draws: row from the first number, column from the second.
    const int64_t plots = int64_t{W} * H * 4 + 1;
    std::vector<bool> hit(size_t{W} * H);
    random_seed(1);
    for (int64_t i = 0; i < plots; ++i) {
        int32_t y = random_next() % H;
        int32_t x = random_next() % W;
        hit[y * W + x] = true;
    }
    int32_t next_after = random_next();
    int64_t hits = std::count(hit.begin(), hit.end(), true);

    random_seed(1);
    run_result run = run_on_primary(TRANSITION_DISSOLVE);
    EXPECT_EQ(run.steps, 0);
    int64_t black = 0;
    for (int32_t i = 0; i < W * H; ++i) {
        ASSERT_EQ(run.pixels[i], hit[i] ? 0 : pattern(i % W, i / W)) << i;
        black += run.pixels[i] == 0;
    }
    EXPECT_EQ(black, hits);
    EXPECT_LT(black, int64_t{W} * H);  // some pixels keep their colour
    // The game's next draw continues the same sequence.
    EXPECT_EQ(random_next(), next_after);
}

// The game may run a wipe while the primary could not be locked: with no
// memory (or memory too narrow for a row) the memory effects do nothing
// rather than write where no screen is.
TEST_F(Transition, MemoryEffectsWithoutUsableMemoryDoNothing) {
    std::vector<uint8_t> narrow(100 * H, 9);
    struct memory_case {
        uint8_t* memory;
        int32_t pitch;
    };
    for (int32_t effect = 2; effect <= 5; ++effect) {
        for (memory_case c : {memory_case{nullptr, W}, memory_case{nullptr, 0},
                              memory_case{narrow.data(), 100}, memory_case{narrow.data(), -W}}) {
            uint32_t before = headless_now();
            transition_run(effect, c.memory, c.pitch);
            EXPECT_LE(headless_now() - before, 1u) << "effect " << effect;
        }
    }
    EXPECT_EQ(std::count(narrow.begin(), narrow.end(), 9), 100 * H);
    EXPECT_EQ(random_next(), 41);
}

}  // namespace
