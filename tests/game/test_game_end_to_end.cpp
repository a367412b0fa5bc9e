// The whole program on the headless back end with the generated assets: the
// title screen, space, a scripted player who aims at the lowest Grumbo and
// plays into level 4, then stops shooting until six get past; the summary,
// the title screen again, Escape and shut-down. Also: replays of one script
// give the same pictures and the same audio, and a replay with nowhere to
// write does not start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/assets.h"
#include "game/player.h"
#include "game/screens.h"
#include "game/waves.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_input.h"
#include "platform/headless/headless_video.h"
#include "tests/game/test_game_screens_fixture.h"
#include "tools/replay/replay.h"

using screens_test::glyphs_shown;

namespace {

std::vector<uint8_t> screen_now() {
    std::vector<uint8_t> pixels;
    headless_read_indices(&pixels, nullptr, nullptr, nullptr);
    return pixels;
}

// Pixels that differ between two pictures inside a box.
int32_t changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int32_t x0,
                int32_t y0, int32_t x1, int32_t y1) {
    int32_t count = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) count += a[y * 640 + x] != b[y * 640 + x];
    return count;
}

class GameEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(GRUMBO_TEST_ASSET_DIR "/title2.bmp"));
        start_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(GRUMBO_TEST_ASSET_DIR);
    }
    void TearDown() override { std::filesystem::current_path(start_dir_); }
    std::filesystem::path start_dir_;
};

// The player: every frame of play, steer towards where the lowest falling
// target will be when a missile gets there, and fire when a missile is ready.
struct aim_player {
    std::vector<int64_t> last_shot = std::vector<int64_t>(2 * GRUMBO_SLOTS, -1000);

    void frame(int64_t now) {
        const bob* best = nullptr;
        int32_t best_key = -1;
        for (int32_t i = 0; i < GRUMBO_SLOTS; ++i) {
            const bob* candidates[2] = {&grumbos[i], &minis[i]};
            const bool falling[2] = {grumbos[i].status == GRUMBO_FALLING,
                                     minis[i].status == MINI_FALLING};
            for (int32_t k = 0; k < 2; ++k) {
                if (!falling[k] || candidates[k]->pos_y < -20 || candidates[k]->pos_y > 400) continue;
                if (now - last_shot[k * GRUMBO_SLOTS + i] < 30) continue;
                if (!best || candidates[k]->pos_y > best->pos_y) {
                    best = candidates[k];
                    best_key = k * GRUMBO_SLOTS + i;
                }
            }
        }
        if (!best) return;
        int32_t y = best->pos_y;
        int32_t x = best->pos_x;
        for (int32_t pass = 0; pass < 2; ++pass) {   // lead the target by the missile's fall time
            const int32_t t = (y + 50) / MISSILE_FALL_SPEED + 2;
            y = best->pos_y + best->vel_y * t;
            x = best->pos_x + best->vel_x * t;
        }
        headless_input_move_mouse(x - crosshair.pos_x, y - 4 - crosshair.pos_y);
        bool ready = false;
        for (const bob& m : missiles) ready = ready || m.status == MISSILE_STATE_READY;
        if (ready && std::abs(x - crosshair.pos_x) < 8 && std::abs(y - 4 - crosshair.pos_y) < 8) {
            headless_input_set_mouse_button(0, true);
            headless_input_set_mouse_button(0, false);
            last_shot[best_key] = now;
        }
    }
};

TEST_F(GameEndToEnd, TitlePlayIntoLevelFourLoseSummaryTitleEscape) {
    enum class phase { first_title, playing, losing, second_title } at = phase::first_title;
    std::vector<uint8_t> flip_806, flip_807, flip_849, flip_850;
    int32_t wave_changes_806_807 = -1, wave_changes_807_808 = -1, logo_850 = -1, logo_851 = -1;
    aim_player player;
    int32_t kills_at_loss = -1, missiles_at_loss = -1, ratio_at_loss = -1;
    bool summary_checked = false, warning_checked = false, banner_one_checked = false;
    int32_t status_checks = 0;
    uint64_t second_title_start = 0;
    int32_t highest_level = 0;

    replay_script script;   // the player is written in code: no events
    replay_options options;
    options.grace_frames = 30000;
    uint64_t quiet_ms = 0;   // game time since the last picture was shown
    options.on_frame = [&](uint64_t frame) {
        quiet_ms = 0;
        switch (at) {
        case phase::first_title: {
            // The figure waves at 808 (the fire burns on, so look where only it is)
            // and the logo comes at 851.
            const std::vector<uint8_t> now = screen_now();
            if (frame == 806) flip_806 = now;
            if (frame == 807) {
                flip_807 = now;
                wave_changes_806_807 = changed(flip_806, now, 160, 260, 470, 395);
            }
            if (frame == 808) wave_changes_807_808 = changed(flip_807, now, 160, 260, 470, 395);
            if (frame == 849) flip_849 = now;
            if (frame == 850) flip_850 = now, logo_850 = changed(flip_849, now, 25, 10, 615, 250);
            if (frame == 851) {
                logo_851 = changed(flip_850, now, 25, 10, 615, 250);
                headless_set_key(PLAT_VK_SPACE, true);
            }
            if (level >= 1) {
                headless_set_key(PLAT_VK_SPACE, false);
                at = phase::playing;
            }
            break;
        }
        case phase::playing:
            highest_level = std::max(highest_level, level);
            // The status line tells the counts of the frame just shown.
            if (frame % 97 == 0 && kills > 0) {
                const std::vector<uint8_t> now = screen_now();
                EXPECT_TRUE(glyphs_shown(now, std::to_string(kills).c_str(), 30, 23, TEXT_GREEN));
                EXPECT_TRUE(glyphs_shown(now, std::to_string(missiles_used).c_str(), 140, 460,
                                         TEXT_GREEN));
                ++status_checks;
            }
            if (level >= 4) at = phase::losing;
            else player.frame(static_cast<int64_t>(frame));
            break;
        case phase::losing:
            // Hands off: six get past and the game is lost.
            if (grumbos_past > 0 || kills > 0) {
                kills_at_loss = kills;
                missiles_at_loss = missiles_used;
            }
            if (game_over) {
                at = phase::second_title;
                second_title_start = frame;
            }
            break;
        case phase::second_title:
            if (frame == second_title_start + 60) headless_set_key(PLAT_VK_ESCAPE, true);
            break;
        }
    };
    options.on_time = [&](uint64_t, uint32_t step) {
        // Pauses hold the picture: a banner is complete 3 s after the last
        // frame (its wipe takes about 1.9 s), the summary 5 s after.
        quiet_ms += step;
        if (quiet_ms < 3000) return;
        const std::vector<uint8_t> now = screen_now();
        if (level == 0 && kills_at_loss >= 0 && !summary_checked) {
            if (quiet_ms < 5000) return;
            // The rules have ended the game; the summary is on screen for 2000 ms.
            summary_checked = true;
            ratio_at_loss = hit_ratio;
            EXPECT_TRUE(glyphs_shown(now, "GRUMBO KICKED YOUR ACE!", 190, 240, TEXT_RED));
            EXPECT_TRUE(glyphs_shown(now, std::to_string(kills).c_str(), 307, 280, TEXT_RED));
            EXPECT_TRUE(glyphs_shown(now, std::to_string(missiles_used).c_str(), 285, 320,
                                     TEXT_RED));
        } else if (level == 1 && !banner_one_checked) {
            banner_one_checked = true;
            EXPECT_TRUE(glyphs_shown(now, "LEVEL", 270, 240, TEXT_RED));
            EXPECT_TRUE(glyphs_shown(now, "1", 320, 240, TEXT_RED));
            EXPECT_FALSE(glyphs_shown(now, "WATCH OUT FOR THE MINI GRUMBOS!", 180, 270, TEXT_RED));
        } else if (level == 4 && !warning_checked) {
            warning_checked = true;
            EXPECT_TRUE(glyphs_shown(now, "4", 320, 240, TEXT_RED));
            EXPECT_TRUE(glyphs_shown(now, "WATCH OUT FOR THE MINI GRUMBOS!", 180, 270, TEXT_RED));
        }
    };

    replay_result result;
    ASSERT_TRUE(replay_run(script, options, &result)) << result.error;
    headless_set_key(PLAT_VK_ESCAPE, false);

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(wave_changes_806_807, 0);
    EXPECT_GT(wave_changes_807_808, 0);
    EXPECT_GT(logo_851, 1000);
    EXPECT_LT(logo_850, 100);
    EXPECT_EQ(highest_level, 4);
    EXPECT_TRUE(banner_one_checked);
    EXPECT_TRUE(warning_checked);
    EXPECT_GT(status_checks, 3);
    ASSERT_TRUE(summary_checked);
    EXPECT_GT(kills_at_loss, 59);   // levels 1 to 3 cleared: 10 + 20 + 30 less the few that got past
    ASSERT_GT(missiles_at_loss, 0);
    EXPECT_EQ(ratio_at_loss,
              static_cast<int32_t>(static_cast<double>(kills_at_loss) / missiles_at_loss * 100.0));
    EXPECT_TRUE(at == phase::second_title);
    // Everything the game made was released: devices, surfaces, sprites.
    EXPECT_EQ(headless_input_live_objects(), 0);
    EXPECT_EQ(title_sprite.frame_surfaces[0], nullptr);
    EXPECT_EQ(grumbo_master.frame_surfaces[0], nullptr);
}

// A player can send a script with a bug report: it plays the same every time,
// and the pictures do not depend on whether the sound is mixed.
TEST_F(GameEndToEnd, SameScriptSamePicturesAndAudio) {
    std::istringstream text(
        "# title, start, some shots, quit\n"
        "200 shot a_title.png\n"
        "210 key space down\n"
        "212 key space up\n"
        "250 mouse move 40 -30\n"
        "251 mouse click\n"
        "255 mouse down\n"
        "290 mouse up\n"
        "262 shot a_play.png\n"
        "300 key escape down\n");
    replay_script script;
    std::string error;
    ASSERT_TRUE(replay_parse(text, &script, &error)) << error;

    // In the test's own working folder, so parallel runs never share it.
    const std::filesystem::path out = std::filesystem::current_path() / "replay_out";
    const bool with_wav[3] = {true, false, true};
    std::vector<std::vector<char>> files[3];
    for (int run = 0; run < 3; ++run) {
        std::filesystem::create_directories(out / std::to_string(run));
        replay_options options;
        options.out_dir = (out / std::to_string(run)).string();
        if (with_wav[run]) options.wav_path = options.out_dir + "/a.wav";
        replay_result result;
        ASSERT_TRUE(replay_run(script, options, &result)) << result.error;
        headless_set_key(PLAT_VK_ESCAPE, false);
        EXPECT_EQ(result.exit_code, 0);
        ASSERT_EQ(result.written.size(), with_wav[run] ? 3u : 2u);
        for (const std::string& path : result.written) {
            std::ifstream in(path, std::ios::binary);
            files[run].emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    std::filesystem::remove_all(out);
    EXPECT_EQ(files[0], files[2]);
    files[0].pop_back();
    EXPECT_EQ(files[0], files[1]);
    // Something was heard: the intro music, the launches and bursts.
    const std::vector<char>& wav = files[2].back();
    ASSERT_GT(wav.size(), 44u);
    EXPECT_TRUE(std::any_of(wav.begin() + 44, wav.end(), [](char b) { return b != 0; }));
}

// A folder that is not there is found before the game is started.
TEST_F(GameEndToEnd, MissingOutputFolderStopsTheReplayBeforeItRuns) {
    const std::string missing = (std::filesystem::current_path() / "no_such_folder").string();
    const struct {
        const char* script;
        const char* wav;
    } cases[] = {
        {"10 shot no_such_folder/a.png\n", ""},
        {"10 shot a.png\n", "no_such_folder/a.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::istringstream text(c.script);
        replay_script script;
        std::string error;
        ASSERT_TRUE(replay_parse(text, &script, &error)) << error;
        replay_options options;
        options.out_dir = std::filesystem::current_path().string();
        options.wav_path = c.wav;
        replay_result result;
        EXPECT_FALSE(replay_run(script, options, &result));
        EXPECT_FALSE(result.ran);
        EXPECT_EQ(result.frames, 0u);
        EXPECT_EQ(result.error, "output folder " + missing + " does not exist");
        EXPECT_FALSE(std::filesystem::exists("a.png"));
    }
}

}  // namespace
