// Palette access over the shadow copy and the device, rotation, and the
// palette text file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "gfx/palette.h"
#include "gfx_screen_fixture.h"

namespace {

using gfx_screen::device_palette;
using gfx_screen::same_entry;

// A palette whose every field differs from its neighbours': entry i is
// (i, 255 − i, i × 7, i × 3), so a shift by one shows in every entry.
void make_ramp(plat_palette_entry* palette) {
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                      static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 3)};
}

std::string read_file(const char* name) {
    std::ifstream in(name);  // text, as the file is written
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const char* name, const std::string& text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
}

class Palette : public ::testing::Test {
protected:
    void SetUp() override {
        make_ramp(ramp);
        ASSERT_EQ(palette_set_all(ramp), 1);
    }
    plat_palette_entry ramp[256];
};

TEST_F(Palette, SetAllAndEntryReachShadowAndDevice) {
    auto device = device_palette();
    for (int i = 0; i < 256; ++i) {
        ASSERT_TRUE(same_entry(palette_shadow[i], ramp[i])) << i;
        ASSERT_TRUE(same_entry(device[i], ramp[i])) << i;
    }
    plat_palette_entry violet = {200, 0, 220, PC_NOCOLLAPSE};
    EXPECT_EQ(palette_set_entry(77, &violet), 1);
    EXPECT_TRUE(same_entry(device_palette()[77], violet));
    plat_palette_entry got{};
    EXPECT_EQ(palette_get_entry(77, &got), 1);
    EXPECT_TRUE(same_entry(got, violet));
    plat_palette_entry all[256];
    EXPECT_EQ(palette_get_all(all), 1);
    EXPECT_TRUE(same_entry(all[77], violet));
    EXPECT_TRUE(same_entry(all[76], ramp[76]));
}

TEST_F(Palette, GetEntryReadsTheShadowNotTheDevice) {
    plat_palette_entry grey = {9, 9, 9, 0};
    plat_palette_set_entries(display_palette, 0, 5, 1, &grey);  // behind the shadow's back
    plat_palette_entry got{};
    palette_get_entry(5, &got);
    EXPECT_TRUE(same_entry(got, ramp[5]));
}

TEST_F(Palette, IndexOffThePaletteIsRefusedAndChangesNothing) {
    plat_palette_entry entry = {1, 2, 3, 4};
    for (int32_t index : {-1, 256, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(palette_set_entry(index, &entry), 0) << index;
        EXPECT_EQ(palette_get_entry(index, &entry), 0) << index;
    }
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(same_entry(palette_shadow[i], ramp[i])) << i;
}

TEST_F(Palette, RotateOfOneEntryChangesNothing) {
    EXPECT_EQ(palette_rotate(40, 1), 1);
    auto device = device_palette();
    for (int i = 0; i < 256; ++i) {
        ASSERT_TRUE(same_entry(palette_shadow[i], ramp[i])) << i;
        ASSERT_TRUE(same_entry(device[i], ramp[i])) << i;
    }
}

TEST_F(Palette, RotateMovesEachEntryOfTheRangeUpAndTheLastToTheFirst) {
    struct range { int32_t first, count; };
    for (range r : {range{0, 256}, range{10, 20}, range{250, 6}}) {
        make_ramp(ramp);
        palette_set_all(ramp);
        EXPECT_EQ(palette_rotate(r.first, r.count), 1);
        auto device = device_palette();
        for (int i = 0; i < 256; ++i) {
            int from = i;
            if (i == r.first) from = r.first + r.count - 1;
            else if (i > r.first && i < r.first + r.count) from = i - 1;
            ASSERT_TRUE(same_entry(palette_shadow[i], ramp[from])) << r.first << "+" << r.count << " @" << i;
            ASSERT_TRUE(same_entry(device[i], ramp[from])) << i;
        }
    }
}

// A count of 0 or a range past entry 255 would read and write past the
// palette, so a rotation outside it does nothing and returns 0.
TEST_F(Palette, RotateOutsideThePaletteDoesNothing) {
    struct range { int32_t first, count; };
    for (range r : {range{0, 0}, range{5, -3}, range{200, 57}, range{-1, 10}, range{255, 2},
                    range{1, INT32_MAX}, range{INT32_MAX, 1}}) {
        EXPECT_EQ(palette_rotate(r.first, r.count), 0) << r.first << "+" << r.count;
    }
    auto device = device_palette();
    for (int i = 0; i < 256; ++i) {
        ASSERT_TRUE(same_entry(palette_shadow[i], ramp[i])) << i;
        ASSERT_TRUE(same_entry(device[i], ramp[i])) << i;
    }
}

TEST_F(Palette, FileRoundTripKeepsEveryFieldInTheTextFormat) {
    ASSERT_EQ(palette_save_file("round.pal", ramp), 1);
    std::string text = read_file("round.pal");
    // An empty first line, "r g b f" records, no newline after the last.
    EXPECT_EQ(text.rfind("\n0 255 0 0\n1 254 7 3\n", 0), 0u);
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 256);

    plat_palette_entry loaded[256] = {};
    ASSERT_EQ(palette_load_file("round.pal", loaded), 1);
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(same_entry(loaded[i], ramp[i])) << i;
    // The file reaches the caller only, never the screen.
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(same_entry(palette_shadow[i], ramp[i]));

    // Saving replaces a longer old file entirely.
    write_file("round.pal", std::string(20000, '7'));
    ASSERT_EQ(palette_save_file("round.pal", ramp), 1);
    EXPECT_EQ(read_file("round.pal"), text);
}

TEST_F(Palette, ShortFileChangesOnlyTheFieldsItHolds) {
    // Two whole records and two fields of a third, any white space between.
    write_file("short.pal", "\n1 2 3 4\n  5\t6 7 8\n\n9 10");
    plat_palette_entry loaded[256];
    make_ramp(loaded);
    ASSERT_EQ(palette_load_file("short.pal", loaded), 1);
    EXPECT_TRUE(same_entry(loaded[0], {1, 2, 3, 4}));
    EXPECT_TRUE(same_entry(loaded[1], {5, 6, 7, 8}));
    EXPECT_TRUE(same_entry(loaded[2], {9, 10, ramp[2].blue, ramp[2].flags}));
    for (int i = 3; i < 256; ++i) ASSERT_TRUE(same_entry(loaded[i], ramp[i])) << i;
}

TEST_F(Palette, HostileFileNeverWritesPastTheCallersPaletteNorOverflows) {
    struct guarded {
        plat_palette_entry entries[256];
        plat_palette_entry after;
    } target{};
    target.after = {0xAA, 0xBB, 0xCC, 0xDD};

    // 300 records: the reader stops at 256.
    std::string many;
    for (int i = 0; i < 300; ++i) many += "\n1 1 1 1";
    write_file("many.pal", many);
    ASSERT_EQ(palette_load_file("many.pal", target.entries), 1);
    EXPECT_TRUE(same_entry(target.entries[255], {1, 1, 1, 1}));
    EXPECT_TRUE(same_entry(target.after, {0xAA, 0xBB, 0xCC, 0xDD}));

    // Out-of-range numbers keep their low 8 bits, however long; junk ends the scan.
    make_ramp(target.entries);
    write_file("odd.pal", "256 -1 300 99999999999999999999999999\n7 x 8 9");
    ASSERT_EQ(palette_load_file("odd.pal", target.entries), 1);
    // 10^26 − 1 ends in the byte 0xFF.
    EXPECT_TRUE(same_entry(target.entries[0], {0, 255, 44, 255}));
    EXPECT_TRUE(same_entry(target.entries[1], {7, ramp[1].green, ramp[1].blue, ramp[1].flags}));
}

TEST_F(Palette, FilesThatCannotBeOpenedOrWrittenFail) {
    plat_palette_entry loaded[256];
    make_ramp(loaded);
    EXPECT_EQ(palette_load_file("no such file.pal", loaded), 0);
    EXPECT_EQ(palette_load_file(nullptr, loaded), 0);
    EXPECT_EQ(palette_save_file("no/such/folder/x.pal", ramp), 0);
    // A write that fails (a full disk) is reported as a failure, not a save.
    if (std::FILE* full = std::fopen("/dev/full", "w")) {
        std::fclose(full);
        EXPECT_EQ(palette_save_file("/dev/full", ramp), 0);
    }
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(same_entry(loaded[i], ramp[i]));
}

}  // namespace
