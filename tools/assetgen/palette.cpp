// The shared palette: a handful of exact colours for text and grid, a cyan
// ramp for the story's fades, and shading ramps for the art.
#include <cmath>

#include "tools/assetgen/assetgen.h"

namespace assetgen {

namespace {

// Fills `count` entries from `first` by running linearly through the keys.
void fill_ramp(std::vector<rgb>& palette, ramp r, std::initializer_list<rgb> keys) {
    std::vector<rgb> k(keys);
    for (int i = 0; i < r.count; ++i) {
        // Maps entry i onto the key list's index range: with 5 entries and 3 keys, i = 2 gives t =
        // 1.0, landing exactly on the middle key.
        float t = float(i) / float(r.count - 1) * float(k.size() - 1);
        // Clamping to the last pair lets the final entry use f = 1 and come out as exactly the
        // last key, rather than reading one key past the end.
        int a = std::min(int(t), int(k.size()) - 2);
        float f = t - float(a);
        auto mix = [&](uint8_t x, uint8_t y) {
            // Rounds to the nearest value, so both ends of each segment reproduce their keys
            // exactly.
            return uint8_t(std::lround(float(x) + (float(y) - float(x)) * f));
        };
        palette[size_t(r.first + i)] = {mix(k[size_t(a)].r, k[size_t(a) + 1].r),
                                        mix(k[size_t(a)].g, k[size_t(a) + 1].g),
                                        mix(k[size_t(a)].b, k[size_t(a) + 1].b)};
    }
}

}  // namespace

std::vector<rgb> make_palette() {
    // Any index that no assignment or ramp below touches stays black.
    std::vector<rgb> p(256, rgb{0, 0, 0});
    p[PAL_RED] = {255, 0, 0};
    p[PAL_GREEN] = {0, 255, 0};
    p[PAL_WHITE] = {255, 255, 255};
    p[PAL_GRID] = {255, 0, 255};
    p[PAL_BLUE] = {0, 0, 255};
    p[PAL_YELLOW] = {255, 255, 0};
    p[PAL_OUTLINE] = {24, 8, 34};
    p[PAL_SHADOW] = {14, 4, 22};
    // 9..15: neutral steps for odd jobs.
    for (int i = 9; i < 16; ++i) {
        // Entries 9 to 15 get grey levels 32, 64, ... 224.
        auto v = uint8_t(32 * (i - 8));
        p[size_t(i)] = {v, v, v};
    }
    // Steps of 8 keep any (0, b, b) within 4 of an entry.
    for (int k = 0; k < RAMP_CYAN.count; ++k) {
        // Brightness climbs 8, 16, 24, ... and is capped at 255 once 8 * (k + 1) passes it.
        auto b = uint8_t(std::min(255, 8 * (k + 1)));
        p[size_t(RAMP_CYAN.first + k)] = {0, b, b};
    }
    // Ramps are filled after the fixed entries and in this order, so if two ranges share indices,
    // the later call's colours win.
    fill_ramp(p, RAMP_GREY, {{12, 12, 16}, {240, 240, 244}});
    fill_ramp(p, RAMP_PURPLE, {{34, 10, 48}, {74, 26, 104}, {132, 58, 172}, {188, 112, 222}, {236, 196, 252}});
    fill_ramp(p, RAMP_FIRE, {{36, 2, 0}, {120, 10, 0}, {200, 34, 0}, {250, 96, 0}, {255, 168, 22}, {255, 228, 92}, {255, 255, 224}});
    fill_ramp(p, RAMP_NIGHT, {{5, 5, 18}, {14, 14, 40}, {30, 26, 66}, {58, 48, 98}});
    fill_ramp(p, RAMP_HILL, {{6, 10, 14}, {14, 26, 26}, {28, 46, 38}, {52, 72, 50}});
    fill_ramp(p, RAMP_BROWN, {{30, 14, 6}, {82, 44, 18}, {150, 96, 48}, {212, 162, 102}});
    fill_ramp(p, RAMP_STEEL, {{20, 24, 34}, {70, 80, 98}, {140, 150, 172}, {224, 230, 242}});
    fill_ramp(p, RAMP_PINK, {{64, 8, 26}, {152, 30, 62}, {232, 102, 132}, {255, 204, 214}});
    fill_ramp(p, RAMP_GOLD, {{62, 36, 0}, {152, 100, 0}, {232, 182, 22}, {255, 242, 144}});
    fill_ramp(p, RAMP_RED, {{52, 0, 6}, {142, 8, 14}, {232, 42, 32}, {255, 144, 124}});
    fill_ramp(p, RAMP_BLUE, {{8, 16, 62}, {30, 62, 162}, {82, 142, 240}, {192, 222, 255}});
    fill_ramp(p, RAMP_LIME, {{10, 40, 8}, {42, 122, 22}, {122, 222, 62}, {222, 255, 172}});
    return p;
}

uint32_t hash3(int32_t x, int32_t y, int32_t z) {
    // Each coordinate is multiplied by its own odd constant with unsigned wraparound; the shift
    // and multiply rounds then spread high bits into the low 16 that value_noise keeps.
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ uint32_t(z) * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

}  // namespace assetgen
