// A whole game through the game's own start-up and frames on the headless
// back end: level 1 on the first frame, releases at the frames and places
// the rules give, six Grumbos past with nobody shooting, the summary, and
// the next game.
#include <gtest/gtest.h>

#include "game/game.h"
#include "game_rules_fixture.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_video.h"
#include "start/start.h"

using namespace rules_test;

namespace {

// Every back-end record fresh, the game's files written, the program
// started as the game's entry starts it.
void start_whole_game() {
    headless_reset();
    headless_input_reset();
    headless_video_reset();
    headless_audio_reset();
    write_game_files();
    start_init(nullptr);
}

TEST(GameRulesScriptedGame, UnopposedWaveEndsTheGameAtTheFrameTheRulesGive) {
    start_whole_game();
    ASSERT_NE(main_window, nullptr);
    // Space held: every title screen returns at its first frame.
    headless_set_key(PLAT_VK_SPACE, true);
    ASSERT_EQ(game_init(), 1);
    EXPECT_TRUE(headless_cursor_hidden());

    reference_random r;
    for (int32_t i = 0; i < GRUMBO_SLOTS; ++i) r.next();  // the minis' starting x

    // Frame 1: every slot is idle, so level 1 begins before anything is drawn.
    const uint64_t slept = headless_slept_ms();
    ASSERT_EQ(game_main(), 1);
    int32_t frame = 1;
    EXPECT_EQ(level, 1);
    EXPECT_GE(headless_slept_ms() - slept, 2000u);
    EXPECT_TRUE(playing(snd_level));
    EXPECT_TRUE(looping(snd_music));
    EXPECT_EQ(wave_size, 10);
    for (int32_t i = 0; i < GRUMBO_SLOTS; ++i)
        EXPECT_EQ(grumbos[i].status, i < 10 ? GRUMBO_WAITING : GRUMBO_IDLE) << i;

    // Level 1: interval 60 − 2 = 58, fall speed (1 / 3 + 1) / 2 + 1 = 1.
    // The spawn clock starts at 1 and counts one per frame, so the release
    // test of frame n sees n: slot k goes at frame 58 × (k + 1).
    const int32_t interval = 58;
    std::vector<int32_t> release_frame;
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t due = interval * (k + 1);
        while (frame < due - 1) {
            ASSERT_EQ(game_main(), 1);
            ++frame;
        }
        EXPECT_EQ(grumbos[k].status, GRUMBO_WAITING) << "slot " << k;
        const int32_t x = r.next() % 570;
        const int32_t vx = 2 - r.next() % 5;
        ASSERT_EQ(game_main(), 1);
        ++frame;
        ASSERT_EQ(grumbos[k].status, GRUMBO_FALLING) << "slot " << k;
        EXPECT_EQ(grumbos[k].vel_x, vx);
        EXPECT_EQ(grumbos[k].vel_y, 1);
        EXPECT_EQ(grumbos[k].pos_y, -49);
        // Released at (x, −50) and moved once in the same frame.
        EXPECT_EQ(grumbos[k].pos_x, x + vx);
    }

    // Nobody shoots. A Grumbo released at frame R is at −50 + (F − R) when
    // frame F begins and is past at the first F where that reaches 480; the
    // sixth (released at 6 × 58) ends the game.
    const int32_t losing_frame = interval * 6 + 530;
    while (!game_over && frame < losing_frame + 10) {
        ASSERT_EQ(game_main(), 1);
        ++frame;
        if (frame == interval + 530) {
            EXPECT_EQ(grumbos_past, 1);
        }
    }
    ASSERT_TRUE(game_over);
    EXPECT_EQ(frame, losing_frame);
    EXPECT_EQ(hit_ratio, 0);  // no missile launched
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(missiles_used, 0);
    EXPECT_EQ(level, 0);
    for (int32_t i = 0; i < GRUMBO_SLOTS; ++i) {
        EXPECT_EQ(grumbos[i].status, GRUMBO_IDLE) << i;
        EXPECT_EQ(minis[i].status, MINI_IDLE) << i;
    }
    for (const bob& m : missiles) EXPECT_EQ(m.status, MISSILE_STATE_READY);

    // The next frame begins a new game.
    ASSERT_EQ(game_main(), 1);
    EXPECT_EQ(level, 1);
    EXPECT_FALSE(game_over);
    EXPECT_TRUE(looping(snd_music));

    game_shutdown();
    start_shutdown();
}

// Escape on the first title screen: no frame loop, the close request queued
// as the title ends and again by the check after it, no play sprite made;
// shutting down twice (after the full game above, too) releases nothing twice.
TEST(GameRulesScriptedGame, EscapeOnTheFirstTitleQueuesTwoCloseRequestsAndShutsDownCleanly) {
    start_whole_game();
    ASSERT_NE(main_window, nullptr);
    headless_set_key(PLAT_VK_ESCAPE, true);
    EXPECT_EQ(game_init(), 0);
    headless_set_key(PLAT_VK_ESCAPE, false);
    int32_t closes = 0;
    plat_message message{};
    while (plat_peek_message(&message))
        if (message.message == PLAT_WM_DESTROY && message.window == main_window) ++closes;
    EXPECT_EQ(closes, 2);
    for (const bob* sprite : {&grumbo_master, &missiles[0], &crosshair})
        EXPECT_EQ(sprite->frame_surfaces[0], nullptr);
    EXPECT_EQ(game_shutdown(), 1);
    EXPECT_EQ(game_shutdown(), 1);
    EXPECT_EQ(start_shutdown(), 1);
    EXPECT_EQ(main_window, nullptr);
}

}  // namespace
