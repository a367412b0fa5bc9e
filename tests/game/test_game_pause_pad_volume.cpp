// The real program on the headless back end, beside its plain play: the
// window losing the focus in the middle of a level, a gamepad, and the
// volume keys. A run with a pause is compared picture by picture and sample
// by sample with the same run without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/assets.h"
#include "game/gamepad.h"
#include "game/pause.h"
#include "game/player.h"
#include "game/screens.h"
#include "game/volume.h"
#include "game/waves.h"
#include "gfx/text.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_input.h"
#include "platform/headless/headless_video.h"
#include "sound/sound.h"
#include "tests/game/test_game_screens_fixture.h"
#include "tools/replay/replay.h"

namespace {

// 22 output frames per millisecond: a pause of whole milliseconds shifts
// the audio by whole frames.
constexpr int32_t AUDIO_RATE = 22000;
constexpr int64_t PAUSE_FRAME = 200;

std::vector<uint8_t> screen_now() {
    std::vector<uint8_t> pixels;
    headless_read_indices(&pixels, nullptr, nullptr, nullptr);
    return pixels;
}

size_t picture_hash() {
    const std::vector<uint8_t> pixels = screen_now();
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size()));
}

std::vector<int32_t> playing_sounds() {
    std::vector<int32_t> ids;
    for (int32_t id = 0; id < SOUND_SLOT_COUNT; ++id)
        if (sound_status(id) > 0 && (sound_status(id) & SOUND_STATUS_PLAYING)) ids.push_back(id);
    return ids;
}

replay_script parse(const char* text) {
    std::istringstream in(text);
    replay_script script;
    std::string error;
    EXPECT_TRUE(replay_parse(in, &script, &error)) << error;
    return script;
}

// Title, space, a few launches around the pause, Escape.
const char* const PLAY_SCRIPT =
    "10 key space down\n"
    "12 key space up\n"
    "150 mouse move 60 -40\n"
    "185 mouse click\n"
    "192 mouse click\n"
    "197 mouse move -30 10\n"
    "198 mouse click\n"
    "300 key escape down\n";

struct run_record {
    std::vector<size_t> pictures;
    std::vector<uint64_t> times;
    std::vector<int16_t> audio;
};

class GamePausePadVolume : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(GRUMBO_TEST_ASSET_DIR "/title2.bmp"));
        start_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(GRUMBO_TEST_ASSET_DIR);
    }
    void TearDown() override {
        headless_set_key(PLAT_VK_ESCAPE, false);
        std::filesystem::current_path(start_dir_);
    }

    // Runs the script, recording every picture and its time; `on_frame` and
    // `on_time` add to what the run does.
    run_record run(const replay_script& script,
                          const std::function<void(uint64_t)>& on_frame = nullptr,
                          const std::function<void(uint64_t)>& on_time = nullptr) {
        run_record record;
        replay_options options;
        options.audio_rate = AUDIO_RATE;
        // In the test's own folder, so parallel runs never share it.
        const std::string wav = (start_dir_ / "run.wav").string();
        options.wav_path = wav;
        options.on_frame = [&](uint64_t frame) {
            record.pictures.push_back(picture_hash());
            if (on_frame) on_frame(frame);
        };
        options.on_time = [&](uint64_t elapsed, uint32_t) {
            record.times.resize(record.pictures.size() + 1, elapsed);
            if (on_time) on_time(elapsed);
        };
        replay_result result;
        EXPECT_TRUE(replay_run(script, options, &result)) << result.error;
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_FALSE(result.timed_out);
        headless_set_key(PLAT_VK_ESCAPE, false);
        // 16-bit little-endian stereo after the 44-byte header.
        std::ifstream in(wav, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        EXPECT_GT(bytes.size(), 44u);
        for (size_t i = 44; i + 1 < bytes.size(); i += 2)
            record.audio.push_back(static_cast<int16_t>(
                static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
        return record;
    }

    std::filesystem::path start_dir_;
};

// Focus goes away after frame 200, comes back a second later; half a second
// after that the player resumes. Nothing of the game moves in between; after
// it, every picture, every frame's length and every sample is what they are
// without the pause, shifted by its length.
TEST_F(GamePausePadVolume, FocusLossFreezesPlayUntilAClickOrKeyResumesIt) {
    const replay_script script = parse(PLAY_SCRIPT);
    const run_record plain = run(script);
    ASSERT_GT(plain.pictures.size(), static_cast<size_t>(PAUSE_FRAME + 50));

    const struct {
        const char* name;
        std::function<void(bool)> press;
    } resumes[] = {
        {"click", [](bool down) { headless_input_set_mouse_button(0, down); }},
        {"key", [](bool down) { headless_input_set_key(PLAT_KEY_P, down); }},
    };
    for (const auto& resume : resumes) {
        SCOPED_TRACE(resume.name);
        int64_t paused_at = -1;              // game time the pause began
        uint64_t frames_at_pause = 0;
        std::vector<int32_t> sounds_before;
        std::vector<size_t> frozen;          // the rules' time while paused
        bool notice_seen = false, released_while_paused = false, resumed_checked = false;
        bool waited_with_focus = false;
        uint64_t frames_so_far = 0;
        const int64_t step_times[6] = {10, 1000, 1200, 1300, 1500, 1600};
        int step = 0;
        const run_record paused = run(
            script,
            [&](uint64_t frame) {
                frames_so_far = frame;
                if (static_cast<int64_t>(frame) == PAUSE_FRAME) {
                    sounds_before = playing_sounds();
                    headless_set_window_active(false);
                }
            },
            [&](uint64_t now) {
                if (paused_at < 0) {
                    if (game_paused) paused_at = static_cast<int64_t>(now), frames_at_pause = frames_so_far;
                    return;
                }
                const int64_t since = static_cast<int64_t>(now) - paused_at;
                if (game_paused && frozen.size() < 10000) {
                    frozen.push_back(static_cast<size_t>(spawn_clock) * 31 + kills * 7 +
                                     static_cast<size_t>(crosshair.pos_x));
                    EXPECT_EQ(frames_so_far, frames_at_pause) << "no frame while paused";
                }
                // Each step once, at the first moment at or after its time.
                while (step < 6 && since >= step_times[step]) {
                    switch (step++) {
                    case 0: {
                        const std::vector<uint8_t> now_shown = screen_now();
                        notice_seen = screens_test::glyphs_shown(
                            now_shown, PAUSE_TEXT, (640 - text_width(PAUSE_TEXT)) / 2,
                            (480 - text_height()) / 2, TEXT_RED);
                        released_while_paused = playing_sounds().empty() &&
                                                !headless_input_mouse_captured() &&
                                                !headless_cursor_hidden();
                        break;
                    }
                    case 1: headless_set_window_active(true); break;
                    case 2: headless_input_set_key(PLAT_KEY_LALT, true); break;
                    case 3: headless_input_set_key(PLAT_KEY_LALT, false); break;
                    case 4:
                        waited_with_focus = game_paused == 1;
                        resume.press(true);
                        break;
                    case 5: resume.press(false); break;
                    }
                }
                if (step == 6 && !game_paused && !resumed_checked) {
                    resumed_checked = true;
                    EXPECT_EQ(playing_sounds(), sounds_before);
                    EXPECT_TRUE(headless_input_mouse_captured());
                    EXPECT_TRUE(headless_cursor_hidden());
                }
            });

        ASSERT_GE(paused_at, 0);
        EXPECT_FALSE(sounds_before.empty()) << "the pause should catch sounds playing";
        EXPECT_TRUE(notice_seen);
        EXPECT_TRUE(released_while_paused);
        EXPECT_TRUE(waited_with_focus) << "focus coming back does not resume by itself";
        EXPECT_TRUE(resumed_checked);
        ASSERT_FALSE(frozen.empty());
        EXPECT_TRUE(std::all_of(frozen.begin(), frozen.end(),
                                [&](size_t v) { return v == frozen.front(); }));

        // The same pictures, frame for frame.
        ASSERT_EQ(paused.pictures.size(), plain.pictures.size());
        EXPECT_EQ(std::mismatch(plain.pictures.begin(), plain.pictures.end(),
                                paused.pictures.begin()).first - plain.pictures.begin(),
                  static_cast<ptrdiff_t>(plain.pictures.size()))
            << "the first picture that differs";
        // The same frame lengths, but for the one that held the pause: no
        // catch-up burst after it.
        ASSERT_EQ(paused.times.size(), plain.times.size());
        const size_t held = static_cast<size_t>(PAUSE_FRAME) + 1;
        for (size_t k = 1; k < plain.times.size(); ++k) {
            const uint64_t a = plain.times[k] - plain.times[k - 1];
            const uint64_t b = paused.times[k] - paused.times[k - 1];
            if (k == held) EXPECT_GE(b, a + 1600) << k;
            else ASSERT_EQ(b, a) << "frame " << k;
        }
        // The audio: the plain run's, with silence where the pause was.
        ASSERT_GT(paused.audio.size(), plain.audio.size());
        const size_t gap = paused.audio.size() - plain.audio.size();
        const size_t split = static_cast<size_t>(
            std::mismatch(plain.audio.begin(), plain.audio.end(), paused.audio.begin()).first -
            plain.audio.begin());
        const size_t pause_sample = static_cast<size_t>(paused_at) * 2 * AUDIO_RATE / 1000;
        EXPECT_LE(split, pause_sample);
        EXPECT_GE(split + 2 * 30 * AUDIO_RATE / 1000, pause_sample);
        EXPECT_TRUE(std::all_of(paused.audio.begin() + static_cast<ptrdiff_t>(split),
                                paused.audio.begin() + static_cast<ptrdiff_t>(split + gap),
                                [](int16_t s) { return s == 0; }));
        EXPECT_TRUE(std::equal(plain.audio.begin() + static_cast<ptrdiff_t>(split),
                               plain.audio.end(),
                               paused.audio.begin() + static_cast<ptrdiff_t>(split + gap)));
    }
}

// The volume keys scale what is heard from the next frame on, and say so in
// the top right corner for VOLUME_SHOW_FRAMES frames; the pictures are
// otherwise the plain run's.
TEST_F(GamePausePadVolume, VolumeKeysScaleTheMixAndShowTheLevelForAMoment) {
    const char* const text =
        "10 key space down\n"
        "12 key space up\n"
        "150 mouse move 60 -40\n"
        "160 mouse down\n"
        "330 mouse up\n"
        "400 key escape down\n";
    const replay_script script = parse(text);
    const run_record plain = run(script);

    const struct {
        int64_t frame;
        uint8_t key;
    } presses[] = {
        {150, PLAT_KEY_EQUALS}, {170, PLAT_KEY_M}, {230, PLAT_KEY_M},
        {240, PLAT_KEY_SUBTRACT}, {242, PLAT_KEY_MINUS},
    };
    std::vector<bool> note_shown(500, false);
    const char* expected_note = "";
    auto note_at = [](const std::vector<uint8_t>& pixels, const char* note) {
        return screens_test::glyphs_shown(pixels, note, 630 - text_width(note), 10, TEXT_GREEN);
    };
    std::vector<std::string> notes_seen;
    const run_record keyed = run(script, [&](uint64_t frame) {
        for (const auto& press : presses) {
            if (static_cast<int64_t>(frame) == press.frame) headless_input_set_key(press.key, true);
            if (static_cast<int64_t>(frame) == press.frame + 1) headless_input_set_key(press.key, false);
        }
        if (frame == 152) expected_note = "VOLUME 100%";
        if (frame == 172) expected_note = "SOUND OFF";
        if (frame == 232) expected_note = "VOLUME 100%";
        if (frame == 245) expected_note = "VOLUME 80%";
        if (frame == 152 || frame == 172 || frame == 232 || frame == 245)
            if (note_at(screen_now(), expected_note)) notes_seen.push_back(expected_note);
    });

    EXPECT_EQ(notes_seen, (std::vector<std::string>{"VOLUME 100%", "SOUND OFF", "VOLUME 100%",
                                                    "VOLUME 80%"}));
    // The note goes after its time: from then on the pictures are the plain ones.
    ASSERT_EQ(keyed.pictures.size(), plain.pictures.size());
    for (size_t k = 0; k < plain.pictures.size(); ++k) {
        // pictures[k] is frame k + 1; a key set at frame f is read in frame f + 1.
        const size_t frame = k + 1;
        const bool noted = frame >= 151 && frame < 243 + VOLUME_SHOW_FRAMES;
        if (!noted) {
            EXPECT_EQ(keyed.pictures[k], plain.pictures[k]) << "frame " << k;
        }
    }
    // Heard: as before, silent, as before, then 6 dB down (two steps of 3).
    ASSERT_EQ(keyed.times, plain.times);
    ASSERT_EQ(keyed.audio.size(), plain.audio.size());
    auto sample = [&](size_t frame) { return keyed.times[frame] * AUDIO_RATE / 1000 * 2; };
    const double quarter_down = std::pow(10.0, -600 / 2000.0);
    int32_t loud = 0;
    for (size_t i = sample(152); i < sample(168); ++i) ASSERT_EQ(keyed.audio[i], plain.audio[i]) << i;
    for (size_t i = sample(173); i < sample(229); ++i) {
        ASSERT_EQ(keyed.audio[i], 0) << i;
        loud += plain.audio[i] != 0;
    }
    for (size_t i = sample(233); i < sample(239); ++i) ASSERT_EQ(keyed.audio[i], plain.audio[i]) << i;
    for (size_t i = sample(246); i < sample(320); ++i) {
        // Where the plain mix was limited, the quieter one shows the true sum.
        if (plain.audio[i] == 32767 || plain.audio[i] == -32768) continue;
        ASSERT_NEAR(keyed.audio[i], plain.audio[i] * quarter_down, 2.0) << i;
        loud += plain.audio[i] != 0;
    }
    EXPECT_GT(loud, 1000) << "the windows should hold sound to scale";
}

// Raw stick value that reads as `v` on the game's -1000..1000 scale.
int32_t raw_axis(int32_t v) {
    return static_cast<int32_t>((int64_t{v + 1000} * 65535 + 1999) / 2000) - 32768;
}

// A pad plugged in on the title screen: Start leaves it, the stick and the
// d-pad move the crosshair by the stated curve, the south button launches
// as the mouse button does (with its repeat), the right trigger launches,
// the pad can be pulled out and put back, and Back ends the game.
TEST_F(GamePausePadVolume, GamepadPlaysBesideTheMouse) {
    int pad = -1;
    int64_t play_from = -1;   // first frame of level 1
    struct move_case {
        const char* name;
        int32_t axis;         // -1000..1000 on X, or
        int32_t hat;          // a d-pad direction (-1: none)
        int32_t frames;
        int32_t expected_dx;  // pixels after that many frames
    };
    const move_case moves[] = {
        {"full right", 1000, -1, 3, 3 * 24},
        {"full left", -1000, -1, 3, -3 * 24},
        {"half way", 575, -1, 4, 27},        // t = 0.5: 1 + 23 / 4 = 6.75 a frame
        {"just past the dead zone", 160, -1, 4, 4},
        {"inside the dead zone", 150, -1, 4, 0},
        {"d-pad right", 0, 9000, 5, 2 + 3 + 4 + 5 + 6},
        {"d-pad left", 0, 27000, 16, -(2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 + 13 + 14 + 15 + 16 + 16)},
    };
    std::vector<int32_t> moved;
    size_t move_index = 0;
    int64_t move_start = -1;
    int32_t x_before = 0;
    int32_t pad_launches = -1, mouse_launches = -1, trigger_launches = -1;
    int32_t used_before = 0;
    bool reconnected = false, lost_seen = false;
    int64_t stage_start = -1;
    int stage = 0;

    replay_options options;
    options.on_frame = [&](uint64_t frame_number) {
        const int64_t frame = static_cast<int64_t>(frame_number);
        if (frame == 1) pad = headless_input_add_joystick("Test Pad");
        if (frame == 60) {
            EXPECT_EQ(gamepad_connected, 1) << "found after being plugged in";
            headless_input_set_joystick_button(pad, GAMEPAD_BUTTON_START, true);
        }
        if (frame == 62) headless_input_set_joystick_button(pad, GAMEPAD_BUTTON_START, false);
        if (play_from < 0) {
            if (level >= 1) play_from = frame + 5;
            return;
        }
        if (frame < play_from) return;
        if (move_index < std::size(moves)) {
            const move_case& m = moves[move_index];
            if (move_start < 0) {
                crosshair.pos_x = 300;
                x_before = crosshair.pos_x;
                move_start = frame;
                headless_input_set_joystick_axis(pad, 0, raw_axis(m.axis));
                headless_input_set_joystick_hat(pad, 0, m.hat);
            } else if (frame - move_start == m.frames) {
                moved.push_back(crosshair.pos_x - x_before);
                headless_input_set_joystick_axis(pad, 0, raw_axis(0));
                headless_input_set_joystick_hat(pad, 0, -1);
                ++move_index;
                move_start = -1;
            }
            return;
        }
        // Launches over 14 frames held: pad button, mouse button, trigger.
        if (stage_start < 0) {
            stage_start = frame;
            used_before = missiles_used;
            for (bob& m : missiles) m.status = MISSILE_STATE_READY;
            if (stage == 0) headless_input_set_joystick_button(pad, GAMEPAD_BUTTON_SOUTH, true);
            if (stage == 1) headless_input_set_mouse_button(0, true);
            if (stage == 2) headless_input_set_joystick_axis(pad, 2, -32768);
            if (stage == 3) headless_input_remove_joystick(0);
            if (stage == 4) pad = headless_input_add_joystick("Test Pad");
            if (stage == 5) headless_input_set_joystick_button(pad, GAMEPAD_BUTTON_BACK, true);
            return;
        }
        if (frame - stage_start < 14) return;
        if (stage == 0) pad_launches = missiles_used - used_before;
        if (stage == 1) mouse_launches = missiles_used - used_before;
        if (stage == 2) trigger_launches = missiles_used - used_before;
        if (stage == 3) lost_seen = gamepad_connected == 0;
        headless_input_set_joystick_button(pad, GAMEPAD_BUTTON_SOUTH, false);
        headless_input_set_mouse_button(0, false);
        headless_input_set_joystick_axis(pad, 2, 0);
        if (stage == 4) {
            if (frame - stage_start < GAMEPAD_RETRY_FRAMES + 2) return;
            reconnected = gamepad_connected == 1;
        }
        ++stage;
        stage_start = -1;
    };
    replay_result result;
    ASSERT_TRUE(replay_run(replay_script{}, options, &result)) << result.error;
    headless_set_key(PLAT_VK_ESCAPE, false);

    EXPECT_FALSE(result.timed_out) << "Back ends the game";
    EXPECT_EQ(result.exit_code, 0);
    ASSERT_GE(play_from, 0) << "Start left the title screen";
    ASSERT_EQ(moved.size(), std::size(moves));
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_EQ(moved[i], moves[i].expected_dx) << moves[i].name;
    EXPECT_GE(pad_launches, 2) << "held, it launches again";
    EXPECT_EQ(pad_launches, mouse_launches);
    EXPECT_EQ(trigger_launches, pad_launches);
    EXPECT_TRUE(lost_seen);
    EXPECT_TRUE(reconnected);
}

}  // namespace
