// The loaders against the generated image and sound files: every sheet is
// big enough for its grid, so every frame is cut, and every sound loads.
#include <unistd.h>

#include "game_rules_fixture.h"

using namespace rules_test;

namespace {

// The game reads its files from the working folder: start there.
class asset_folder_environment : public game_environment {
public:
    asset_folder_environment() : game_environment(false) {}
    void SetUp() override {
        ASSERT_EQ(chdir(GRUMBO_RULES_ASSET_DIR), 0) << GRUMBO_RULES_ASSET_DIR;
        game_environment::SetUp();
    }
};

::testing::Environment* const env =
    ::testing::AddGlobalTestEnvironment(new asset_folder_environment);

bool frame_has_picture(plat_surface* surface, int32_t w, int32_t h) {
    int32_t pitch = 0;
    uint8_t* pixels = surface_lock(surface, &pitch);
    if (!pixels) return false;
    bool any = false;
    for (int32_t y = 0; y < h && !any; ++y)
        for (int32_t x = 0; x < w && !any; ++x) any = pixels[y * pitch + x] != 0;
    surface_unlock(surface, pixels);
    return any;
}

TEST(GameRulesRealAssets, EveryFrameIsCutAndEverySoundLoads) {
    const struct {
        const char* name;
        const bob* sprite;
    } sprites[] = {{"fire", &fire_sprite},       {"wave", &wave_sprite},
                   {"title", &title_sprite},     {"background", &background_sprite},
                   {"master", &grumbo_master},   {"missile 0", &missiles[0]},
                   {"missile 3", &missiles[3]},  {"crosshair", &crosshair},
                   {"grumbo 49", &grumbos[49]},  {"mini 0", &minis[0]}};
    for (const auto& s : sprites) {
        EXPECT_NE(s.sprite->attributes & BOB_FRAMES_LOADED, 0u) << s.name;
        // A frame whose cell lay past the sheet would stay blank (all transparent).
        for (int32_t k = 0; k < s.sprite->frame_count; ++k)
            EXPECT_TRUE(frame_has_picture(s.sprite->frame_surfaces[k], s.sprite->frame_width,
                                          s.sprite->frame_height))
                << s.name << " frame " << k;
    }
    // bob_load_frame fails on a cell past the sheet; the background would pause.
    EXPECT_EQ(game_environment::slept_while_loading, 0u);
    for (int32_t id : {snd_intro, snd_music, snd_burst, snd_launch, snd_level, snd_hit,
                       snd_hit_alt, snd_mini_hit, snd_escape, snd_mini_escape})
        EXPECT_GE(id, 0);
}

}  // namespace
