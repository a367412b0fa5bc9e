// Placing and scaling the picture in a window on the CPU: where it lands,
// what each window pixel shows, and that redrawing only the changed areas
// gives the same window as redrawing everything.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/common/present_scale.h"

namespace {

constexpr int W = 640, H = 480;
constexpr uint32_t BAR = 0xDEADBEEF;  // what the window holds outside the picture

struct layout_case {
    int window_w, window_h, mode;
    int x, y, width, height, prescale;
};

TEST(present_layout, picture_placed_with_bars) {
    const layout_case cases[] = {
        {1280, 1024, PLAT_SCALE_FIT, 0, 32, 1280, 960, 2},
        {1280, 1024, PLAT_SCALE_INTEGER, 0, 32, 1280, 960, 2},
        {1920, 1080, PLAT_SCALE_FIT, 240, 0, 1440, 1080, 3},
        {1920, 1080, PLAT_SCALE_INTEGER, 320, 60, 1280, 960, 2},
        {640, 480, PLAT_SCALE_FIT, 0, 0, 640, 480, 1},
        // Too small for a whole factor: integer fits instead.
        {500, 400, PLAT_SCALE_INTEGER, 0, 12, 500, 375, 1},
        {1000, 2000, PLAT_SCALE_FIT, 0, 625, 1000, 750, 2},
        {0, -5, PLAT_SCALE_FIT, 0, 0, 1, 1, 1},
    };
    for (const layout_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window_w << "x" << c.window_h << " mode " << c.mode);
        present_layout l;
        present_layout_make(W, H, c.window_w, c.window_h, c.mode, &l);
        EXPECT_EQ(l.x, c.x);
        EXPECT_EQ(l.y, c.y);
        EXPECT_EQ(l.width, c.width);
        EXPECT_EQ(l.height, c.height);
        EXPECT_EQ(l.prescale, c.prescale);
        ASSERT_EQ(l.columns.first.size(), size_t(l.width));
        for (int i = 0; i < l.width; ++i) {
            ASSERT_LT(l.columns.first[i], W);
            ASSERT_LT(l.columns.second[i], W);
            ASSERT_LE(l.columns.second[i] - l.columns.first[i], 1);
        }
    }
}

struct picture {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(W * H);
    uint32_t lut[256];
    picture() {
        for (int i = 0; i < 256; ++i) lut[i] = 0xFF000000u | uint32_t(i * 0x010305u & 0xFFFFFFu);
    }
};

std::vector<uint32_t> render(const present_layout& l, const picture& p, int ww, int wh,
                             plat_rect area, std::vector<uint32_t> window = {}) {
    if (window.empty()) window.assign(size_t(ww) * wh, BAR);
    present_scratch scratch;
    present_scale_area(l, p.pixels.data(), W, p.lut, area, window.data(), ww * 4, &scratch);
    return window;
}

TEST(present_scale, whole_factor_repeats_each_pixel_and_leaves_the_bars) {
    picture p;
    std::mt19937 random(7);
    for (uint8_t& v : p.pixels) v = uint8_t(random());
    present_layout l;
    present_layout_make(W, H, 1920, 1080, PLAT_SCALE_INTEGER, &l);
    auto window = render(l, p, 1920, 1080, {0, 0, 1920, 1080});
    for (int y = 0; y < 1080; ++y) {
        for (int x = 0; x < 1920; ++x) {
            bool inside = x >= l.x && x < l.x + l.width && y >= l.y && y < l.y + l.height;
            uint32_t want = inside ? p.lut[p.pixels[(y - l.y) / 2 * W + (x - l.x) / 2]] : BAR;
            ASSERT_EQ(window[y * 1920 + x], want) << x << "," << y;
        }
    }
}

// On a screen 2.25 times the picture, one-pixel strokes of colour 255 on 0:
// each source column reaches the screen with the same weight (2.25 pixels
// worth, within a quarter), never smeared beyond its neighbours.
TEST(present_scale, fit_keeps_strokes_even) {
    picture p;
    for (int i = 0; i < 256; ++i) p.lut[i] = 0xFF000000u | (i ? 0x00FFFFFFu : 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) p.pixels[y * W + x] = (x % 2 == 0) ? 255 : 0;
    present_layout l;
    present_layout_make(W, H, 1440, 1080, PLAT_SCALE_FIT, &l);
    ASSERT_EQ(l.width, 1440);
    auto window = render(l, p, 1440, 1080, {0, 0, 1440, 1080});
    std::vector<double> coverage(W / 2, 0.0);
    const uint32_t* row = &window[540 * 1440];
    for (int x = 0; x < 1440; ++x) {
        double level = (row[x] & 0xFF) / 255.0;
        int a = l.columns.first[x], b = l.columns.second[x];
        // Light on a screen pixel comes only from the stroke it shows.
        if (level > 0) {
            ASSERT_TRUE(a % 2 == 0 || b % 2 == 0) << x;
            coverage[(a % 2 == 0 ? a : b) / 2] += level;
        }
    }
    for (int s = 0; s < W / 2; ++s) EXPECT_NEAR(coverage[s], 2.25, 0.26) << "stroke " << s;
}

// Redrawing only the window areas of the changed source rectangles gives
// exactly the window that redrawing everything gives.
TEST(present_scale, changed_areas_redraw_to_the_whole_picture) {
    const struct { int ww, wh, mode; } windows[] = {
        {1440, 1080, PLAT_SCALE_FIT}, {1280, 1024, PLAT_SCALE_INTEGER},
        {500, 375, PLAT_SCALE_FIT}, {1366, 768, PLAT_SCALE_FIT}};
    std::mt19937 random(11);
    for (const auto& w : windows) {
        SCOPED_TRACE(testing::Message() << w.ww << "x" << w.wh);
        present_layout l;
        present_layout_make(W, H, w.ww, w.wh, w.mode, &l);
        picture before;
        for (uint8_t& v : before.pixels) v = uint8_t(random() % 4);
        const plat_rect all{0, 0, w.ww, w.wh};
        auto window = render(l, before, w.ww, w.wh, all);
        picture after = before;
        // Sprites moved: a few small blocks, one on each edge of the picture.
        const plat_rect blocks[] = {{0, 100, 5, 130}, {630, 0, 640, 3}, {200, 477, 260, 480},
                                    {300, 200, 301, 201}, {50, 50, 90, 60}};
        for (const plat_rect& b : blocks)
            for (int y = b.top; y < b.bottom; ++y)
                for (int x = b.left; x < b.right; ++x) after.pixels[y * W + x] = uint8_t(7 + x % 5);
        std::vector<plat_rect> changes;
        present_changes(after.pixels.data(), W, before.pixels.data(), W, W, H, &changes);
        ASSERT_FALSE(changes.empty());
        for (const plat_rect& c : changes) window = render(l, after, w.ww, w.wh, present_window_area(l, c), window);
        EXPECT_EQ(window, render(l, after, w.ww, w.wh, all));
    }
}

TEST(present_changes, rectangles_cover_every_changed_pixel) {
    std::vector<uint8_t> before(W * H, 3), now = before;
    std::vector<plat_rect> changes;
    present_changes(now.data(), W, before.data(), W, W, H, &changes);
    EXPECT_TRUE(changes.empty());
    std::mt19937 random(5);
    std::vector<std::pair<int, int>> changed = {{0, 0}, {W - 1, H - 1}, {W - 1, 17}, {0, 479}};
    for (int i = 0; i < 40; ++i) changed.push_back({int(random() % W), int(random() % H)});
    for (auto [x, y] : changed) now[y * W + x] = 9;
    present_changes(now.data(), W, before.data(), W, W, H, &changes);
    for (auto [x, y] : changed) {
        bool covered = false;
        for (const plat_rect& r : changes)
            covered |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        EXPECT_TRUE(covered) << x << "," << y;
    }
    for (const plat_rect& r : changes) {
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= W && r.bottom <= H);
        EXPECT_TRUE(r.left < r.right && r.top < r.bottom);
    }
}

}  // namespace
