// BOB animation modes, motion against the clip rectangle, sequence storage
// and the reduced-box overlap test. Pure record work: no frame surfaces.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/primitives.h"
#include "sprite/bob.h"

namespace {

// A BOB without frame surfaces (none are needed to animate or move).
struct test_bob {
    // Created with no frame surfaces; frame_count is set afterwards for the animation tests.
    bob sprite;
    test_bob(uint32_t attributes, int32_t frame_count = 0, int32_t width = 42,
             int32_t height = 28) {
        // The memory class is 0 and no surfaces are made, so none is needed.
        EXPECT_EQ(bob_create(&sprite, 0, 0, width, height, 0, static_cast<int32_t>(attributes),
                             0),
                  1);
        // Frame cycling wraps at frame_count, so this sets the range the cycle walks without
        // making any frames.
        sprite.frame_count = frame_count;  // as if that many frames existed
    }
    // Frees any sequences the test defined.
    ~test_bob() { bob_destroy(&sprite); }
    // The frames shown by `calls` successive animate calls.
    std::vector<int32_t> run(int32_t calls) {
        std::vector<int32_t> shown;
        for (int32_t i = 0; i < calls; ++i) {
            EXPECT_EQ(bob_animate(&sprite), 1);
            shown.push_back(sprite.current_frame);
        }
        return shown;
    }
    // Defines the slot, selects it and sets the period, the three steps a test needs before
    // stepping a sequence.
    void sequence(int32_t slot, std::vector<int32_t> frames, int32_t period = 1) {
        ASSERT_EQ(bob_define_anim(&sprite, slot, static_cast<int32_t>(frames.size()),
                                  frames.data()),
                  1);
        bob_select_anim(&sprite, slot);
        bob_set_anim_period(&sprite, period);
    }
};

TEST(BobAnimate, CyclesThroughTheFramesOncePerPeriod) {
    test_bob b(BOB_CYCLE_FRAMES, 6);
    // With period 3 and six frames the frame steps on every third call, as traced below.
    bob_set_anim_period(&b.sprite, 3);
    std::vector<int32_t> shown = b.run(18);
    EXPECT_EQ(shown[1], 0);
    // Calls 1 and 2 leave frame 0; the third call brings the tick to 3, equal to the period, and
    // steps to 1.
    EXPECT_EQ(shown[2], 1) << "the tick is counted before it is compared";
    EXPECT_EQ(shown[5], 2);
    // Call 15 is the fifth step, so frame 5; call 18 makes a sixth step, past frame 5, and wraps
    // to 0.
    EXPECT_EQ(shown[14], 5);
    EXPECT_EQ(shown[17], 0) << "starts over after the last frame";

    // Periods 0 and 1 both step on every call.
    for (int32_t period : {0, 1}) {
        test_bob fast(BOB_CYCLE_FRAMES, 3);
        bob_set_anim_period(&fast.sprite, period);
        // From frame 0 with three frames: 1, 2, then 0 again, then 1.
        EXPECT_EQ(fast.run(4), (std::vector<int32_t>{1, 2, 0, 1})) << period;
    }
}

TEST(BobAnimate, TheFirstAnimationBitSetDecides) {
    // BOB_STILL beats the other two bits and puts the frame back to 0 on every call.
    test_bob still(BOB_STILL | BOB_CYCLE_FRAMES | BOB_PLAY_SEQUENCES, 6);
    still.sprite.current_frame = 4;
    EXPECT_EQ(still.run(3), (std::vector<int32_t>{0, 0, 0}));

    test_bob cycle(BOB_CYCLE_FRAMES | BOB_PLAY_SEQUENCES, 6);
    // Cycling beats sequences: the defined sequence {5, 4, 3} is ignored and the frames count up
    // from 0.
    cycle.sequence(0, {5, 4, 3});
    EXPECT_EQ(cycle.run(2), (std::vector<int32_t>{1, 2}));

    test_bob none(BOB_SHOWN, 6);
    none.sprite.current_frame = 4;
    EXPECT_EQ(none.run(2), (std::vector<int32_t>{4, 4})) << "no animation bit keeps the frame";
}

TEST(BobAnimate, SequencesLoopOrPlayOnceFromTheirSecondEntry) {
    struct {
        const char* what;
        uint32_t once;
        std::vector<int32_t> frames;
        std::vector<int32_t> shown;
        // For example, in "play once" the third call tries to step past 6, sets the flag, and the
        // frame stays 6.
        int32_t finished_on;  // call that sets anim_finished, 0 for never
    } cases[] = {
        {"looping", 0, {0, 1, 2}, {1, 2, 0, 1, 2, 0}, 0},
        {"play once", BOB_PLAY_ONCE, {4, 5, 6}, {5, 6, 6, 6, 6, 6}, 3},
        {"one entry, looping", 0, {9}, {9, 9, 9}, 0},
        {"one entry, once", BOB_PLAY_ONCE, {9}, {9, 9, 9}, 1},
    };
    for (const auto& c : cases) {
        test_bob b(BOB_PLAY_SEQUENCES | c.once);
        b.sequence(2, c.frames);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            bob_animate(&b.sprite);
            EXPECT_EQ(b.sprite.current_frame, c.shown[i]) << c.what << ", call " << i + 1;
            // Once set, the flag is expected to stay set on every later call.
            bool finished = c.finished_on && static_cast<int32_t>(i) + 1 >= c.finished_on;
            EXPECT_EQ(b.sprite.anim_finished, finished ? 1 : 0) << c.what << ", call " << i + 1;
        }
    }
}

TEST(BobAnimate, SelectingRewindsOnlyThePosition) {
    test_bob b(BOB_PLAY_SEQUENCES | BOB_PLAY_ONCE);
    b.sequence(0, {4, 5, 6}, 3);
    ASSERT_EQ(bob_define_anim(&b.sprite, 1, 4, std::vector<int32_t>{10, 11, 12, 13}.data()), 1);
    // Period 3: calls 1 and 2 keep frame 0, call 3 steps to 5 and call 6 to 6, and call 9 finds
    // the end of the play-once sequence and sets the flag.
    EXPECT_EQ(b.run(9), (std::vector<int32_t>{0, 0, 5, 5, 5, 6, 6, 6, 6}));
    EXPECT_EQ(b.sprite.anim_finished, 1);
    // The tick started again after the step on call 9, so this call leaves it at 1.
    b.run(1);  // anim_tick is now 1
    ASSERT_EQ(bob_select_anim(&b.sprite, 1), 1);
    EXPECT_EQ(b.sprite.anim_pos, 0);
    EXPECT_EQ(b.sprite.anim_tick, 1);
    EXPECT_EQ(b.sprite.current_frame, 6) << "the old frame shows until the next step";
    EXPECT_EQ(b.sprite.anim_finished, 1) << "nothing but bob_create clears it";
    // The tick goes on from 1: the first call brings it to 2 and keeps 6, the second reaches 3 and
    // steps to position 1 of the new slot, which is 11.
    EXPECT_EQ(b.run(2), (std::vector<int32_t>{6, 11}));
}

TEST(BobAnimate, SequenceSlotsThatCannotBeSteppedAreRefused) {
    test_bob b(BOB_PLAY_SEQUENCES);
    b.sprite.current_frame = 3;
    // No sequence has been defined in slot 0 yet.
    EXPECT_EQ(bob_animate(&b.sprite), 0) << "empty slot";
    // A zero count with no frames is allowed and stores only the end marker.
    ASSERT_EQ(bob_define_anim(&b.sprite, 0, 0, nullptr), 1);
    ASSERT_NE(b.sprite.anim_sequences[0], nullptr);
    EXPECT_EQ(b.sprite.anim_sequences[0][0], BOB_SEQUENCE_END);
    EXPECT_EQ(bob_animate(&b.sprite), 0) << "empty sequence: nothing to step to";
    EXPECT_EQ(b.sprite.current_frame, 3);

    // The current frame field serves as a one-entry array; the refusals are a slot past the table,
    // a negative slot, a negative count, and a count of 2 with no frames.
    EXPECT_EQ(bob_define_anim(&b.sprite, BOB_ANIM_LIMIT, 1, &b.sprite.current_frame), 0);
    EXPECT_EQ(bob_define_anim(&b.sprite, -1, 1, &b.sprite.current_frame), 0);
    EXPECT_EQ(bob_define_anim(&b.sprite, 0, -1, &b.sprite.current_frame), 0);
    EXPECT_EQ(bob_define_anim(&b.sprite, 0, 2, nullptr), 0);
    EXPECT_EQ(bob_select_anim(&b.sprite, BOB_ANIM_LIMIT), 0);
    EXPECT_EQ(bob_select_anim(&b.sprite, -1), 0);
    // The refused selects leave the slot chosen earlier.
    EXPECT_EQ(b.sprite.current_anim, 0);
}

TEST(BobAnimate, DefineStoresACopyEndedByTheMarker) {
    test_bob b(BOB_PLAY_SEQUENCES);
    std::vector<int32_t> frames = {3, 1, 4};
    ASSERT_EQ(bob_define_anim(&b.sprite, 15, 3, frames.data()), 1);
    // The caller's array is changed after define, to show that the stored sequence does not follow
    // it.
    frames[0] = 99;
    const int32_t* stored = b.sprite.anim_sequences[15];
    ASSERT_NE(stored, nullptr);
    // Four entries: the three frames and the end marker after them.
    EXPECT_EQ(std::vector<int32_t>(stored, stored + 4),
              (std::vector<int32_t>{3, 1, 4, BOB_SEQUENCE_END}));
    // Defining the slot again replaces (and, under LeakSanitizer, frees) the old copy.
    ASSERT_EQ(bob_define_anim(&b.sprite, 15, 1, frames.data()), 1);
    EXPECT_EQ(b.sprite.anim_sequences[15][0], 99);
    EXPECT_EQ(b.sprite.anim_sequences[15][1], BOB_SEQUENCE_END);
}

// A shorter sequence defined into the slot being played starts from its
// beginning; its next step stays inside it (the sanitizer build checks).
TEST(BobAnimate, RedefiningThePlayingSlotShorterStaysInsideIt) {
    test_bob b(BOB_PLAY_SEQUENCES, 10);
    b.sequence(0, {0, 1, 2, 3, 4, 5, 6});
    // Five steps through positions 1 to 5.
    EXPECT_EQ(b.run(5), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    const std::vector<int32_t> shorter = {7, 8};
    ASSERT_EQ(bob_define_anim(&b.sprite, 0, 2, shorter.data()), 1);
    // Redefining the slot in play puts the position back to 0, so the next step goes to position
    // 1, frame 8, then wraps to 7 and back to 8.
    EXPECT_EQ(b.run(3), (std::vector<int32_t>{8, 7, 8}));
}

// One move from (x, y) with velocity (vel_x, vel_y) under the edge bits, and the position and
// velocity expected after it.
struct move_case {
    const char* what;
    uint32_t edges;
    int32_t x, y, vel_x, vel_y, width;
    int32_t want_x, want_y, want_vel_x, want_vel_y;
};

TEST(BobMove, WrapsAndReboundsAgainstTheClipRectangle) {
    // The cases below are worked out against these clip values.
    ASSERT_EQ(clip_left, 0);
    ASSERT_EQ(clip_right, 639);
    ASSERT_EQ(clip_bottom, 479);
    // Worked: wrapping 636 + 4 = 640 passes 639 and goes to -42, minus the width; -41 - 2 = -43 is
    // past -42 and comes back at 639; rebounding 606 + 4 = 610 with width 30 reaches 640, past
    // 639, so the velocity turns while the position stays 610; 609 + 30 = 639 does not.
    const move_case cases[] = {
        {"wrap: past the right edge", BOB_WRAP_X, 636, 0, 4, 0, 42, -42, 0, 4, 0},
        {"wrap: on the right edge stays", BOB_WRAP_X, 635, 0, 4, 0, 42, 639, 0, 4, 0},
        {"wrap: -42 stays", BOB_WRAP_X, -40, 0, -2, 0, 42, -42, 0, -2, 0},
        {"wrap: -43 enters at the right", BOB_WRAP_X, -41, 0, -2, 0, 42, 639, 0, -2, 0},
        {"wrap: never vertical", BOB_WRAP_X, 100, 495, 0, 5, 42, 100, 500, 0, 5},
        {"rebound: ends at 610", BOB_REBOUND, 606, 0, 4, 0, 30, 610, 0, -4, 0},
        {"rebound: ends at 609", BOB_REBOUND, 605, 0, 4, 0, 30, 609, 0, 4, 0},
        {"rebound: left edge", BOB_REBOUND, 2, 10, -3, 0, 30, -1, 10, 3, 0},
        {"rebound: bottom", BOB_REBOUND, 10, 450, 0, 5, 30, 10, 455, 0, -5},
        {"rebound: top", BOB_REBOUND, 10, 1, 0, -2, 30, 10, -1, 0, 2},
        {"wrap wins over rebound", BOB_WRAP_X | BOB_REBOUND, 636, 0, 4, 0, 42, -42, 0, 4, 0},
        {"no edge rule", 0, 636, 470, 4, 20, 42, 640, 490, 4, 20},
    };
    for (const auto& c : cases) {
        // Each case builds a fresh record with the case's width and a height of 28.
        test_bob b(c.edges, 0, c.width, 28);
        bob_set_position(&b.sprite, c.x, c.y);
        bob_set_velocity(&b.sprite, c.vel_x, c.vel_y);
        EXPECT_EQ(bob_move(&b.sprite), 1);
        EXPECT_EQ(b.sprite.pos_x, c.want_x) << c.what;
        EXPECT_EQ(b.sprite.pos_y, c.want_y) << c.what;
        EXPECT_EQ(b.sprite.vel_x, c.want_vel_x) << c.what;
        EXPECT_EQ(b.sprite.vel_y, c.want_vel_y) << c.what;
    }
}

TEST(BobMove, AReboundingBobFarOutsideTurnsOnEveryMoveAndStaysOut) {
    test_bob b(BOB_REBOUND, 0, 30, 24);
    bob_set_position(&b.sprite, 900, 100);
    bob_set_velocity(&b.sprite, 4, 0);
    // Still past the right edge after every move, so each move turns the velocity: 904, 900, 904
    // and so on.
    for (int32_t i = 0; i < 6; ++i) {
        bob_move(&b.sprite);
        EXPECT_GT(b.sprite.pos_x, 609);
    }
    EXPECT_EQ(b.sprite.vel_x, 4) << "six reversals";
    // Six moves that alternate +4 and -4 end back at 900, with the velocity back at +4.
    EXPECT_EQ(b.sprite.pos_x, 900 + 4 - 4 + 4 - 4 + 4 - 4);
}

TEST(BobCollision, ReducedBoxesAnchoredAtTheirCorners) {
    struct {
        int32_t x1, y1, w1, h1, x2, y2, w2, h2, want;
    } cases[] = {
        {0, 0, 32, 32, 20, 0, 32, 32, 1},
        {0, 0, 32, 32, 24, 0, 32, 32, 0},  // reduced parts only touch
        {0, 0, 32, 32, 23, 23, 32, 32, 1},
        {0, 0, 32, 32, 0, 24, 32, 32, 0},
        {24, 0, 32, 32, 0, 0, 32, 32, 0},  // symmetric
        {-23, 0, 32, 32, 0, 0, 32, 32, 1},
        {0, 0, 42, 28, 31, 0, 42, 28, 1},  // 42 → 16: touch at 32
        {0, 0, 42, 28, 32, 0, 42, 28, 0},
        {0, 0, 64, 64, 0, 47, 7, 7, 1},    // 64 → 24, 7 → 3: centres 26 apart
        {0, 0, 64, 64, 0, 48, 7, 7, 0},    // 27 apart, not below 24 + 3
        {0, 0, 7, 7, 5, 5, 7, 7, 1},       // 7 → 3
        {0, 0, 7, 7, 6, 0, 7, 7, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},       // empty boxes never overlap
    };
    // Each case is also printed on failure, so the failing pair can be seen.
    for (const auto& c : cases) {
        EXPECT_EQ(boxes_overlap(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.want)
            << c.x1 << "," << c.y1 << " " << c.w1 << "x" << c.h1 << " vs " << c.x2 << ","
            << c.y2 << " " << c.w2 << "x" << c.h2;
    }
    // Far-apart corners must not overflow into a false hit.
    EXPECT_EQ(boxes_overlap(INT32_MIN, 0, 64, 64, INT32_MAX - 70, 0, 64, 64), 0);

    // The same 32 × 32 boxes as the first two cases, placed through BOB records for bob_hit_test.
    test_bob a(BOB_SHOWN, 0, 32, 32);
    test_bob b(BOB_SHOWN, 0, 32, 32);
    bob_set_position(&b.sprite, 20, 0);
    EXPECT_EQ(bob_hit_test(&a.sprite, &b.sprite), 1);
    bob_set_position(&b.sprite, 24, 0);
    EXPECT_EQ(bob_hit_test(&a.sprite, &b.sprite), 0);
    // A missing second BOB is refused.
    EXPECT_EQ(bob_hit_test(&a.sprite, nullptr), 0);
}

TEST(BobRecord, SettersAndNullBobs) {
    test_bob b(BOB_STILL);
    EXPECT_EQ(bob_show(&b.sprite), 1);
    // Show and hide set and clear only the shown bit and leave BOB_STILL alone.
    EXPECT_EQ(b.sprite.attributes, BOB_STILL | BOB_SHOWN);
    EXPECT_EQ(bob_hide(&b.sprite), 1);
    EXPECT_EQ(b.sprite.attributes, BOB_STILL);
    int32_t frame = 0;
    // Every call in the list runs, so each must refuse a null BOB and return 0.
    for (int32_t result : {bob_animate(nullptr), bob_move(nullptr),
                           bob_define_anim(nullptr, 0, 1, &frame), bob_select_anim(nullptr, 0),
                           bob_set_anim_period(nullptr, 1), bob_set_position(nullptr, 1, 1),
                           bob_set_velocity(nullptr, 1, 1), bob_hide(nullptr), bob_show(nullptr),
                           bob_hit_test(nullptr, &b.sprite)})
        EXPECT_EQ(result, 0);
}

}  // namespace
