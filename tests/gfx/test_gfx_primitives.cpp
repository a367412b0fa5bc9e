// Clipped runs, lines and their two thresholds, line clipping with its two
// intersection forms, the region colour test and the rectangle fill.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "gfx/display.h"
#include "gfx/primitives.h"
#include "platform/common/surface_internal.h"

namespace {

// A 640 × 480 memory picture with a pitch wider than its rows, plus a
// guard row above and below, so stray writes show.
struct canvas {
    static constexpr int32_t pitch = 656;
    std::vector<uint8_t> bytes = std::vector<uint8_t>(pitch * 482, 0);
    uint8_t* memory() { return bytes.data() + pitch; }
    uint8_t at(int32_t x, int32_t y) { return memory()[y * pitch + x]; }
    std::set<std::pair<int, int>> set_pixels() {
        std::set<std::pair<int, int>> out;
        for (int32_t i = 0; i < int32_t(bytes.size()); ++i)
            if (bytes[i]) out.insert({i % pitch, i / pitch - 1});
        return out;
    }
};

TEST(gfx_primitives, line_clip_table) {
    struct row {
        int32_t in[4];
        int32_t result;
        int32_t out[4];
    } table[] = {
        {{100, 100, 200, 200}, 1, {100, 100, 200, 200}},
        {{-1, -1, -5, -5}, 0, {-1, -1, -5, -5}},
        {{-10, 240, 700, 240}, 1, {0, 240, 639, 240}},
        {{320, -50, 320, 600}, 1, {320, 0, 320, 479}},
        {{-100, -100, 700, 580}, 1, {17, 0, 582, 479}},
        {{-50, 100, 100, -50}, 1, {0, 50, 50, 0}},
        {{700, -10, 600, 50}, 1, {639, 26, 600, 50}},
        {{5, -10, -20, 20}, 0, {5, -10, -20, 20}},
        // The end points' order matters at the edges (biased form for the
        // first point, plain form for the second).
        {{0, -1, -8, 8}, 0, {0, -1, -8, 8}},
        {{-8, 8, 0, -1}, 1, {0, 0, 0, 0}},
        // Extreme coordinates clip without overflow.
        {{INT32_MIN, 240, INT32_MAX, 240}, 1, {0, 240, 639, 240}},
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 1, {0, 0, 479, 479}},
    };
    for (const row& r : table) {
        int32_t v[4] = {r.in[0], r.in[1], r.in[2], r.in[3]};
        SCOPED_TRACE(::testing::Message() << r.in[0] << "," << r.in[1] << " - " << r.in[2] << ","
                                          << r.in[3]);
        EXPECT_EQ(line_clip(&v[0], &v[1], &v[2], &v[3]), r.result);
        EXPECT_EQ(std::vector<int32_t>(v, v + 4), std::vector<int32_t>(r.out, r.out + 4));
    }
}

TEST(gfx_primitives, line_draw_pixel_lists) {
    using pixels = std::set<std::pair<int, int>>;
    struct row {
        int32_t x1, y1, x2, y2;
        pixels expected;
    } table[] = {
        // x-major ends one row short; y-major steps x right after its first pixel.
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {4, 2, 0, 0, {{4, 2}, {3, 2}, {2, 2}, {1, 1}, {0, 1}}},
        {0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {7, 7, 7, 7, {{7, 7}}},
        {10, 5, 10, 1, {{10, 5}, {10, 4}, {10, 3}, {10, 2}, {10, 1}}},
    };
    for (const row& r : table) {
        canvas c;
        EXPECT_EQ(line_draw(r.x1, r.y1, r.x2, r.y2, 3, c.memory(), canvas::pitch), 1);
        EXPECT_EQ(c.set_pixels(), r.expected) << r.x1 << "," << r.y1 << " - " << r.x2 << "," << r.y2;
    }
}

TEST(gfx_primitives, clipped_lines_stay_on_the_picture) {
    canvas c;
    EXPECT_EQ(line_draw_clipped(-100, -100, 700, 580, 9, c.memory(), canvas::pitch), 1);
    EXPECT_EQ(line_draw_clipped(5, -10, -20, 20, 9, c.memory(), canvas::pitch), 1);
    auto set = c.set_pixels();
    ASSERT_FALSE(set.empty());
    for (auto [x, y] : set) {
        ASSERT_GE(x, 0);
        ASSERT_LE(x, 639);
        ASSERT_GE(y, 0);
        ASSERT_LE(y, 479);
    }
    EXPECT_TRUE(set.count({17, 0}));
}

TEST(gfx_primitives, runs_are_clipped) {
    canvas c;
    row_fill(700, -5, 10, 0x104, c.memory(), canvas::pitch);
    row_fill(0, 639, 480, 4, c.memory(), canvas::pitch);
    row_fill(0, 639, -1, 4, c.memory(), canvas::pitch);
    row_fill(640, 700, 20, 4, c.memory(), canvas::pitch);
    auto set = c.set_pixels();
    EXPECT_EQ(set.size(), 640u);
    for (int x = 0; x < 640; ++x) ASSERT_EQ(c.at(x, 10), 4);

    canvas d;
    column_fill(500, 470, 639, 6, d.memory(), canvas::pitch);
    column_fill(0, 479, 640, 6, d.memory(), canvas::pitch);
    column_fill(-30, -1, 5, 6, d.memory(), canvas::pitch);
    std::set<std::pair<int, int>> rows;
    for (int y = 470; y < 480; ++y) rows.insert({639, y});
    EXPECT_EQ(d.set_pixels(), rows);
}

TEST(gfx_primitives, region_has_colour_limits) {
    canvas c;
    EXPECT_EQ(region_has_colour(-20, -20, 10000, 10000, 1, 255, c.memory(), canvas::pitch), 0);
    c.memory()[479 * canvas::pitch + 639] = 50;
    EXPECT_EQ(region_has_colour(-20, -20, 10000, 10000, 50, 50, c.memory(), canvas::pitch), 1);
    EXPECT_EQ(region_has_colour(-20, -20, 10000, 10000, 51, 60, c.memory(), canvas::pitch), 0);
    EXPECT_EQ(region_has_colour(-20, -20, 10000, 10000, 40, 49, c.memory(), canvas::pitch), 0);
    EXPECT_EQ(region_has_colour(-20, -20, 10000, 10000, 60, 40, c.memory(), canvas::pitch), 0);
    // Only the low bytes of the range count.
    EXPECT_EQ(region_has_colour(600, 400, 700, 500, 0x132, 0x232, c.memory(), canvas::pitch), 1);
    // Ends in the wrong order hold no pixel: no memory is read at all.
    EXPECT_EQ(region_has_colour(10, 5, 5, 10, 0, 255, nullptr, canvas::pitch), 0);
    // The pitch counts, not the width: a pixel past column 639 is never seen.
    c.memory()[3 * canvas::pitch + 645] = 7;
    EXPECT_EQ(region_has_colour(0, 0, 10000, 5, 7, 7, c.memory(), canvas::pitch), 0);
}

TEST(gfx_primitives, pixel_plot_writes_low_byte) {
    canvas c;
    EXPECT_EQ(pixel_plot(639, 479, 0x1AB, c.memory(), canvas::pitch), 1);
    EXPECT_EQ(c.at(639, 479), 0xAB);
    EXPECT_EQ(c.set_pixels().size(), 1u);
}

TEST(gfx_primitives, rect_fill_uses_the_surface_clipper_not_the_clip_rectangle) {
    plat_display* dd = nullptr;
    ASSERT_EQ(plat_display_create(&dd), PLAT_OK);
    plat_surface* s = nullptr;
    ASSERT_EQ(plat_display_create_surface(dd, 700, 20, 0, &s), PLAT_OK);
    // Beyond clip_right but on the surface: drawn.
    EXPECT_EQ(rect_fill(650, 0, 700, 2, 8, s), 1);
    EXPECT_EQ(s->pixels[699], 8);
    // Off the surface without a clipper: refused, nothing drawn.
    EXPECT_EQ(rect_fill(690, 5, 710, 6, 9, s), 1);
    EXPECT_EQ(s->pixels[5 * s->pitch + 695], 0);
    plat_surface_release(s);
    plat_display_release(dd);
}

}  // namespace
