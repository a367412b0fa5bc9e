// assetgen: draws the game's sprite sheets and synthesises its sounds from
// code, so the repository carries no opaque art. Everything here is
// deterministic: no clock, no rand(), only the small generator below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// ---- Palette -------------------------------------------------------------

struct rgb {
    uint8_t r, g, b;
};

// A run of palette entries from dark (first) to light (last).
struct ramp {
    int first;
    int count;
};

// Fixed entries: 0 is black and the sprites' transparent index; the pure
// colours are what the game's RGB text maps onto.
constexpr int PAL_BLACK = 0;
constexpr int PAL_RED = 1;
constexpr int PAL_GREEN = 2;
constexpr int PAL_WHITE = 3;
constexpr int PAL_GRID = 4;  // sheet grid lines: never used inside a cell
constexpr int PAL_BLUE = 5;
constexpr int PAL_YELLOW = 6;
constexpr int PAL_OUTLINE = 7;       // near-black purple for cartoon outlines
constexpr int PAL_SHADOW = 8;        // dark drop shadow behind the logo

constexpr ramp RAMP_CYAN{16, 32};    // (0, b, b), b = 8 .. 248, 255: story text
constexpr ramp RAMP_GREY{48, 16};
constexpr ramp RAMP_PURPLE{64, 16};  // Grumbo fur
constexpr ramp RAMP_FIRE{80, 32};    // ember red .. orange .. yellow .. white
constexpr ramp RAMP_NIGHT{112, 16};  // sky
constexpr ramp RAMP_HILL{128, 16};   // dark land
constexpr ramp RAMP_BROWN{144, 16};
constexpr ramp RAMP_STEEL{160, 16};
constexpr ramp RAMP_PINK{176, 16};   // mouths, bellies
constexpr ramp RAMP_GOLD{192, 16};
constexpr ramp RAMP_RED{208, 16};
constexpr ramp RAMP_BLUE{224, 16};
constexpr ramp RAMP_LIME{240, 16};

// The one palette every sheet carries.
std::vector<rgb> make_palette();

// ---- Indexed pictures ----------------------------------------------------

struct picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // top row first

    picture() = default;
    picture(int w, int h, uint8_t fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    uint8_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    uint8_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// The layout of a sprite sheet: its file, the size of its equal cells, how
// many there are and how many go in a row, on the one-pixel grid lines the
// game's loader expects.
struct cell_grid {
    const char* file_name;
    int cell_w;
    int cell_h;
    int frames;
    int columns;
};

// Joins frames on the grid; pads the width to a multiple of 4 with grid colour.
picture assemble_sheet(const cell_grid& spec, const std::vector<picture>& frames);

struct sprite_sheet {
    cell_grid spec;
    std::vector<picture> frames;
};

// Every image of the game, in the order the game loads them.
std::vector<sprite_sheet> make_sprite_sheets();

// The program's icon, size × size pixels, index 0 transparent.
picture make_icon(int size);

// ---- Sounds ----------------------------------------------------------------

constexpr int SAMPLE_RATE = 11025;

struct sound {
    const char* file_name;
    std::vector<uint8_t> samples;  // 8-bit unsigned mono, 128 = silence
};

std::vector<sound> make_sounds();

// ---- Files -----------------------------------------------------------------

std::vector<uint8_t> encode_bmp8(const picture& image, const std::vector<rgb>& palette);
std::vector<uint8_t> encode_wav8(const std::vector<uint8_t>& samples);
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes);
// An indexed PNG with index 0 transparent.
bool write_png(const std::string& path, const picture& page, const std::vector<rgb>& palette);
// C++ source that defines `const plat_icon app_window_icon_image` (app/app.h):
// the picture as ARGB pixels, index 0 transparent.
bool write_icon_source(const std::string& path, const picture& page,
                       const std::vector<rgb>& palette);
bool write_contact_sheet(const std::string& path, const std::vector<sprite_sheet>& sheets,
                         const std::vector<rgb>& palette);

// ---- Determinism -----------------------------------------------------------

// xorshift32: the same numbers on every machine and every run.
struct prng {
    uint32_t state;
    explicit prng(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uniform in [0, 1).
    float unit() { return float(next() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float signed_unit() { return unit() * 2.0f - 1.0f; }
};

// Integer hash for lattice noise.
uint32_t hash3(int32_t x, int32_t y, int32_t z);

}  // namespace assetgen
