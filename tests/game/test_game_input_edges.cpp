// The real program on the headless back end, at the edges of its input: no
// launch from a click made before play began, no tap of Space or Escape lost
// between two looks, Escape and the window's close during the pauses that
// hold the screen (the wipe into play, the level banner, the summary), and
// the click that brings the focus back resuming a pause.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "game/pause.h"
#include "game/player.h"
#include "game/waves.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_input.h"
#include "tools/replay/replay.h"

namespace {

replay_script parse(const char* text) {
    std::istringstream in(text);
    replay_script script;
    std::string error;
    EXPECT_TRUE(replay_parse(in, &script, &error)) << error;
    return script;
}

// Where the game is, as the hooks see it.
struct game_watch {
    uint64_t frames = 0;    // pictures shown
    uint64_t now = 0;       // game time
    uint64_t quiet = 0;     // game time since the last picture
    bool losing = false;    // a game is being lost: the summary is next
};

class GameInputEdges : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(GRUMBO_TEST_ASSET_DIR "/title2.bmp"));
        start_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(GRUMBO_TEST_ASSET_DIR);
    }
    void TearDown() override {
        headless_set_key(PLAT_VK_ESCAPE, false);
        headless_set_key(PLAT_VK_SPACE, false);
        std::filesystem::current_path(start_dir_);
    }

    // Runs the script; `on_frame` and `on_time` see the watch after it is
    // brought up to date.
    replay_result run(const replay_script& script,
                      const std::function<void(const game_watch&)>& on_frame,
                      const std::function<void(const game_watch&)>& on_time,
                      int64_t grace_frames = 400) {
        watch_ = game_watch{};
        replay_options options;
        options.grace_frames = grace_frames;
        options.on_frame = [&](uint64_t frame) {
            watch_.frames = frame;
            watch_.quiet = 0;
            if (grumbos_past >= 5) watch_.losing = true;
            if (on_frame) on_frame(watch_);
        };
        options.on_time = [&](uint64_t elapsed, uint32_t step) {
            watch_.now = elapsed;
            watch_.quiet += step;
            if (on_time) on_time(watch_);
        };
        replay_result result;
        EXPECT_TRUE(replay_run(script, options, &result)) << result.error;
        headless_set_key(PLAT_VK_ESCAPE, false);
        headless_set_key(PLAT_VK_SPACE, false);
        return result;
    }

    game_watch watch_;
    std::filesystem::path start_dir_;
};

void click() {
    headless_input_set_mouse_button(0, true);
    headless_input_set_mouse_button(0, false);
}

// A click on the title screen, during the wipe or banner before level 1, or
// during the summary of a lost game is remembered by the mouse, but the game
// that follows starts with no missile launched.
TEST_F(GameInputEdges, ClicksMadeBeforePlayBeganLaunchNothing) {
    enum class when { title, wipe, banner, summary };
    for (when w : {when::title, when::wipe, when::banner, when::summary}) {
        SCOPED_TRACE(static_cast<int>(w));
        bool clicked = false, second_title = false;
        int32_t used_at_first_frame = -1;
        int32_t games = 0, previous_level = 0;
        const int32_t game_wanted = w == when::summary ? 2 : 1;
        auto on_frame = [&](const game_watch& g) {
            // The title screen: a click there, then space.
            if (level == 0 && !second_title && g.frames == 5 && w == when::title) {
                click();
                clicked = true;
            }
            if (game_over && !second_title) {
                second_title = true;
                headless_set_key(PLAT_VK_SPACE, true);
            }
            if (level >= 1) headless_set_key(PLAT_VK_SPACE, false);
            // The first frame of each game.
            if (level == 1 && previous_level == 0 && ++games == game_wanted)
                used_at_first_frame = missiles_used;
            previous_level = level;
        };
        auto on_time = [&](const game_watch& g) {
            if (clicked || g.quiet < 1000) return;
            const bool in_summary = g.losing && level == 0 && g.quiet >= 3000;
            if ((w == when::wipe && level == 0 && !g.losing) || (w == when::banner && level == 1) ||
                (w == when::summary && in_summary)) {
                click();
                clicked = true;
            }
        };
        const replay_script script = parse("10 key space down\n");
        run(script, on_frame, on_time, w == when::summary ? 6000 : 50);
        EXPECT_TRUE(clicked);
        EXPECT_EQ(used_at_first_frame, 0) << "MISSLES USED at the first frame of play";
    }
}

// A press and release of Space or Escape that both fall between two looks
// still count: the tap on the title starts a game, the tap in play ends it.
TEST_F(GameInputEdges, TapsShorterThanAFrameAreNotLost) {
    const replay_script script = parse(
        "10+5ms key space down\n"
        "10+6ms key space up\n");
    bool started = false;
    int tap = 0;   // 0: not yet, 1: down, 2: down and up
    const replay_result result = run(
        script,
        [&](const game_watch&) {
            if (level >= 1) started = true;
        },
        [&](const game_watch& g) {
            // Inside frame 200's wait: down, and up at the next tick of the
            // clock, before the next frame reads the keys.
            if (!started || g.frames != 200 || tap == 2) return;
            if (tap == 1) {
                headless_set_key(PLAT_VK_ESCAPE, false);
                tap = 2;
            } else if (g.quiet >= 5) {
                headless_set_key(PLAT_VK_ESCAPE, true);
                tap = 1;
            }
        });
    EXPECT_EQ(tap, 2);
    EXPECT_TRUE(started) << "the space tap started a game";
    EXPECT_FALSE(result.timed_out) << "the Escape tap ended it";
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_LE(result.frames, 203u);
}

// The window closed during a pause ends the program at once; an Escape
// pressed and let go during a pause ends it when that pause is over, with at
// most the two frames the close request takes through the message loop.
TEST_F(GameInputEdges, EscapeAndCloseDuringPauses) {
    enum class pause_kind { wipe, banner, summary };
    struct pause_case {
        const char* name;
        pause_kind pause;
        bool close;              // the window's close, else an Escape tap
    };
    const pause_case cases[] = {
        {"close in the wipe", pause_kind::wipe, true},
        {"close in the banner", pause_kind::banner, true},
        {"close in the summary", pause_kind::summary, true},
        {"escape in the banner", pause_kind::banner, false},
        {"escape in the summary", pause_kind::summary, false},
    };
    for (const pause_case& c : cases) {
        SCOPED_TRACE(c.name);
        int64_t acted_at = -1;        // game time of the close or the tap
        uint64_t frames_at_act = 0;
        uint64_t pause_end = 0;       // game time the pause that held it ended
        uint64_t frames_after = 0;    // play frames shown after that pause
        const bool summary = c.pause == pause_kind::summary;
        const replay_result result = run(
            parse("10 key space down\n12 key space up\n"),
            [&](const game_watch& g) {
                if (acted_at >= 0 && pause_end == 0) pause_end = g.now;
                if (pause_end > 0) ++frames_after;
            },
            [&](const game_watch& g) {
                if (acted_at >= 0) {
                    if (!c.close && g.now == static_cast<uint64_t>(acted_at) + 1)
                        headless_set_key(PLAT_VK_ESCAPE, false);
                    return;
                }
                if (g.quiet < 1000) return;
                const bool in_pause =
                    (c.pause == pause_kind::wipe && level == 0 && !g.losing) ||
                    (c.pause == pause_kind::banner && level == 1) ||
                    (summary && g.losing && level == 0 && g.quiet >= 3500);
                if (!in_pause) return;
                acted_at = static_cast<int64_t>(g.now);
                frames_at_act = g.frames;
                if (c.close) headless_close_window();
                else headless_set_key(PLAT_VK_ESCAPE, true);
            },
            summary ? 6000 : 50);
        ASSERT_GE(acted_at, 0) << "the pause never came";
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.exit_code, 0);
        const uint64_t exit_after = result.virtual_ms - static_cast<uint64_t>(acted_at);
        if (c.close) {
            EXPECT_LT(exit_after, 50u) << "ms from the close to the end";
            EXPECT_EQ(result.frames, frames_at_act) << "no picture after the close";
        } else if (summary) {
            // The summary holds 2000 ms after its last line; the title screen
            // that follows leaves at its first look.
            EXPECT_GT(exit_after, 1000u);
            EXPECT_EQ(result.frames, frames_at_act) << "no picture after the summary";
        } else {
            ASSERT_GT(pause_end, 0u);
            EXPECT_LE(frames_after, 2u);
            EXPECT_LT(result.virtual_ms - pause_end, 60u);
        }
    }
}

// Window systems may report the focus coming back after the click that gave
// it: that click, made while the window was still inactive, resumes play and
// launches nothing.
TEST_F(GameInputEdges, TheClickThatBringsTheFocusBackResumes) {
    int64_t lost_at = -1;
    int32_t used_before = -1, used_after = -1;
    bool paused_seen = false, resumed = false;
    uint64_t resumed_frame = 0;
    int step = 0;
    const replay_result result = run(
        parse("10 key space down\n12 key space up\n"),
        [&](const game_watch& g) {
            if (lost_at < 0 && level >= 1 && g.frames == 150) {
                used_before = missiles_used;
                headless_set_window_active(false);
                lost_at = static_cast<int64_t>(g.now);
            }
            if (paused_seen && !resumed && !game_paused) {
                resumed = true;
                resumed_frame = g.frames;
                used_after = missiles_used;
            }
            if (resumed && g.frames == resumed_frame + 5) headless_set_key(PLAT_VK_ESCAPE, true);
        },
        [&](const game_watch& g) {
            if (lost_at < 0) return;
            const int64_t since = static_cast<int64_t>(g.now) - lost_at;
            if (game_paused) paused_seen = true;
            // The click, down for 150 ms, then the focus 200 ms after it went down.
            const int64_t step_times[3] = {500, 650, 700};
            while (step < 3 && since >= step_times[step]) {
                switch (step++) {
                case 0: headless_input_set_mouse_button(0, true); break;
                case 1: headless_input_set_mouse_button(0, false); break;
                case 2: headless_set_window_active(true); break;
                }
            }
            // Not resumed long after: end the run, and let the checks tell.
            if (since > 5000) headless_set_key(PLAT_VK_ESCAPE, true);
        });
    EXPECT_TRUE(paused_seen);
    EXPECT_TRUE(resumed) << "still paused after the click and the focus";
    EXPECT_EQ(used_after, used_before) << "the resuming click launched a missile";
    EXPECT_FALSE(result.timed_out);
}

}  // namespace
