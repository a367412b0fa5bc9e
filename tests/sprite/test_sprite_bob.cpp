// BOB creation, frame loading from sprite sheets, drawing, sharing and
// destruction, on the headless display with the game's clipper.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "diag/log.h"
#include "sprite/bob.h"
#include "sprite_test_display.h"

using namespace sprite_test;

namespace {

// The game's memory class for every BOB.
constexpr int32_t SYSTEM_MEMORY = static_cast<int32_t>(PLAT_CAPS_SYSTEMMEMORY);

// Fixture whose SetUp clears the back surface and whose TearDown destroys the BOBs made through
// make; records built by hand in a test are destroyed by that test.
class Bob : public ::testing::Test {
protected:
    // Clearing to 0 gives every read_back check a known background, and index 0 is the transparent
    // index, so a draw leaves it showing.
    void SetUp() override { surface_fill(back_surface, 0); }
    void TearDown() override {
        // Each BOB is released here first; the unique_ptr then frees the record itself when the
        // vector goes.
        for (auto& sprite : made) bob_destroy(sprite.get());
    }
    // Creates a BOB that the fixture owns and TearDown destroys.
    bob& make(int32_t width, int32_t height, int32_t frames,
              int32_t attributes = static_cast<int32_t>(BOB_SHOWN | BOB_STILL)) {
        // The records are held by unique_ptr, so their addresses do not move when the vector
        // reallocates, and a reference returned by an earlier make stays valid after later calls.
        made.push_back(std::make_unique<bob>());
        bob* sprite = made.back().get();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_EQ(bob_create(sprite, 0, 0, width, height, frames, attributes, SYSTEM_MEMORY), 1);
        return *sprite;
    }
    // A frame's own pixels, read through a draw onto a cleared screen at (0, 0).
    std::vector<uint8_t> frame_pixels(bob* sprite, int32_t frame) {
        surface_fill(back_surface, 0);
        // A copy of the record is drawn, so the caller's attributes, frame and position are
        // untouched; the copy holds the same surface pointers and is never destroyed.
        bob copy = *sprite;
        // The copy is forced to be shown, so frames of hidden BOBs can be read too.
        copy.attributes |= BOB_SHOWN;
        copy.current_frame = frame;
        copy.pos_x = copy.pos_y = 0;
        EXPECT_EQ(bob_draw(&copy, back_surface), 1);
        // Only the frame's own width and height are read, so the pad columns of the surface are
        // not part of the result.
        return read_back(0, 0, sprite->frame_width, sprite->frame_height);
    }
    std::vector<std::unique_ptr<bob>> made;
};

// Each case is a width and its pad up to the next multiple of eight: 42 + 6 = 48, 1 + 7 = 8, 318 +
// 2 = 320, while 64 and 8 need none.
TEST_F(Bob, CreatePadsFrameSurfacesToAMultipleOfEightAndLogsThePad) {
    // The log is opened so the "Create BOB <pad>" lines written by each create can be checked
    // after the loop.
    ASSERT_EQ(log_open("bob.log"), 1);
    struct {
        int32_t width, pad;
    } cases[] = {{42, 6}, {64, 0}, {1, 7}, {8, 0}, {318, 2}};
    for (auto c : cases) {
        bob sprite;
        sprite.user_words[5] = 0xABCD;  // the owner's; create must leave it
        ASSERT_EQ(bob_create(&sprite, 0, 0, c.width, 28, 2, 0x11, SYSTEM_MEMORY), 1);
        EXPECT_EQ(sprite.width_pad, c.pad) << c.width;
        int32_t w = 0, h = 0;
        ASSERT_EQ(plat_surface_size(sprite.frame_surfaces[1], &w, &h), PLAT_OK);
        EXPECT_EQ(w, c.width + c.pad);
        EXPECT_EQ(h, 28);
        // Two frames fill slots 0 and 1 only, so slot 2 must stay empty.
        EXPECT_EQ(sprite.frame_surfaces[2], nullptr);
        EXPECT_EQ(sprite.status, 1);
        EXPECT_EQ(sprite.user_words[5], 0xABCDu);
        bob_destroy(&sprite);
    }
    log_close();
    // Opened in text mode, so CRLF ends read back as "\n" on Windows and the search string below
    // matches on every platform.
    std::ifstream in("bob.log");  // text: the log has CRLF line ends on Windows
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The leading "\n" anchors the first entry at the start of a line, and the five lines must
    // appear in the order of the cases.
    EXPECT_NE(text.find("\nCreate BOB 6\nCreate BOB 0\nCreate BOB 7\nCreate BOB 0\nCreate BOB 2"),
              std::string::npos)
        << text;
}

TEST_F(Bob, CreateResetsTheRecordAndHandlesFrameCountLimits) {
    bob sprite;
    // The record is filled with junk bytes, so every field checked below must have been set by
    // create itself.
    std::memset(&sprite, 0x5A, sizeof sprite);
    // A frame count of zero is allowed and creates no surfaces, which the slot checks below
    // confirm.
    ASSERT_EQ(bob_create(&sprite, 12, -50, 42, 28, 0, 0x54, SYSTEM_MEMORY), 1);
    EXPECT_EQ(sprite.pos_x, 12);
    EXPECT_EQ(sprite.pos_y, -50);
    EXPECT_EQ(sprite.attributes, 0x54u);
    EXPECT_EQ(sprite.vel_x | sprite.vel_y | sprite.anim_finished | sprite.current_frame |
                  sprite.current_anim | sprite.anim_tick | sprite.anim_pos | sprite.anim_period,
              0);
    for (int32_t counter : sprite.user_counters) EXPECT_EQ(counter, 0);
    for (auto* surface : sprite.frame_surfaces) EXPECT_EQ(surface, nullptr);
    for (auto* sequence : sprite.anim_sequences) EXPECT_EQ(sequence, nullptr);
    EXPECT_EQ(bob_destroy(&sprite), 1);

    // More frames than the table holds is refused, leaving a record that destroys cleanly.
    EXPECT_EQ(bob_create(&sprite, 0, 0, 8, 8, BOB_FRAME_LIMIT + 1, 0x11, SYSTEM_MEMORY), 0);
    // A negative count is refused as well; after a refusal frame_count is 0, so the destroy that
    // follows has nothing to release.
    EXPECT_EQ(bob_create(&sprite, 0, 0, 8, 8, -1, 0x11, SYSTEM_MEMORY), 0);
    EXPECT_EQ(sprite.frame_count, 0);
    EXPECT_EQ(bob_destroy(&sprite), 1);
    // Exactly BOB_FRAME_LIMIT frames is accepted and fills the last slot of the table.
    ASSERT_EQ(bob_create(&sprite, 0, 0, 8, 8, BOB_FRAME_LIMIT, 0x11, SYSTEM_MEMORY), 1);
    EXPECT_NE(sprite.frame_surfaces[BOB_FRAME_LIMIT - 1], nullptr);
    EXPECT_EQ(bob_destroy(&sprite), 1);
}

TEST_F(Bob, LoadsCellsFromTheGridWithOnePixelLines) {
    // A sheet of 4 columns by 5 rows of 42 × 28 cells, each followed by a one-pixel line, plus the
    // line before the first: 4 × 43 + 1 = 173 by 5 × 29 + 1 = 146 pixels.
    sheet grid(4 * 43 + 1, 5 * 29 + 1, pattern);
    bob& sprite = make(42, 28, 3);
    // Cell (cx, cy) starts at pixel (cx × 43 + 1, cy × 29 + 1), so cell (0, 0) starts at (1, 1)
    // and cell (3, 4) at (3 × 43 + 1, 4 × 29 + 1) = (130, 117).
    ASSERT_EQ(bob_load_frame(&sprite, &grid.bitmap, 0, 0, 0, LOAD_BY_CELL), 1);
    ASSERT_EQ(bob_load_frame(&sprite, &grid.bitmap, 1, 3, 4, LOAD_BY_CELL), 1);
    // Any non-zero mode takes pixel coordinates.
    ASSERT_EQ(bob_load_frame(&sprite, &grid.bitmap, 2, 130, 117, 7), 1);
    // Any successful load sets the loaded bit.
    EXPECT_TRUE(sprite.attributes & BOB_FRAMES_LOADED);

    struct {
        int32_t frame, left, top;
    } cases[] = {{0, 1, 1}, {1, 130, 117}, {2, 130, 117}};
    // Frame 2 was loaded with pixel coordinates (130, 117) and frame 1 from cell (3, 4), so the
    // two must hold the same pixels.
    for (auto c : cases) {
        std::vector<uint8_t> got = frame_pixels(&sprite, c.frame);
        std::vector<uint8_t> want;
        for (int32_t y = 0; y < 28; ++y)
            for (int32_t x = 0; x < 42; ++x) want.push_back(pattern(c.left + x, c.top + y));
        EXPECT_EQ(got, want) << "frame " << c.frame;
    }
}

// Frame 0 gets a good cell first; every refused load below aims at frame 0, and the final check
// shows none of them wrote into it.
TEST_F(Bob, LoadRefusesCellsOutsideTheBitmapAndBitmapsItCannotRead) {
    sheet grid(4 * 43 + 1, 5 * 29 + 1, pattern);
    bob& sprite = make(42, 28, 2);
    ASSERT_EQ(bob_load_frame(&sprite, &grid.bitmap, 0, 3, 4, LOAD_BY_CELL), 1);
    std::vector<uint8_t> before = frame_pixels(&sprite, 0);

    struct {
        const char* what;
        int32_t cell_x, cell_y, mode;
    } cells[] = {
        {"column past the right edge", 4, 0, LOAD_BY_CELL},
        {"row past the bottom", 0, 5, LOAD_BY_CELL},
        {"one pixel too far right", 4 * 43 + 1 - 41, 0, LOAD_BY_PIXEL},
        {"one pixel too far down", 0, 5 * 29 + 1 - 27, LOAD_BY_PIXEL},
        {"negative cell", -1, 0, LOAD_BY_CELL},
        {"negative pixel", 0, -1, LOAD_BY_PIXEL},
        {"cell number that overflows 32 bits", 0x7FFFFFFF, 0, LOAD_BY_CELL},
    };
    // Worked bounds: column 4 starts at 4 × 43 + 1 = 173, the full sheet width; pixel x 132 needs
    // columns 132 to 173, one past the last column, 172; pixel y 119 ends at row 146, one past row
    // 145; 0x7FFFFFFF × 43 does not fit in 32 bits.
    for (auto c : cells)
        EXPECT_EQ(bob_load_frame(&sprite, &grid.bitmap, 0, c.cell_x, c.cell_y, c.mode), 0)
            << c.what;
    // The last cell that fits exactly is fine.
    EXPECT_EQ(bob_load_frame(&sprite, &grid.bitmap, 1, 4 * 43 + 1 - 42, 5 * 29 + 1 - 28,
                             LOAD_BY_PIXEL),
              1);

    // Each copy breaks one property: a 16-bit depth, no pixel buffer, a size field of 43 × 29 =
    // 1247 bytes against the 173 × 146 the header claims, and a negative height, which a BMP uses
    // for top-down rows.
    bmp_file sixteen = grid.bitmap;
    sixteen.info_header.biBitCount = 16;
    bmp_file empty = grid.bitmap;
    empty.pixels = nullptr;
    bmp_file short_buffer = grid.bitmap;  // biSizeImage smaller than the image it claims
    short_buffer.info_header.biSizeImage = 43 * 29;
    bmp_file top_down = grid.bitmap;
    top_down.info_header.biHeight = -top_down.info_header.biHeight;
    for (const bmp_file* bad : {&sixteen, &empty, &short_buffer, &top_down})
        EXPECT_EQ(bob_load_frame(&sprite, bad, 0, 3, 4, LOAD_BY_CELL), 0);
    EXPECT_EQ(bob_load_frame(&sprite, nullptr, 0, 0, 0, LOAD_BY_CELL), 0);
    // Frames without a surface.
    EXPECT_EQ(bob_load_frame(&sprite, &grid.bitmap, 2, 0, 0, LOAD_BY_CELL), 0);
    EXPECT_EQ(bob_load_frame(&sprite, &grid.bitmap, BOB_FRAME_LIMIT, 0, 0, LOAD_BY_CELL), 0);
    EXPECT_EQ(bob_load_frame(&sprite, &grid.bitmap, -1, 0, 0, LOAD_BY_CELL), 0);
    // The copy holds the same surfaces, which are 28 rows tall; a frame_height of 29 no longer
    // matches them and the load is refused.
    bob taller = sprite;  // a size the owner changed after the surfaces were made
    taller.frame_height = 29;
    EXPECT_EQ(bob_load_frame(&taller, &grid.bitmap, 0, 0, 0, LOAD_BY_CELL), 0);

    // The successful load above went into frame 1, so frame 0 must still hold cell (3, 4).
    EXPECT_EQ(frame_pixels(&sprite, 0), before) << "a refused load must leave the frame alone";
}

TEST_F(Bob, IndexZeroIsTransparentAndEveryOtherIndexIsDrawn) {
    // A 3 × 2 cell: 0 on a checkerboard, indices 1, 255 elsewhere.
    sheet cell(3, 2, [](int32_t x, int32_t y) { return (x + y) % 2 ? 0 : (x == 2 ? 255 : 1); });
    bob& sprite = make(3, 2, 1);
    ASSERT_EQ(bob_load_frame(&sprite, &cell.bitmap, 0, 0, 0, LOAD_BY_PIXEL), 1);
    // A background of 9 tells transparent pixels (9 left) apart from drawn ones.
    surface_fill(back_surface, 9);
    bob_set_position(&sprite, 100, 50);
    ASSERT_EQ(bob_draw(&sprite, back_surface), 1);
    std::vector<uint8_t> want = {1, 9, 255, 9, 1, 9};
    EXPECT_EQ(read_back(100, 50, 3, 2), want);
    // Nothing around it changes, the pad columns included.
    EXPECT_EQ(read_back(99, 49, 5, 1), std::vector<uint8_t>(5, 9));
    // The surface is 3 + 5 = 8 wide, so columns 103 to 107 are pad; six columns cover the pad and
    // one more.
    EXPECT_EQ(read_back(103, 50, 6, 2), std::vector<uint8_t>(12, 9));
}

TEST_F(Bob, ScaledAtItsOwnSizeDrawsExactlyWhatThePlainDrawDraws) {
    sheet grid(4 * 43 + 1, 5 * 29 + 1,
               [](int32_t x, int32_t y) { return (x * y) % 5 ? pattern(x, y) : 0; });
    bob& sprite = make(42, 28, 1);
    ASSERT_EQ(bob_load_frame(&sprite, &grid.bitmap, 0, 2, 3, LOAD_BY_CELL), 1);
    bob_set_position(&sprite, 301, 207);
    surface_fill(back_surface, 3);
    ASSERT_EQ(bob_draw(&sprite, back_surface), 1);
    std::vector<uint8_t> plain = read_screen();
    surface_fill(back_surface, 3);
    ASSERT_EQ(bob_draw_scaled(&sprite, 42, 28, back_surface), 1);
    // Compared with == inside EXPECT_TRUE, so a failure does not print two whole screens.
    EXPECT_TRUE(read_screen() == plain);
}

TEST_F(Bob, ScaledDrawCoversTheWholeRequestedRectangle) {
    // Only the source corner (0, 0) is transparent; every other pixel is 7.
    sheet solid(42, 28, [](int32_t x, int32_t y) { return x == 0 && y == 0 ? 0 : 7; });
    bob& sprite = make(42, 28, 1);
    ASSERT_EQ(bob_load_frame(&sprite, &solid.bitmap, 0, 0, 0, LOAD_BY_PIXEL), 1);
    surface_fill(back_surface, 9);
    bob_set_position(&sprite, 10, 20);
    // Stretched to 66 × 54 at (10, 20), the result must cover x 10 to 75 and y 20 to 73.
    ASSERT_EQ(bob_draw_scaled(&sprite, 66, 54, back_surface), 1);
    // The read area is one pixel larger on each side, from (9, 19) to (76, 74), and at() maps
    // screen coordinates into it.
    std::vector<uint8_t> area = read_back(9, 19, 68, 56);
    auto at = [&](int32_t x, int32_t y) { return area[(y - 19) * 68 + (x - 9)]; };
    EXPECT_EQ(at(10, 20), 9) << "the transparent corner stays transparent when stretched";
    // Two pixels in on both axes, away from the stretched transparent corner.
    EXPECT_EQ(at(12, 22), 7);
    // The three far corners of the requested rectangle must all be drawn.
    EXPECT_EQ(at(75, 20), 7);
    EXPECT_EQ(at(10, 73), 7);
    EXPECT_EQ(at(75, 73), 7);
    EXPECT_EQ(at(76, 73), 9) << "nothing right of the rectangle";
    EXPECT_EQ(at(75, 74), 9) << "nothing below it";
    EXPECT_EQ(at(9, 19), 9);
}

TEST_F(Bob, DrawsAreTrimmedToTheScreenByTheClipper) {
    sheet solid(42, 28, [](int32_t, int32_t) { return 4; });
    bob& sprite = make(42, 28, 1);
    ASSERT_EQ(bob_load_frame(&sprite, &solid.bitmap, 0, 0, 0, LOAD_BY_PIXEL), 1);
    // Half above the top edge, as a falling Grumbo enters; and the far corner.
    bob_set_position(&sprite, -20, -14);
    EXPECT_EQ(bob_draw(&sprite, back_surface), 1);
    bob_set_position(&sprite, 620, 460);
    // A 66 × 54 draw at (620, 460) is cut to the 20 × 20 corner that is left of column 640 and
    // above row 480.
    EXPECT_EQ(bob_draw_scaled(&sprite, 66, 54, back_surface), 1);
    EXPECT_EQ(read_back(0, 0, 22, 14), std::vector<uint8_t>(22 * 14, 4));
    // The first column past the visible part of the plain draw stays background.
    EXPECT_EQ(back_pixel(22, 0), 0);
    EXPECT_EQ(read_back(620, 460, 20, 20), std::vector<uint8_t>(400, 4));
    // Wholly off screen: nothing to draw, nothing fails.
    bob_set_position(&sprite, 700, -50);
    EXPECT_EQ(bob_draw(&sprite, back_surface), 1);
    // So far off that the far corner does not fit a rectangle: refused.
    bob_set_position(&sprite, INT32_MAX - 10, 0);
    EXPECT_EQ(bob_draw_scaled(&sprite, 66, 54, back_surface), 0);
}

TEST_F(Bob, HiddenBobsDrawNothingAndSucceed) {
    sheet solid(8, 8, [](int32_t, int32_t) { return 6; });
    // BOB_STILL without BOB_SHOWN makes the BOB hidden from the start.
    bob& sprite = make(8, 8, 1, BOB_STILL);
    ASSERT_EQ(bob_load_frame(&sprite, &solid.bitmap, 0, 0, 0, LOAD_BY_PIXEL), 1);
    EXPECT_EQ(bob_draw(&sprite, back_surface), 1);
    EXPECT_EQ(bob_draw_scaled(&sprite, 64, 64, back_surface), 1);
    EXPECT_EQ(read_back(0, 0, 64, 64), std::vector<uint8_t>(64 * 64, 0));
    bob_show(&sprite);
    EXPECT_EQ(bob_draw(&sprite, back_surface), 1);
    // (7, 7) is the frame's last pixel, so once shown the whole 8 × 8 frame is drawn.
    EXPECT_EQ(back_pixel(7, 7), 6);
}

TEST_F(Bob, AFrameSlotWithoutASurfaceDrawsNothingAndFails) {
    sheet solid(8, 8, [](int32_t, int32_t) { return 6; });
    bob& sprite = make(8, 8, 3, BOB_SHOWN | BOB_PLAY_SEQUENCES);
    for (int32_t f = 0; f < 3; ++f)
        ASSERT_EQ(bob_load_frame(&sprite, &solid.bitmap, f, 0, 0, LOAD_BY_PIXEL), 1);
    // Only slots 0 to 2 have surfaces; the other values are empty slots or indices outside any
    // table, and both kinds of draw must fail without writing.
    for (int32_t frame : {3, 63, 64, -1, 1000}) {
        sprite.current_frame = frame;
        EXPECT_EQ(bob_draw(&sprite, back_surface), 0) << frame;
        EXPECT_EQ(bob_draw_scaled(&sprite, 70, 70, back_surface), 0) << frame;
    }
    // The whole 70 × 70 area the scaled draw would have covered is still background.
    EXPECT_EQ(read_back(0, 0, 70, 70), std::vector<uint8_t>(70 * 70, 0));
    sprite.current_frame = 2;
    // A valid frame is refused as well when there is no destination surface.
    EXPECT_EQ(bob_draw(&sprite, nullptr), 0);
}

TEST_F(Bob, ASharerShowsTheSourceFramesAndItsDestroyLeavesThemUsable) {
    // Cells are 8 × 8 on a 9-pixel pitch: cell 0 covers x 1 to 8, all 11, and cell 1 covers x 10
    // to 17, all 22.
    sheet grid(2 * 9 + 1, 10, [](int32_t x, int32_t) { return x < 10 ? 11 : 22; });
    bob& master = make(8, 8, 2, 0x54);
    ASSERT_EQ(bob_load_frame(&master, &grid.bitmap, 0, 0, 0, LOAD_BY_CELL), 1);
    ASSERT_EQ(bob_load_frame(&master, &grid.bitmap, 1, 1, 0, LOAD_BY_CELL), 1);
    bob_set_position(&master, 40, 30);
    bob_set_velocity(&master, -2, 3);
    master.current_frame = 1;

    bob sharer;
    // The sharer is created with no frames, so it has no surfaces of its own to lose when sharing
    // replaces them.
    ASSERT_EQ(bob_create(&sharer, 0, 0, 8, 8, 0, 0x11, SYSTEM_MEMORY), 1);
    ASSERT_EQ(bob_share_frames(&master, &sharer), 1);
    EXPECT_EQ(sharer.attributes, master.attributes | BOB_SHARED_FRAMES);
    // The master's own attributes are 0x54 plus the loaded bit, and the sharer adds the shared
    // bit.
    EXPECT_EQ(sharer.attributes, 0x54u | BOB_FRAMES_LOADED | BOB_SHARED_FRAMES);
    EXPECT_EQ(sharer.pos_x, 40);
    EXPECT_EQ(sharer.pos_y, 30);
    EXPECT_EQ(sharer.vel_x, -2);
    EXPECT_EQ(sharer.vel_y, 3);
    EXPECT_EQ(sharer.frame_surfaces[1], master.frame_surfaces[1]);
    ASSERT_EQ(bob_draw(&sharer, back_surface), 1);
    // The pixel is 22, so the sharer draws frame 1: the current frame comes across from the master
    // with the position.
    EXPECT_EQ(back_pixel(40, 30), 22);

    EXPECT_EQ(bob_destroy_shared(&sharer), 1);
    // Destroying a sharer clears its own slots and leaves the master's surfaces alone.
    for (auto* surface : sharer.frame_surfaces) EXPECT_EQ(surface, nullptr);
    surface_fill(back_surface, 0);
    ASSERT_EQ(bob_draw(&master, back_surface), 1) << "the source's frames outlive its sharers";
    // (47, 37) is the last pixel of the master's 8 × 8 frame at (40, 30).
    EXPECT_EQ(back_pixel(47, 37), 22);
    // A plain destroy of a sharer must not release the source's surfaces either.
    ASSERT_EQ(bob_share_frames(&master, &sharer), 1);
    // The master is owned by the fixture and destroyed in TearDown after this.
    EXPECT_EQ(bob_destroy(&sharer), 1);
    EXPECT_EQ(bob_draw(&master, back_surface), 1);
}

// The game's family: a master loaded from the sheet, 100 sharers that each
// get their own sequences, then every sharer and finally the master go
// through bob_destroy_shared. Run under LeakSanitizer this shows that the
// sharers' own sequences are freed and the master's frames and sequences
// freed exactly once.
TEST_F(Bob, AFamilyOfAHundredSharersWithOwnSequencesIsDestroyedWithoutLeaks) {
    sheet grid(4 * 43 + 1, 5 * 29 + 1, pattern);
    bob master;
    // Twenty frames, one for each cell of the 4 × 5 grid, loaded in row order as f % 4, f / 4.
    ASSERT_EQ(bob_create(&master, 0, 0, 42, 28, 20, 0x54, SYSTEM_MEMORY), 1);
    for (int32_t f = 0; f < 20; ++f)
        ASSERT_EQ(bob_load_frame(&master, &grid.bitmap, f, f % 4, f / 4, LOAD_BY_CELL), 1);
    const int32_t master_walk[] = {0, 1, 2, 3};
    ASSERT_EQ(bob_define_anim(&master, 5, 4, master_walk), 1);

    // Static storage keeps the 100 records off the stack and starts them zeroed, so share_frames
    // gets clean records without a create.
    static bob grumbos[50];
    static bob minis[50];
    const int32_t walk[] = {0, 1, 2, 3, 2, 1};
    const int32_t knocked[] = {4, 5, 6, 7, 8, 9, 10, 11};
    const int32_t flung[] = {12, 13, 14, 15};
    const int32_t shrink[] = {16, 17, 18, 19};
    for (int32_t i = 0; i < 50; ++i) {
        ASSERT_EQ(bob_share_frames(&master, &grumbos[i]), 1);
        ASSERT_EQ(bob_define_anim(&grumbos[i], 0, 6, walk), 1);
        ASSERT_EQ(bob_define_anim(&grumbos[i], 1, 8, knocked), 1);
        ASSERT_EQ(bob_share_frames(&master, &minis[i]), 1);
        ASSERT_EQ(bob_define_anim(&minis[i], 0, 6, walk), 1);
        ASSERT_EQ(bob_define_anim(&minis[i], 1, 8, knocked), 1);
        ASSERT_EQ(bob_define_anim(&minis[i], 2, 4, flung), 1);
        ASSERT_EQ(bob_define_anim(&minis[i], 3, 4, shrink), 1);
        // Defining a slot again replaces the sharer's own array.
        ASSERT_EQ(bob_define_anim(&minis[i], 3, 4, shrink), 1);
    }
    // A sharer's own sequence is its own; the master's slot is shared, not copied.
    EXPECT_NE(grumbos[7].anim_sequences[0], master.anim_sequences[0]);
    EXPECT_EQ(grumbos[7].anim_sequences[5], master.anim_sequences[5]);
    // One step with period 1 moves to the second entry of {16, 17, 18, 19}, which is 17.
    bob_select_anim(&minis[3], 3);
    bob_set_anim_period(&minis[3], 1);
    bob_animate(&minis[3]);
    EXPECT_EQ(minis[3].current_frame, 17);

    for (int32_t i = 0; i < 50; ++i) {
        EXPECT_EQ(bob_destroy_shared(&grumbos[i]), 1);
        EXPECT_EQ(bob_destroy_shared(&minis[i]), 1);
    }
    // The master's own sequence survived 100 sharers' destroys.
    ASSERT_NE(master.anim_sequences[5], nullptr);
    EXPECT_EQ(master.anim_sequences[5][3], 3);
    EXPECT_EQ(master.anim_sequences[5][4], BOB_SEQUENCE_END);
    // Frame 19, the last frame loaded, still draws, so no sharer's destroy released the master's
    // surfaces.
    master.current_frame = 19;
    EXPECT_EQ(bob_draw(&master, back_surface), 1);
    // The master is not made through the fixture, so this is its only destroy.
    EXPECT_EQ(bob_destroy_shared(&master), 1);
}

// Released means gone: destroying leaves no handle behind, so destroying the
// same record again (a shutdown after a failed start, a second shutdown)
// releases nothing twice; the sanitizers would see it if it did.
TEST_F(Bob, ADestroyedRecordHoldsNoHandleAndASecondDestroyDoesNothing) {
    const int32_t steps[] = {0, 1, 0};
    bob master;
    ASSERT_EQ(bob_create(&master, 0, 0, 8, 8, 3, 0x54, SYSTEM_MEMORY), 1);
    ASSERT_EQ(bob_define_anim(&master, 2, 3, steps), 1);
    bob sharer;
    ASSERT_EQ(bob_share_frames(&master, &sharer), 1);
    // Slot 4 is the sharer's own array, while slot 2 is the master's, held through the share.
    ASSERT_EQ(bob_define_anim(&sharer, 4, 3, steps), 1);
    // The second round destroys records that are already destroyed; both calls must still return 1
    // and find nothing left to release.
    for (int32_t round = 0; round < 2; ++round) {
        // The sharer goes first, while the master it shares from is still alive.
        EXPECT_EQ(bob_destroy_shared(&sharer), 1) << round;
        EXPECT_EQ(bob_destroy(&master), 1) << round;
        for (const bob* record : {&master, &sharer}) {
            for (auto* surface : record->frame_surfaces) EXPECT_EQ(surface, nullptr);
            for (auto* sequence : record->anim_sequences) EXPECT_EQ(sequence, nullptr);
            // owned_sequences must be 0 as well, so nothing is left marked for a later destroy to
            // release.
            EXPECT_EQ(record->owned_sequences, 0u);
        }
        EXPECT_EQ(bob_draw(&master, back_surface), 0) << "no frame is left to draw";
    }
}

TEST_F(Bob, NullBobsAreRefused) {
    bob& sprite = make(8, 8, 1);
    sheet solid(8, 8, [](int32_t, int32_t) { return 1; });
    EXPECT_EQ(bob_create(nullptr, 0, 0, 8, 8, 1, 0x11, SYSTEM_MEMORY), 0);
    EXPECT_EQ(bob_destroy(nullptr), 0);
    EXPECT_EQ(bob_destroy_shared(nullptr), 0);
    EXPECT_EQ(bob_draw(nullptr, back_surface), 0);
    EXPECT_EQ(bob_draw_scaled(nullptr, 8, 8, back_surface), 0);
    EXPECT_EQ(bob_load_frame(nullptr, &solid.bitmap, 0, 0, 0, LOAD_BY_PIXEL), 0);
    EXPECT_EQ(bob_share_frames(nullptr, &sprite), 0);
    EXPECT_EQ(bob_share_frames(&sprite, nullptr), 0);
    // A refused share leaves the shared bit off the valid record.
    EXPECT_EQ(sprite.attributes & BOB_SHARED_FRAMES, 0u);
}

}  // namespace
