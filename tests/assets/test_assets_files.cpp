// The generated images and sounds: the layouts the game's loaders and sprite
// grids rely on, the palette the game's text needs, and sounds that play
// cleanly at the rates the game gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/headless_audio.h"
#include "sound/sound.h"
#include "sprite/bmp_file.h"

namespace {

using bytes = std::vector<uint8_t>;

const std::string asset_dir = GRUMBO_ASSET_DIR;

bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t le16(const bytes& b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }
uint32_t le32(const bytes& b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }
std::string tag(const bytes& b, size_t at) { return std::string(b.begin() + long(at), b.begin() + long(at) + 4); }

// ---- Images ------------------------------------------------------------------

struct sheet {
    const char* file;
    int cell_w, cell_h, frames, columns;
    bool sprite;  // index 0 is see-through (all but the background)
};

// Cell sizes, frame counts and columns as the game loads them.
const sheet sheets[] = {
    {"Fire.bmp", 84, 88, 6, 3, true},        {"grumbo_wave.bmp", 140, 198, 2, 2, true},
    {"title2.bmp", 200, 74, 1, 1, true},     {"grumbo_back.bmp", 318, 198, 1, 1, false},
    {"grumbo.bmp", 42, 28, 20, 4, true},     {"nuke.bmp", 42, 36, 13, 6, true},
    {"nuke_cam.bmp", 30, 24, 15, 5, true},
};

constexpr uint8_t GRID = 4;

class AssetImages : public ::testing::TestWithParam<sheet> {
protected:
    void TearDown() override { bmp_file_unload(&bitmap); }
    bmp_file bitmap{};
};

// The file as the game's loader sees it, the grid where the sprite layer cuts
// cells, and art that stays inside its cells.
TEST_P(AssetImages, LoadsWithTheCellGridTheGameCuts) {
    const sheet& s = GetParam();
    const std::string path = asset_dir + "/" + s.file;
    const bytes file = read_file(path);
    ASSERT_GE(file.size(), 14u + 40u + 1024u) << path;

    // Packed rows: the loader and every viewer read the same pixels.
    const int rows = (s.frames + s.columns - 1) / s.columns;
    const int grid_w = s.columns * (s.cell_w + 1) + 1;
    const int32_t width = int32_t(le32(file, 18)), height = int32_t(le32(file, 22));
    EXPECT_EQ(width % 4, 0);
    EXPECT_GE(width, grid_w);
    EXPECT_LT(width, grid_w + 4);
    EXPECT_EQ(height, rows * (s.cell_h + 1) + 1);
    EXPECT_EQ(le16(file, 28), 8u) << "bits per pixel";
    EXPECT_EQ(le32(file, 30), 0u) << "uncompressed";
    EXPECT_EQ(le32(file, 34), uint32_t(width * height)) << "exact biSizeImage";
    EXPECT_EQ(le32(file, 10) + le32(file, 34), file.size()) << "pixels end the file";
    EXPECT_EQ(le32(file, 2), file.size());

    ASSERT_EQ(bmp_file_load(&bitmap, path.c_str()), 1);
    ASSERT_NE(bitmap.pixels, nullptr);
    ASSERT_EQ(bitmap.info_header.biWidth, width);
    ASSERT_EQ(bitmap.info_header.biHeight, height);
    auto px = [&](int x, int y) { return bitmap.pixels[size_t(y) * size_t(width) + size_t(x)]; };
    // Top row first after loading: the file's last stored row.
    EXPECT_EQ(px(1, 1), file[1078 + size_t(height - 2) * size_t(width) + 1]);

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool line = x % (s.cell_w + 1) == 0 || y % (s.cell_h + 1) == 0 || x >= grid_w;
            if (line) {
                ASSERT_EQ(px(x, y), GRID) << "grid line at " << x << "," << y;
            } else {
                ASSERT_NE(px(x, y), GRID) << "grid colour inside a cell at " << x << "," << y;
            }
        }
    }
    // Every frame has art, and a sprite's art sits on see-through ground.
    for (int i = 0; i < s.frames; ++i) {
        int x0 = (i % s.columns) * (s.cell_w + 1) + 1, y0 = (i / s.columns) * (s.cell_h + 1) + 1;
        int clear = 0;
        for (int y = 0; y < s.cell_h; ++y)
            for (int x = 0; x < s.cell_w; ++x) clear += px(x0 + x, y0 + y) == 0;
        const int area = s.cell_w * s.cell_h;
        if (s.sprite) {
            EXPECT_GT(clear, 0) << "frame " << i;
            EXPECT_LT(clear, area - area / 50) << "frame " << i << " is (nearly) empty";
        } else {
            EXPECT_EQ(clear, 0) << "the background has no see-through pixels";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EverySheet, AssetImages, ::testing::ValuesIn(sheets),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

// The nearest entry by squared distance, lowest index on a tie: how the game
// shows an RGB text colour.
int nearest(const plat_palette_entry* pal, int r, int g, int b) {
    int best = 0, best_d = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        int d = (pal[i].red - r) * (pal[i].red - r) + (pal[i].green - g) * (pal[i].green - g) +
                (pal[i].blue - b) * (pal[i].blue - b);
        if (d < best_d) best = i, best_d = d;
    }
    return best;
}

// Whichever sheet installed its palette last, the game's texts show in the
// colours meant: red banners, the green status line and the story's fade.
TEST(AssetPalette, OneSharedPaletteHoldsTheTextColours) {
    bmp_file first{}, other{};
    ASSERT_EQ(bmp_file_load(&first, (asset_dir + "/nuke.bmp").c_str()), 1);
    for (const sheet& s : sheets) {
        ASSERT_EQ(bmp_file_load(&other, (asset_dir + "/" + s.file).c_str()), 1);
        EXPECT_EQ(std::memcmp(first.palette_entries, other.palette_entries, sizeof(first.palette_entries)), 0)
            << s.file;
    }
    bmp_file_unload(&first);
    bmp_file_unload(&other);

    const plat_palette_entry* pal = first.palette_entries;
    EXPECT_EQ(pal[0].red + pal[0].green + pal[0].blue, 0) << "index 0 is black";
    const plat_palette_entry red = pal[nearest(pal, 255, 0, 0)], green = pal[nearest(pal, 0, 255, 0)];
    EXPECT_TRUE(red.red == 255 && red.green == 0 && red.blue == 0);
    EXPECT_TRUE(green.red == 0 && green.green == 255 && green.blue == 0);
    // The story fades in and out through (0, b, b) in steps of 5.
    for (int b = 0; b <= 250; b += 5) {
        const plat_palette_entry& e = pal[nearest(pal, 0, b, b)];
        EXPECT_EQ(e.red, 0) << b;
        EXPECT_EQ(e.green, e.blue) << b;
        EXPECT_LE(std::abs(int(e.green) - b), 4) << b;
    }
}

// ---- Sounds ------------------------------------------------------------------

struct tune {
    const char* file;
    bool loops;
    int play_rate;        // what the game sets, or the buffer's 11025
    double min_s, max_s;  // heard length at that rate
};

const tune tunes[] = {
    {"intro.wav", true, 11025, 4.0, 20.0},          {"ice2.wav", true, 11025, 4.0, 20.0},
    {"Expl2.wav", false, 11025, 0.4, 2.0},          {"Launch.wav", false, 11025, 0.2, 1.2},
    {"LT.wav", false, 11025, 0.8, 2.0},             {"scream2.wav", false, 11025, 0.3, 1.5},
    {"scream2b.wav", false, 11025, 0.3, 1.5},       {"scream3.wav", false, 22000, 0.2, 0.8},
    {"grumbo_laugh1.wav", false, 5000, 0.8, 2.0},   {"grumbo_laugh2.wav", false, 11025, 0.4, 1.5},
};

class AssetSounds : public ::testing::TestWithParam<tune> {};

// RIFF WAVE with "fmt " first (PCM, mono, 8-bit, 11025 Hz) and then "data";
// the game's WAV loader takes it whole.
TEST_P(AssetSounds, IsPlainPcmTheLoaderTakesWhole) {
    const tune& t = GetParam();
    const std::string path = asset_dir + "/" + t.file;
    const bytes file = read_file(path);
    ASSERT_GE(file.size(), 44u) << path;
    EXPECT_EQ(tag(file, 0), "RIFF");
    EXPECT_EQ(le32(file, 4) + 8, file.size());
    EXPECT_EQ(tag(file, 8), "WAVE");
    EXPECT_EQ(tag(file, 12), "fmt ");
    EXPECT_EQ(le32(file, 16), 16u);
    EXPECT_EQ(le16(file, 20), 1u) << "PCM";
    EXPECT_EQ(le16(file, 22), 1u) << "mono";
    EXPECT_EQ(le32(file, 24), 11025u);
    EXPECT_EQ(le32(file, 28), 11025u) << "bytes per second";
    EXPECT_EQ(le16(file, 32), 1u) << "block alignment";
    EXPECT_EQ(le16(file, 34), 8u);
    EXPECT_EQ(tag(file, 36), "data");
    const uint32_t n = le32(file, 40);
    EXPECT_EQ(44 + n + (n & 1), file.size());

    headless_audio_reset();
    ASSERT_EQ(sound_init(), 1);
    int32_t id = sound_load_wav(path.c_str(), 224);
    EXPECT_GE(id, 0);
    if (id >= 0) {
        EXPECT_EQ(sound_slots[id].size, int32_t(n));
    }
    sound_delete_all();
    sound_shutdown();
    sound_first_call = 1;
}

// Starts and ends on the midpoint (no click), is centred, is clearly audible
// without crowding the mix, and lasts as long as it should at the rate it is played; a tune's loop
// joins without a jump.
TEST_P(AssetSounds, SoundsCleanAtItsPlayRate) {
    const tune& t = GetParam();
    const bytes file = read_file(asset_dir + "/" + t.file);
    ASSERT_GE(file.size(), 45u);
    const bytes s(file.begin() + 44, file.begin() + 44 + long(le32(file, 40)));
    EXPECT_NEAR(s.front(), 128, 1);
    EXPECT_NEAR(s.back(), 128, 1);
    double sum = 0.0;
    int peak = 0;
    for (uint8_t v : s) {
        sum += v;
        peak = std::max(peak, std::abs(int(v) - 128));
    }
    EXPECT_NEAR(sum / double(s.size()), 128.0, 3.0) << "off-centre";
    // Clearly heard, yet with room for the rest of the mix: a tune peaks
    // near -9 dBFS, an effect between -8 and -6 dBFS.
    const double peak_dbfs = 20.0 * std::log10(peak / 127.0);
    EXPECT_GE(peak_dbfs, t.loops ? -10.0 : -8.0) << "too quiet";
    EXPECT_LE(peak_dbfs, t.loops ? -8.0 : -5.9) << "too loud to mix";
    const double heard = double(s.size()) / t.play_rate;
    EXPECT_GE(heard, t.min_s);
    EXPECT_LE(heard, t.max_s);
    if (t.loops) {
        EXPECT_LE(std::abs(int(s.back()) - int(s.front())), 1);
        // No jump on either side of the join: the wave eases in and out.
        for (size_t i = 0; i + 1 < 8; ++i) {
            EXPECT_LE(std::abs(int(s[i + 1]) - int(s[i])), 8) << "start of the loop at " << i;
            const size_t j = s.size() - 1 - i;
            EXPECT_LE(std::abs(int(s[j]) - int(s[j - 1])), 8) << "end of the loop at " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EverySound, AssetSounds, ::testing::ValuesIn(tunes), [](const auto& info) {
    std::string name = info.param.file;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
});

// ---- The generator ---------------------------------------------------------------

// A fresh run writes the very bytes the build wrote: no clock, no rand.
TEST(AssetGenerator, WritesTheSameBytesOnEveryRun) {
    const std::string dir = "regenerated";
    const std::string command = std::string("\"") + ASSETGEN_PATH + "\" " + dir;
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const sheet& s : sheets)
        EXPECT_TRUE(read_file(dir + "/" + s.file) == read_file(asset_dir + "/" + s.file)) << s.file;
    for (const tune& t : tunes)
        EXPECT_TRUE(read_file(dir + "/" + t.file) == read_file(asset_dir + "/" + t.file)) << t.file;
}

}  // namespace
