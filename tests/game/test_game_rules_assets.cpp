// The game's sprites and pools as the loaders leave them: sizes, frames cut
// from the right cells, attributes, periods, sequences, starting values,
// palettes, and the minis' random starting x.
#include "game_rules_fixture.h"

#include "gfx/palette.h"
#include "gfx/random.h"

using namespace rules_test;

namespace {

::testing::Environment* const env =
    ::testing::AddGlobalTestEnvironment(new game_environment(true));

// The value every pixel of a frame surface holds, or -1 if they differ.
int32_t frame_fill(plat_surface* surface, int32_t w, int32_t h) {
    int32_t pitch = 0;
    uint8_t* pixels = surface_lock(surface, &pitch);
    if (!pixels) return -2;
    int32_t value = pixels[0];
    for (int32_t y = 0; y < h && value >= 0; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (pixels[y * pitch + x] != value) value = -1;
    surface_unlock(surface, pixels);
    return value;
}

// A sequence slot's frames up to the end marker.
std::vector<int32_t> sequence(const bob& sprite, int32_t slot) {
    std::vector<int32_t> out;
    const int32_t* s = sprite.anim_sequences[slot];
    if (!s) return out;
    for (; *s != BOB_SEQUENCE_END && out.size() < 64; ++s) out.push_back(*s);
    return out;
}

struct sprite_case {
    const char* name;
    const bob* sprite;
    int32_t w, h, frames;
    uint32_t attributes;  // before loading sets BOB_FRAMES_LOADED
    int32_t period;
    int32_t x, y;
};

TEST(GameRulesAssets, EverySpriteHasItsSizeFramesAttributesAndStart) {
    const sprite_case cases[] = {
        {"fire", &fire_sprite, 84, 88, 6, 0x14, 3, 0, 0},
        {"wave", &wave_sprite, 140, 198, 2, 0x12, 1, 0, 0},
        {"title", &title_sprite, 200, 74, 1, 0x11, 0, 0, 0},
        {"background", &background_sprite, 318, 198, 1, 0x11, 0, 0, 0},
        {"master", &grumbo_master, 42, 28, 20, 0x54, 0, 0, 0},
        {"missile 0", &missiles[0], 42, 36, 13, 0x54, 3, 320, 0},
        {"missile 3", &missiles[3], 42, 36, 13, 0x54, 3, 320, 0},
        {"crosshair", &crosshair, 30, 24, 15, 0x34, 1, 320, 240},
    };
    for (const sprite_case& c : cases) {
        SCOPED_TRACE(c.name);
        const bob& s = *c.sprite;
        EXPECT_EQ(s.frame_width, c.w);
        EXPECT_EQ(s.frame_height, c.h);
        EXPECT_EQ(s.frame_count, c.frames);
        EXPECT_EQ(s.attributes, c.attributes | BOB_FRAMES_LOADED);
        EXPECT_EQ(s.anim_period, c.period);
        EXPECT_EQ(s.pos_x, c.x);
        EXPECT_EQ(s.pos_y, c.y);
        EXPECT_EQ(s.vel_x, 0);
        EXPECT_EQ(s.vel_y, 0);
        // Frame k is cut from cell (k mod C, k div C), which the sheet fills with k + 1.
        for (int32_t k = 0; k < c.frames; ++k)
            EXPECT_EQ(frame_fill(s.frame_surfaces[k], c.w, c.h), k + 1) << "frame " << k;
    }
    EXPECT_EQ(grumbo_master.status, 0);
    for (const bob& m : missiles) EXPECT_EQ(m.status, MISSILE_STATE_READY);
}

TEST(GameRulesAssets, SequencesAreTheGamesTables) {
    using seq = std::vector<int32_t>;
    EXPECT_EQ(sequence(fire_sprite, 0), (seq{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(sequence(crosshair, 0), (seq{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(sequence(crosshair, 1), (seq{12, 13, 13, 14, 14}));
    EXPECT_EQ(sequence(missiles[2], 0), (seq{0}));
    // Thirteen steps; the last may show nothing outside the sheet's 13 frames.
    seq burst = sequence(missiles[2], 1);
    ASSERT_EQ(burst.size(), 13u);
    EXPECT_EQ(seq(burst.begin(), burst.begin() + 12),
              (seq{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_GE(burst[12], 0);
    EXPECT_LE(burst[12], 12);

    const seq walk{0, 1, 0, 2, 0, 1, 3, 0, 2}, knocked{4, 5, 6, 7, 8, 8, 8};
    for (int32_t i : {0, 49}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sequence(grumbos[i], 0), walk);
        EXPECT_EQ(sequence(grumbos[i], 1), knocked);
        EXPECT_EQ(sequence(minis[i], 0), walk);
        EXPECT_EQ(sequence(minis[i], 1), knocked);
        EXPECT_EQ(sequence(minis[i], 2), (seq{9, 10, 11, 12, 13, 13, 13}));
        EXPECT_EQ(sequence(minis[i], 3), (seq{14, 15, 16, 17, 18, 19, 0}));
        // Each slot holds its own copies, not the master's or a neighbour's.
        EXPECT_NE(grumbos[i].anim_sequences[0], minis[i].anim_sequences[0]);
    }
    EXPECT_NE(grumbos[0].anim_sequences[0], grumbos[1].anim_sequences[0]);
    // The crosshair was animated once at load: the second entry of its aim sequence.
    EXPECT_EQ(crosshair.current_frame, 1);
}

TEST(GameRulesAssets, PoolSlotsShareTheMastersFrames) {
    for (const bob* pool : {grumbos, minis}) {
        for (int32_t i = 0; i < GRUMBO_SLOTS; ++i) {
            const bob& s = pool[i];
            ASSERT_EQ(s.frame_count, 20) << i;
            EXPECT_EQ(s.frame_surfaces[0], grumbo_master.frame_surfaces[0]);
            EXPECT_EQ(s.frame_surfaces[19], grumbo_master.frame_surfaces[19]);
            EXPECT_EQ(s.current_frame, 0);
            EXPECT_EQ(s.attributes, BOB_WRAP_X | BOB_SHOWN | BOB_PLAY_SEQUENCES |
                                        BOB_FRAMES_LOADED | BOB_SHARED_FRAMES);
            EXPECT_EQ(s.anim_period, 3);
            EXPECT_EQ(s.current_anim, 0);
            EXPECT_EQ(s.vel_x, 0);
            EXPECT_EQ(s.vel_y, 0);
        }
    }
}

TEST(GameRulesAssets, MinisStartAtTheFirstFiftyRandomNumbersModSixHundred) {
    // Nothing drew a random number before the minis were built.
    reference_random r;
    for (int32_t i = 0; i < GRUMBO_SLOTS; ++i) {
        const int32_t x = r.next() % 600;
        EXPECT_EQ(game_environment::mini_start_x[i], x) << i;
        EXPECT_EQ(minis[i].pos_y, -50);
    }
    // A second build after a reset, as on every run, draws the same values.
    for (bob& m : minis) bob_destroy_shared(&m);
    game_rules_reset();
    game_create_minis();
    for (int32_t i = 0; i < GRUMBO_SLOTS; ++i)
        EXPECT_EQ(minis[i].pos_x, game_environment::mini_start_x[i]) << i;
}

TEST(GameRulesAssets, TheMissilePaletteIsInForceForPlay) {
    plat_palette_entry palette[PALETTE_SIZE];
    palette_get_all(palette);
    for (int32_t i : {0, 1, 100, 255}) EXPECT_EQ(palette[i].red, sheet_red(TAG_NUKE, i)) << i;
    EXPECT_EQ(game_environment::slept_while_loading, 0u);
}

TEST(GameRulesAssets, SoundsGetTheirVolumeAndRate) {
    const int32_t ids[] = {snd_intro, snd_music,  snd_burst,    snd_launch, snd_level,
                           snd_hit,   snd_hit_alt, snd_mini_hit, snd_escape, snd_mini_escape};
    for (int32_t k = 0; k < 10; ++k) EXPECT_EQ(ids[k], k) << "loaded in table order";
    auto attenuation = [](int32_t id) {
        int32_t value = 1;
        plat_sound_buffer_get_volume(sound_slots[id].buffer, &value);
        return value;
    };
    auto rate = [](int32_t id) {
        uint32_t value = 0;
        plat_sound_buffer_get_frequency(sound_slots[id].buffer, &value);
        return value;
    };
    // Volume 90 of 100 is 3 dB down.
    EXPECT_EQ(attenuation(snd_hit), -300);
    EXPECT_EQ(attenuation(snd_hit_alt), -300);
    EXPECT_EQ(attenuation(snd_mini_hit), -300);
    EXPECT_EQ(attenuation(snd_burst), 0);
    EXPECT_EQ(rate(snd_mini_hit), 22000u);
    EXPECT_EQ(rate(snd_escape), 5000u);
    EXPECT_EQ(rate(snd_mini_escape), 11025u);
}

// Runs last in this program: the pools go away and the master stays usable.
TEST(GameRulesAssets, ZDestroyingThePoolsKeepsTheMastersFramesUntilTheMasterGoes) {
    for (int32_t i = 0; i < GRUMBO_SLOTS; ++i) {
        bob_destroy_shared(&grumbos[i]);
        bob_destroy_shared(&minis[i]);
    }
    EXPECT_EQ(frame_fill(grumbo_master.frame_surfaces[0], 42, 28), 1);
    EXPECT_EQ(frame_fill(grumbo_master.frame_surfaces[19], 42, 28), 20);
    // The destroyers take records already destroyed, and a second call
    // releases nothing twice.
    EXPECT_EQ(game_destroy_grumbos(), 1);
    EXPECT_EQ(grumbo_master.frame_surfaces[0], nullptr);
    EXPECT_EQ(game_destroy_grumbos(), 1);
    EXPECT_EQ(game_destroy_missiles(), 1);
    EXPECT_EQ(game_destroy_missiles(), 1);
}

}  // namespace
