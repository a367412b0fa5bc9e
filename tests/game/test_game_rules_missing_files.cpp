// The game started in a folder without its images and sounds: every sprite
// exists with unfilled frames, every sound id is −1 and never reaches the
// sound slots, the background loader pauses, and play goes on.
#include "game_rules_fixture.h"

using namespace rules_test;

namespace {

::testing::Environment* const env =
    ::testing::AddGlobalTestEnvironment(new game_environment(false));

TEST(GameRulesMissingFiles, SpritesExistWithoutFramesAndSoundsStayUnloaded) {
    for (int32_t id : {snd_intro, snd_music, snd_burst, snd_launch, snd_level, snd_hit,
                       snd_hit_alt, snd_mini_hit, snd_escape, snd_mini_escape})
        EXPECT_EQ(id, -1);
    // No slot was claimed by a failed load, and none was touched.
    for (const sound_slot& slot : sound_slots) EXPECT_EQ(slot.buffer, nullptr);
    EXPECT_EQ(game_sound_play(-1, 0), 1);

    for (const bob* s : {&fire_sprite, &wave_sprite, &title_sprite, &background_sprite,
                         &grumbo_master, &missiles[0], &crosshair}) {
        EXPECT_EQ(s->attributes & BOB_FRAMES_LOADED, 0u);
        EXPECT_NE(s->frame_surfaces[0], nullptr);
    }
    EXPECT_EQ(grumbos[5].frame_surfaces[3], grumbo_master.frame_surfaces[3]);
    EXPECT_EQ(missiles[2].status, MISSILE_STATE_READY);
    // Only the background reacts to a missing picture: one 5000 ms pause.
    EXPECT_EQ(game_environment::slept_while_loading, 5000u);
}

TEST(GameRulesMissingFiles, ASilentGameIsPlayedAndLostAsUsual) {
    fresh_game();
    level_advance();
    ASSERT_EQ(level, 1);
    // Launch, burst over a Grumbo, lose the game: every step that would play a sound.
    falling_grumbo(0, 300, 100, 0, 0);
    bob_set_position(&crosshair, 305, 100);
    headless_input_set_mouse_button(0, true);
    player_input();
    headless_input_set_mouse_button(0, false);
    ASSERT_EQ(missiles_used, 1);
    for (int32_t f = 0; f < 9; ++f) missiles_update();  // 8 falling, then the burst
    ASSERT_EQ(missiles[0].status, MISSILE_STATE_BURSTING);
    wave_update();
    EXPECT_EQ(kills, 1);
    grumbos_past = 5;
    falling_grumbo(1, 10, 480);
    wave_update();
    EXPECT_TRUE(game_over);
    EXPECT_EQ(hit_ratio, 100);
}

}  // namespace
