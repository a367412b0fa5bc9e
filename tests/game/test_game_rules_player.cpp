// Aiming and launching: the crosshair's clamps, the held button's repeat,
// the fire look of the crosshair, the missile's fall and its burst.
#include "game_rules_fixture.h"

using namespace rules_test;

namespace {

::testing::Environment* const env =
    ::testing::AddGlobalTestEnvironment(new game_environment(true));

class GameRulesPlayer : public ::testing::Test {
protected:
    void SetUp() override { fresh_game(); }

    // One frame of the player's part: input, then the missiles.
    static void frame(bool button_down) {
        headless_input_set_mouse_button(0, button_down);
        player_input();
        missiles_update();
    }
    // Launches the first ready missile with the crosshair at (x, y).
    static void launch_at(int32_t x, int32_t y) {
        bob_set_position(&crosshair, x, y);
        headless_input_set_mouse_button(0, true);
        player_input();
        headless_input_set_mouse_button(0, false);
    }
};

TEST_F(GameRulesPlayer, CrosshairStaysOnScreenHoweverFarTheMouseMoves) {
    struct motion {
        int32_t dx, dy, x, y;
    };
    // From (320, 240); the limits are the screen less the crosshair's 30 × 24.
    const motion cases[] = {
        {0, 0, 320, 240},         {-320, -240, 0, 0},         {-321, -241, 0, 0},
        {290, 216, 610, 456},     {291, 217, 610, 456},       {100000, -100000, 610, 0},
        {INT32_MAX, INT32_MAX, 610, 456}, {INT32_MIN, INT32_MIN, 0, 0},
    };
    for (const motion& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
        bob_set_position(&crosshair, 320, 240);
        headless_input_move_mouse(c.dx, c.dy);
        player_input();
        EXPECT_EQ(crosshair.pos_x, c.x);
        EXPECT_EQ(crosshair.pos_y, c.y);
    }
}

TEST_F(GameRulesPlayer, MissileFallsToTheCrosshairsHeightAndBurstsThere) {
    // Bursts in the first update where pos_y (from −50, +20 a frame) has
    // reached the target: after ceil((y + 50) / 20) frames of falling.
    for (int32_t y : {0, 1, 10, 100, 240, 456}) {
        SCOPED_TRACE(y);
        fresh_game();
        const int32_t x = 77;
        launch_at(x, y);
        ASSERT_EQ(missiles[0].status, MISSILE_STATE_FALLING);
        EXPECT_EQ(missiles[0].pos_x, x);
        EXPECT_EQ(missiles[0].pos_y, -50);
        EXPECT_EQ(missiles_used, 1);
        EXPECT_TRUE(playing(snd_launch));
        const int32_t falling_frames = (y + 50 + 19) / 20;
        for (int32_t f = 0; f < falling_frames; ++f) {
            EXPECT_EQ(missiles[0].pos_y, -50 + 20 * f);
            missiles_update();
            EXPECT_EQ(missiles[0].status, MISSILE_STATE_FALLING) << "frame " << f;
        }
        EXPECT_FALSE(playing(snd_burst));
        missiles_update();
        EXPECT_EQ(missiles[0].status, MISSILE_STATE_BURSTING);
        EXPECT_EQ(missiles[0].pos_y, y);
        EXPECT_EQ(missiles[0].pos_x, x - 5);
        EXPECT_EQ(missiles[0].vel_y, 0);
        EXPECT_TRUE(playing(snd_burst));
    }
}

TEST_F(GameRulesPlayer, BurstLastsThirtySixFramesAndNeverShowsAFrameOutsideTheSheet) {
    // The burst's animation reaches its thirteenth step late or not at all,
    // depending on the tick it started with; try all three.
    for (int32_t tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        fresh_game();
        launch_at(200, 0);
        for (int32_t f = 0; f < 3; ++f) missiles_update();
        missiles[0].anim_tick = tick;
        missiles_update();  // bursts
        ASSERT_EQ(missiles[0].status, MISSILE_STATE_BURSTING);
        for (int32_t f = 1; f <= 35; ++f) {
            missiles_update();
            ASSERT_EQ(missiles[0].status, MISSILE_STATE_BURSTING) << "frame " << f;
            EXPECT_GE(missiles[0].current_frame, 0);
            EXPECT_LT(missiles[0].current_frame, missiles[0].frame_count);
        }
        missiles_update();
        EXPECT_EQ(missiles[0].status, MISSILE_STATE_READY);
    }
}

TEST_F(GameRulesPlayer, HeldButtonLaunchesEverySeventhFrameWhileMissilesAreReady) {
    // Nothing lands: the missiles are launched but never updated.
    std::vector<int32_t> launches;
    for (int32_t f = 1; f <= 30; ++f) {
        const int32_t before = missiles_used;
        headless_input_set_mouse_button(0, true);
        sound_stop_all();
        player_input();
        if (missiles_used != before) {
            launches.push_back(f);
            EXPECT_TRUE(playing(snd_launch));
        } else {
            EXPECT_FALSE(playing(snd_launch)) << "frame " << f;
        }
    }
    // Frames 1, 8, 15, 22; at 29 all four are in the air: nothing counts.
    EXPECT_EQ(launches, (std::vector<int32_t>{1, 8, 15, 22}));
    EXPECT_EQ(missiles_used, 4);
    for (const bob& m : missiles) EXPECT_EQ(m.status, MISSILE_STATE_FALLING);
}

TEST_F(GameRulesPlayer, ReleasingAndPressingAgainLaunchesAtOnceWithTheFirstReadyMissile) {
    frame(true);
    frame(false);
    frame(true);
    EXPECT_EQ(missiles_used, 2);
    // Missile 0 burst and came back: the next launch takes it again before 2.
    missiles[0].status = MISSILE_STATE_READY;
    frame(false);
    frame(true);
    EXPECT_EQ(missiles_used, 3);
    EXPECT_EQ(missiles[0].status, MISSILE_STATE_FALLING);
    EXPECT_EQ(missiles[2].status, MISSILE_STATE_READY);
}

TEST_F(GameRulesPlayer, CrosshairShowsItsFireLookUntilTheSixthFrameAfterRelease) {
    for (int32_t f = 0; f < 3; ++f) {
        frame(true);
        EXPECT_EQ(crosshair.current_anim, 1);
    }
    for (int32_t f = 1; f <= 5; ++f) {
        frame(false);
        EXPECT_EQ(crosshair.current_anim, 1) << "frame " << f << " after release";
    }
    frame(false);
    EXPECT_EQ(crosshair.current_anim, 0);
    EXPECT_EQ(crosshair_flash, -1);
    frame(false);
    EXPECT_EQ(crosshair_flash, -1);
}

TEST_F(GameRulesPlayer, WithoutAnyMovementOrButtonNothingHappens) {
    for (int32_t f = 0; f < 10; ++f) frame(false);
    EXPECT_EQ(crosshair.pos_x, 320);
    EXPECT_EQ(crosshair.pos_y, 240);
    EXPECT_EQ(missiles_used, 0);
    for (const bob& m : missiles) EXPECT_EQ(m.status, MISSILE_STATE_READY);
}

}  // namespace
