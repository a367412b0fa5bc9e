// Levels, releases, hits, knocked Grumbos and their flung pieces, minis,
// Grumbos getting past and the lost game.
#include "game_rules_fixture.h"

#include <vector>

#include "platform/headless/headless_video.h"

using namespace rules_test;

namespace {

::testing::Environment* const env =
    ::testing::AddGlobalTestEnvironment(new game_environment(true));

// Each test starts from fresh_game(), so rule values and slot states set by one test are not seen
// by the next.
class GameRulesWaves : public ::testing::Test {
protected:
    void SetUp() override { fresh_game(); }
};

// True only when every one of the GRUMBO_SLOTS Grumbos and every mini is in its idle state; one
// busy slot in either array makes it false.
bool every_slot_idle() {
    for (int32_t i = 0; i < GRUMBO_SLOTS; ++i)
        if (grumbos[i].status != GRUMBO_IDLE || minis[i].status != MINI_IDLE) return false;
    return true;
}

// level_advance begins no level while any slot is busy, so tests that climb several levels write 0
// into both status arrays before each advance.
void make_every_slot_idle() {
    for (int32_t i = 0; i < GRUMBO_SLOTS; ++i) grumbos[i].status = minis[i].status = 0;
}

// Picture on the visible screen, as palette indices.
std::vector<uint8_t> screen_indices() {
    // Palette and size are read and then dropped; a failed read is recorded as a test failure, and
    // the vector comes back as the read left it, so callers that index it check its size first.
    std::vector<uint8_t> indices;
    plat_palette_entry palette[256];
    int32_t w = 0, h = 0;
    EXPECT_TRUE(headless_read_indices(&indices, palette, &w, &h));
    return indices;
}

// Scans the half-open box [x0, x1) × [y0, y1) with a fixed row length of 640, so the vector must
// hold a full 640-wide screen.
bool any_non_zero(const std::vector<uint8_t>& screen, int32_t x0, int32_t y0, int32_t x1,
                  int32_t y1) {
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            if (screen[static_cast<size_t>(y) * 640 + x] != 0) return true;
    return false;
}

TEST_F(GameRulesWaves, FirstLevelBeginsWithSoundWipeBannerPauseAndTenWaitingGrumbos) {
    // Both screens start at index 9, not 0, so a black screen afterwards can only come from the
    // level's wipe.
    surface_fill(primary_surface, 9);
    surface_fill(back_surface, 9);
    // A bursting missile, a falling one and a set game_over flag are planted so the test can check
    // that the level start resets each of them.
    burst_at(1, 100, 100);
    missiles[2].status = MISSILE_STATE_FALLING;
    game_over = true;
    const uint64_t slept = headless_slept_ms();

    level_advance();

    EXPECT_EQ(level, 1);
    EXPECT_TRUE(playing(snd_level));
    EXPECT_TRUE(looping(snd_music));
    EXPECT_FALSE(game_over);
    EXPECT_GE(headless_slept_ms() - slept, 2000u);
    // The wipe blackened the screen; the banner was written over it.
    std::vector<uint8_t> screen = screen_indices();
    ASSERT_EQ(screen.size(), 640u * 480u);
    EXPECT_EQ(screen[0], 0);
    // 640 × 479 + 639 is the last pixel, so the wipe reached both corners.
    EXPECT_EQ(screen[640 * 479 + 639], 0);
    EXPECT_TRUE(any_non_zero(screen, 270, 240, 360, 260));
    EXPECT_FALSE(any_non_zero(screen, 180, 270, 460, 290)) << "the warning is for level 4";
    EXPECT_EQ(wave_size, 10);
    EXPECT_EQ(spawned_count, 0);
    // 58 = 60 − 2 × 1 for level 1.
    EXPECT_EQ(spawn_interval, 58);
    EXPECT_EQ(speed_grade, 1);
    for (int32_t i = 0; i < GRUMBO_SLOTS; ++i) {
        EXPECT_EQ(grumbos[i].status, i < 10 ? GRUMBO_WAITING : GRUMBO_IDLE) << i;
        EXPECT_EQ(minis[i].status, MINI_IDLE) << i;
    }
    // Missiles in flight or bursting are called back without bursting.
    for (const bob& m : missiles) EXPECT_EQ(m.status, MISSILE_STATE_READY);
}

TEST_F(GameRulesWaves, LevelFourBannerCarriesTheWarning) {
    level = 3;
    level_advance();
    ASSERT_EQ(level, 4);
    EXPECT_TRUE(any_non_zero(screen_indices(), 180, 270, 460, 290));
    // Only level 1 starts the music.
    EXPECT_FALSE(looping(snd_music));
}

// Each busy status of both arrays is tried, at slot 0, slot 49 and slots between, so neither end
// of the scan is left out.
TEST_F(GameRulesWaves, NoLevelBeginsWhileAnySlotIsBusy) {
    struct busy {
        bool mini;
        int32_t slot, status;
    };
    const busy cases[] = {{false, 49, GRUMBO_KNOCKED}, {false, 0, GRUMBO_WAITING},
                          {false, 25, GRUMBO_FALLING}, {true, 0, MINI_FLUNG},
                          {true, 49, MINI_SHRINKING},  {true, 7, MINI_DYING},
                          {true, 30, MINI_FALLING}};
    for (const busy& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.mini ? "mini " : "grumbo ") << c.slot);
        // The cases share one test, so SetUp runs only once and each case clears the field itself.
        fresh_game();
        (c.mini ? minis : grumbos)[c.slot].status = c.status;
        const uint64_t slept = headless_slept_ms();
        level_advance();
        EXPECT_EQ(level, 0);
        // An unchanged sleep total shows that no level-start pause ran.
        EXPECT_EQ(headless_slept_ms(), slept);
        EXPECT_FALSE(playing(snd_level));
    }
}

TEST_F(GameRulesWaves, LevelsGrowLargerAndFasterUpToLevelTwentyFive) {
    for (int32_t expect_level = 1; expect_level <= 25; ++expect_level) {
        SCOPED_TRACE(expect_level);
        make_every_slot_idle();
        level_advance();
        ASSERT_EQ(level, expect_level);
        // Size is 10 × level capped at 50; the interval is 60 − 2 × level with a floor of 10, for
        // example level 7 gives 46 and level 25 gives 10.
        const int32_t size = expect_level * 10 < 50 ? expect_level * 10 : 50;
        const int32_t interval = 60 - 2 * expect_level > 10 ? 60 - 2 * expect_level : 10;
        EXPECT_EQ(wave_size, size);
        EXPECT_EQ(spawn_interval, interval);
        // Release one: its fall speed is (level / 3 + 1) / 2 + 1.
        spawn_clock = interval * 3;
        wave_update();
        ASSERT_EQ(grumbos[0].status, GRUMBO_FALLING);
        // Level 1 gives (0 + 1) / 2 + 1 = 1, level 3 gives (1 + 1) / 2 + 1 = 2, and level 25 gives
        // (8 + 1) / 2 + 1 = 5.
        EXPECT_EQ(grumbos[0].vel_y, (expect_level / 3 + 1) / 2 + 1);
    }
    // The progression as players know it.
    struct anchor {
        int32_t level, wave, interval, speed;
    };
    const anchor anchors[] = {{1, 10, 58, 1},  {2, 20, 56, 1},  {3, 30, 54, 2},
                              {4, 40, 52, 2},  {5, 50, 50, 2},  {8, 50, 44, 2},
                              {9, 50, 42, 3},  {14, 50, 32, 3}, {15, 50, 30, 4},
                              {20, 50, 20, 4}, {25, 50, 10, 5}};
    // The climb starts over from level 0; each anchor's level is higher than the last, so the loop
    // always advances at least once, and it clears slot 0 again before that anchor's release.
    fresh_game();
    for (const anchor& a : anchors) {
        SCOPED_TRACE(a.level);
        while (level < a.level) {
            make_every_slot_idle();
            level_advance();
        }
        spawn_clock = spawn_interval;
        wave_update();
        EXPECT_EQ(wave_size, a.wave);
        EXPECT_EQ(spawn_interval, a.interval);
        EXPECT_EQ(grumbos[0].vel_y, a.speed);
    }
    // Past level 25 the interval stays at 10.
    make_every_slot_idle();
    // Level 26 would give 60 − 52 = 8, which the floor raises to 10.
    level_advance();
    EXPECT_EQ(spawn_interval, 10);
}

TEST_F(GameRulesWaves, WipeIsSkippedWhenTheScreenCannotBeLocked) {
    surface_fill(primary_surface, 9);
    // Someone else holds the screen's memory: the level must begin all the same.
    int32_t pitch = 0;
    // The test keeps the screen locked through the level start, so the wipe's own lock fails.
    uint8_t* held = surface_lock(primary_surface, &pitch);
    ASSERT_NE(held, nullptr);
    level_advance();
    EXPECT_EQ(level, 1);
    EXPECT_EQ(wave_size, 10);
    EXPECT_EQ(held[0], 9) << "no wipe ran on memory the game did not lock";
    surface_unlock(primary_surface, held);
}

TEST_F(GameRulesWaves, GrumbosAreReleasedInOrderAtMultiplesOfTheInterval) {
    level_advance();  // level 1: interval 58, ten waiting, fall speed 1
    reference_random r;
    const int32_t interval = 58;
    // Starting two below the first multiple gives two frames (clock 56 and 57) that must release
    // nothing.
    spawn_clock = interval - 2;
    for (int32_t slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        // The frames before a multiple release nothing.
        while (spawn_clock % interval != 0) {
            wave_update();
            EXPECT_EQ(grumbos[slot].status, GRUMBO_WAITING);
        }
        // The draws are made in the game's order, x first and then vx: x lies in 0..569 and vx = 2
        // − (0..4) lies in −2..2.
        const int32_t x = r.next() % 570;
        const int32_t vx = 2 - r.next() % 5;
        wave_update();
        ASSERT_EQ(grumbos[slot].status, GRUMBO_FALLING);
        EXPECT_EQ(spawned_count, slot + 1);
        EXPECT_EQ(grumbos[slot].vel_x, vx);
        EXPECT_EQ(grumbos[slot].vel_y, 1);
        // Released at (x, −50), then moved once in the same frame.
        EXPECT_EQ(grumbos[slot].pos_x, x + vx);
        EXPECT_EQ(grumbos[slot].pos_y, -50 + 1);
        EXPECT_EQ(grumbos[slot].current_anim, 0);
    }
    // A slot that is not waiting holds the queue until it is.
    grumbos[3].status = GRUMBO_IDLE;
    spawn_clock = interval * 10;
    wave_update();
    EXPECT_EQ(spawned_count, 3);
    grumbos[3].status = GRUMBO_WAITING;
    spawn_clock = interval * 11;
    wave_update();
    EXPECT_EQ(spawned_count, 4);
    EXPECT_EQ(grumbos[3].status, GRUMBO_FALLING);
}

// Once the clock reaches 10000 it is replaced by 1 before the release test, so 1 through 9 pass
// with no release and the first release comes when the test sees 10.
TEST_F(GameRulesWaves, SpawnClockSkipsTenThousand) {
    level_advance();
    spawn_interval = 10;
    spawn_clock = 9999;
    wave_update();
    EXPECT_EQ(spawn_clock, 10000);
    wave_update();  // 10000 becomes 1 before the test: no release
    EXPECT_EQ(spawned_count, 0);
    EXPECT_EQ(spawn_clock, 2);
    while (spawn_clock < 10) wave_update();
    EXPECT_EQ(spawned_count, 0);
    wave_update();
    EXPECT_EQ(spawned_count, 1);
}

TEST_F(GameRulesWaves, GrumbosWrapAtTheSidesAndArePastOnlyAtTheBottom) {
    // 639 + 2 = 641 comes out at −42, and −42 − 1 = −43 comes out at 639: the wrap moves a Grumbo
    // across to the other side.
    falling_grumbo(0, 639, 100, 2, 1);
    falling_grumbo(1, -42, 100, -1, 1);
    // This Grumbo moves 478 → 479 → 480, and is counted past only on the following frame, the
    // first to start at 480; its velocities are zeroed and the escape sound plays.
    falling_grumbo(2, 300, 478, 0, 1);
    wave_update();
    EXPECT_EQ(grumbos[0].pos_x, -42);
    EXPECT_EQ(grumbos[1].pos_x, 639);
    EXPECT_EQ(grumbos[2].pos_y, 479);
    EXPECT_EQ(grumbos_past, 0);
    wave_update();
    EXPECT_EQ(grumbos[2].pos_y, 480);
    EXPECT_EQ(grumbos_past, 0) << "past only when a frame starts at 480";
    wave_update();
    EXPECT_EQ(grumbos[2].status, GRUMBO_IDLE);
    EXPECT_EQ(grumbos[2].vel_x, 0);
    EXPECT_EQ(grumbos[2].vel_y, 0);
    EXPECT_EQ(grumbos_past, 1);
    EXPECT_TRUE(playing(snd_escape));
    EXPECT_FALSE(playing(snd_mini_escape));

    // A mini that gets past adds to the same counter but plays its own sound.
    falling_mini(5, 100, 480);
    wave_update();
    EXPECT_EQ(minis[5].status, MINI_IDLE);
    EXPECT_EQ(grumbos_past, 2);
    EXPECT_TRUE(playing(snd_mini_escape));
}

TEST_F(GameRulesWaves, OneBurstKnocksOutEveryTargetItOverlaps) {
    level = 2;
    burst_at(0, 300, 200);
    falling_grumbo(0, 300, 200);
    falling_grumbo(1, 310, 205);
    falling_grumbo(2, 290, 195);
    falling_mini(3, 310, 210);
    falling_grumbo(4, 0, 0);   // far away
    falling_mini(4, 600, 400);
    // Hits are handled from slot 49 down, three draws per big Grumbo.
    reference_random r;
    bool hit_played = false, alt_played = false;
    for (int32_t n = 0; n < 3; ++n) {
        (r.next() % 5 > 0 ? hit_played : alt_played) = true;
        r.next();
        r.next();
    }
    wave_update();
    // Four kills: three Grumbos and the mini in slot 3; each Grumbo hit flings the mini in its own
    // slot (animation 2).
    EXPECT_EQ(kills, 4);
    for (int32_t i : {0, 1, 2}) {
        EXPECT_EQ(grumbos[i].status, GRUMBO_KNOCKED) << i;
        EXPECT_EQ(minis[i].status, MINI_FLUNG) << i;
        EXPECT_EQ(grumbos[i].current_anim, 1);
        EXPECT_EQ(minis[i].current_anim, 2);
    }
    EXPECT_EQ(minis[3].status, MINI_DYING);
    EXPECT_EQ(minis[3].current_anim, 1);
    EXPECT_EQ(grumbos[4].status, GRUMBO_FALLING);
    EXPECT_EQ(minis[4].status, MINI_FALLING);
    EXPECT_TRUE(playing(snd_mini_hit));
    EXPECT_EQ(playing(snd_hit), hit_played);
    EXPECT_EQ(playing(snd_hit_alt), alt_played);
}

TEST_F(GameRulesWaves, TwoBurstsOverOneTargetCountTwiceAndThrowThePieceAgain) {
    burst_at(0, 300, 200);
    burst_at(3, 305, 205);
    falling_grumbo(10, 300, 200);
    falling_mini(20, 310, 210);
    reference_random r;
    // The second hit uses a sound draw and then a fresh throw, so the first hit's vx and vy are
    // overwritten.
    for (int32_t n = 0; n < 3; ++n) r.next();  // the first hit's throw
    r.next();
    const int32_t vx = 5 - r.next() % 10;
    const int32_t vy = -5 - r.next() % 5;
    wave_update();
    // Each burst counts every target it overlaps, so two Grumbo hits and two mini hits make 4.
    EXPECT_EQ(kills, 4);
    EXPECT_EQ(minis[20].status, MINI_DYING);
    ASSERT_EQ(minis[10].status, MINI_FLUNG);
    // The second throw is the one that stands: placed at the Grumbo, moved once.
    EXPECT_EQ(minis[10].vel_x, vx);
    EXPECT_EQ(minis[10].vel_y, vy);
    EXPECT_EQ(minis[10].pos_x, 300 + vx);
    EXPECT_EQ(minis[10].pos_y, 200 + vy);
}

TEST_F(GameRulesWaves, TargetsOutsideTheBurstOrNotFallingAreNotHit) {
    burst_at(0, 300, 200);
    // 120 pixels below the burst lies outside its hit box, and only falling targets are hit: a
    // waiting Grumbo or a shrinking mini at the burst's own spot is not.
    falling_grumbo(0, 300, 320);  // just below the burst's reduced box
    grumbos[1].status = GRUMBO_WAITING;
    bob_set_position(&grumbos[1], 300, 200);
    minis[2].status = MINI_SHRINKING;
    bob_set_position(&minis[2], 300, 200);
    // Only a bursting missile hits anything, so the Grumbo in slot 3 at (0, 0) keeps falling.
    missiles[1].status = MISSILE_STATE_FALLING;  // a falling missile hits nothing
    missiles[1].pos_x = 0;
    missiles[1].pos_y = 0;
    falling_grumbo(3, 0, 0);
    wave_update();
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(grumbos[0].status, GRUMBO_FALLING);
    EXPECT_EQ(grumbos[3].status, GRUMBO_FALLING);
}

// What becomes of a hit Grumbo's piece at each level.
struct piece_case {
    int32_t level;
    int32_t mini_speed;  // −1: the piece vanishes
};

class GameRulesPiece : public ::testing::TestWithParam<piece_case> {
protected:
    void SetUp() override { fresh_game(); }
};

TEST_P(GameRulesPiece, KnockedEighteenFramesThenThePieceVanishesOrBecomesAMini) {
    const piece_case c = GetParam();
    level = c.level;
    // Near x = 560 a throw of up to +5 pushes the piece against the 574 clamp.
    const int32_t gx = 560, gy = 150;  // near the right edge: the clamp shows
    burst_at(0, gx, gy);
    falling_grumbo(7, gx, gy, 2, 3);
    reference_random r;
    // The first draw is the hit-sound choice; the piece's throw uses the two after it.
    r.next();
    int32_t vx = 5 - r.next() % 10;
    int32_t vy = -5 - r.next() % 5;
    wave_update();  // the hit frame
    ASSERT_EQ(grumbos[7].status, GRUMBO_KNOCKED);
    EXPECT_EQ(grumbos[7].vel_x, 0);
    EXPECT_EQ(grumbos[7].vel_y, 0);
    // The burst is called back so that it does not hit again on later frames.
    missiles[0].status = MISSILE_STATE_READY;
    int32_t x = gx + vx, y = gy + vy;

    // 18 knocked frames: the Grumbo stays put, the piece rises, slows and falls.
    for (int32_t f = 1; f <= 18; ++f) {
        SCOPED_TRACE(f);
        // Model of the piece: vy, which starts at −5..−9, rises by one each frame until it reaches
        // 0 and then stays there; on the frame after it reaches 0, vx is zeroed. With vy = −7 the
        // piece climbs 6 + 5 + … + 0 = 21 pixels over frames 1 to 7.
        if (vy != 0)
            ++vy;
        else
            vx = 0;
        // The clamp to 0..574 is applied before the move, so it acts on the previous frame's x.
        x = x > 574 ? 574 : x < 0 ? 0 : x;
        x += vx;
        y += vy;
        wave_update();
        EXPECT_EQ(grumbos[7].status, GRUMBO_KNOCKED);
        EXPECT_EQ(grumbos[7].user_counters[0], f);
        EXPECT_EQ(grumbos[7].pos_x, gx);
        EXPECT_EQ(grumbos[7].pos_y, gy);
        EXPECT_EQ(minis[7].status, MINI_FLUNG);
        EXPECT_EQ(minis[7].pos_x, x);
        EXPECT_EQ(minis[7].pos_y, y);
    }
    // The 19th frame ends the knock and frees the Grumbo's slot; its kill was counted on the hit
    // frame.
    wave_update();
    EXPECT_EQ(grumbos[7].status, GRUMBO_IDLE);
    EXPECT_EQ(kills, 1);
    if (c.mini_speed < 0) {
        EXPECT_EQ(minis[7].status, MINI_IDLE);
        EXPECT_TRUE(every_slot_idle());
        return;
    }
    // From level 4: 18 frames of shrinking, then a mini falling at level / 3.
    ASSERT_EQ(minis[7].status, MINI_SHRINKING);
    EXPECT_EQ(minis[7].current_anim, 3);
    for (int32_t f = 1; f <= 18; ++f) {
        wave_update();
        EXPECT_EQ(minis[7].status, MINI_SHRINKING) << f;
        EXPECT_EQ(minis[7].user_counters[0], f);
    }
    // After 18 shrinking frames the mini falls straight down at level / 3: level 4 gives 1, level
    // 6 gives 2, level 9 gives 3.
    wave_update();
    ASSERT_EQ(minis[7].status, MINI_FALLING);
    EXPECT_EQ(minis[7].current_anim, 0);
    EXPECT_EQ(minis[7].vel_x, 0);
    EXPECT_EQ(minis[7].vel_y, c.mini_speed);
    const int32_t before = minis[7].pos_y;
    wave_update();
    EXPECT_EQ(minis[7].pos_y, before + c.mini_speed);

    // A burst over the mini: it dies for 18 frames, then its slot is free.
    burst_at(2, minis[7].pos_x - 5, minis[7].pos_y - 5);
    wave_update();
    EXPECT_EQ(kills, 2);
    ASSERT_EQ(minis[7].status, MINI_DYING);
    missiles[2].status = MISSILE_STATE_READY;
    for (int32_t f = 1; f <= 18; ++f) {
        wave_update();
        EXPECT_EQ(minis[7].status, MINI_DYING) << f;
    }
    wave_update();
    EXPECT_EQ(minis[7].status, MINI_IDLE);
    EXPECT_TRUE(every_slot_idle());
}

// Levels 1 and 3 lie below the first level with minis and level 4 is that first level; 5, 6 and 9
// show the level / 3 speed step.
INSTANTIATE_TEST_SUITE_P(Levels, GameRulesPiece,
                         ::testing::Values(piece_case{1, -1}, piece_case{3, -1},
                                           piece_case{4, 1}, piece_case{5, 1},
                                           piece_case{6, 2}, piece_case{9, 3}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

// The lost game: the summary's figures and a clean field after it.
struct loss_case {
    int32_t kills, missiles_used, hit_ratio;
};

class GameRulesLoss : public ::testing::TestWithParam<loss_case> {
protected:
    void SetUp() override { fresh_game(); }
};

TEST_P(GameRulesLoss, SixPastEndTheGameWithTheSummaryAndACleanField) {
    const loss_case c = GetParam();
    // Three advances reach level 3, whose wave is 30.
    for (int32_t l = 0; l < 3; ++l) {
        make_every_slot_idle();
        level_advance();
    }
    ASSERT_EQ(wave_size, 30);
    kills = c.kills;
    missiles_used = c.missiles_used;
    // With five already past, the Grumbo placed at 480 is the sixth, and that ends the game within
    // this frame.
    grumbos_past = 5;
    // A busy field: every kind of slot and missile state.
    grumbos[3].status = GRUMBO_KNOCKED;
    minis[3].status = MINI_FLUNG;
    minis[12].status = MINI_SHRINKING;
    falling_mini(20, 100, 100);
    burst_at(1, 400, 400);
    missiles[2].status = MISSILE_STATE_FALLING;
    falling_grumbo(0, 200, 480);
    // The loss resets level, counters and interval, but the spawn clock only advances as it does
    // every frame.
    const int32_t spawn_clock_before = spawn_clock;
    const uint64_t slept = headless_slept_ms();

    wave_update();

    EXPECT_TRUE(game_over);
    EXPECT_EQ(hit_ratio, c.hit_ratio);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(grumbos_past, 0);
    EXPECT_EQ(spawn_interval, 60);
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(missiles_used, 0);
    EXPECT_EQ(spawn_clock, spawn_clock_before + 1) << "the spawn clock runs on across games";
    // Three 1000 ms summary lines and the 2000 ms pause.
    EXPECT_GE(headless_slept_ms() - slept, 5000u);
    EXPECT_TRUE(every_slot_idle());
    for (const bob& m : missiles) EXPECT_EQ(m.status, MISSILE_STATE_READY);
    // The summary is on the visible screen after the wipe.
    std::vector<uint8_t> screen = screen_indices();
    EXPECT_EQ(screen[0], 0);
    EXPECT_TRUE(any_non_zero(screen, 190, 240, 450, 375));

    // The next frame's level start begins a new game at level 1.
    level_advance();
    EXPECT_EQ(level, 1);
    EXPECT_FALSE(game_over);
    EXPECT_EQ(wave_size, 10);
}

// Expected ratios worked out by hand: kills ÷ launches × 100, cut to a whole
// number. 29 of 100 gives 28: 0.29 × 100 falls just short of 29 in double
// precision, so the order of the operations shows.
INSTANTIATE_TEST_SUITE_P(Ratios, GameRulesLoss,
                         ::testing::Values(loss_case{0, 0, 0}, loss_case{5, 0, 0},
                                           loss_case{3, 4, 75}, loss_case{1, 3, 33},
                                           loss_case{2, 3, 66}, loss_case{7, 3, 233},
                                           loss_case{4000, 1000, 400},
                                           loss_case{29, 100, 28}));

TEST_F(GameRulesWaves, TwoPastInOneFrameAtFiveStillEndTheGame) {
    level_advance();
    grumbos_past = 5;
    falling_grumbo(0, 100, 480);
    // A mini already below 480 also counts; with five past, two more in one frame still end the
    // game, and the counter goes back to 0.
    falling_mini(1, 300, 490);
    wave_update();
    EXPECT_TRUE(game_over);
    EXPECT_EQ(grumbos_past, 0);
    EXPECT_TRUE(every_slot_idle());
}

TEST_F(GameRulesWaves, FivePastDoNotEndTheGame) {
    level_advance();
    // 4 + 1 = 5 stays below the limit of six.
    grumbos_past = 4;
    falling_grumbo(0, 100, 480);
    wave_update();
    EXPECT_FALSE(game_over);
    EXPECT_EQ(grumbos_past, 5);
    EXPECT_EQ(level, 1);
}

}  // namespace
