// The screens on their own: story lines, status line, level banner, game-over
// summary and the title screen's timeline, exits and restart, with small
// stand-in sprites of one colour per frame and a generated intro sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/assets.h"
#include "game/game.h"
#include "game/player.h"
#include "game/screens.h"
#include "game/waves.h"
#include "gfx/display.h"
#include "gfx/text.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_video.h"
#include "sound/sound.h"
#include "sprite/bob.h"
#include "tests/game/test_game_screens_fixture.h"
#include "tests/support/file_bytes.h"

using screens_test::box_blank;
using screens_test::read_pixels;
using screens_test::text_shown;

namespace {

// Palette indices of the stand-in sprites.
constexpr uint8_t WAVE_FRAME_0 = 20;
constexpr uint8_t WAVE_FRAME_1 = 21;
constexpr uint8_t LOGO = 30;
constexpr uint8_t FIRE = 40;

// A pixel only the waving figure covers, one only the logo covers, and the prompt's box.
constexpr int32_t WAVE_X = 160, WAVE_Y = 470;
constexpr int32_t LOGO_X = 30, LOGO_Y = 15;
constexpr int32_t PROMPT_X = 225, PROMPT_Y = 400;

void make_sprite(bob* sprite, int32_t frames, uint8_t first_colour, uint32_t attributes) {
    ASSERT_EQ(bob_create(sprite, 0, 0, 8, 8, frames, static_cast<int32_t>(attributes), 0), 1);
    for (int32_t i = 0; i < frames; ++i)
        surface_fill(sprite->frame_surfaces[i], static_cast<uint32_t>(first_colour + i));
    bob_set_anim_period(sprite, 1);
}

// 8-bit mono 11025 Hz RIFF WAVE of a quiet square wave.
void write_wav(const char* name) {
    bytes samples(2000);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 20) % 2 ? 140 : 116;
    write_file(name, simple_wave(samples));
}

bool intro_playing() { return (sound_status(snd_intro) & SOUND_STATUS_PLAYING) != 0; }

// What one title frame put on screen.
struct title_frame {
    uint8_t wave;
    bool logo;
    bool prompt;
    bool music;
};

// Watches the title screen's flips and presses a key after a given one.
struct title_watch {
    std::vector<title_frame> frames;   // [k - 1] is flip k
    uint64_t press_after = 0;          // 0: never
    int32_t key = PLAT_VK_SPACE;
    int32_t choice = -1;               // what title_screen returned
};

// In place of a key: the window system's close (button, Alt+F4).
constexpr int32_t CLOSE_WINDOW = -1;

void on_title_flip(plat_surface*, void* user) {
    auto* watch = static_cast<title_watch*>(user);
    std::vector<uint8_t> pixels;
    headless_read_indices(&pixels, nullptr, nullptr, nullptr);
    bool prompt = false;
    for (int32_t y = PROMPT_Y; y < PROMPT_Y + text_height(); ++y)
        for (int32_t x = PROMPT_X; x < PROMPT_X + 156; ++x)
            prompt = prompt || (pixels[y * 640 + x] != WAVE_FRAME_0 &&
                                pixels[y * 640 + x] != WAVE_FRAME_1);
    watch->frames.push_back({pixels[WAVE_Y * 640 + WAVE_X], pixels[LOGO_Y * 640 + LOGO_X] == LOGO,
                             prompt, intro_playing()});
    if (watch->frames.size() == watch->press_after) {
        if (watch->key == CLOSE_WINDOW)
            headless_close_window();
        else
            headless_set_key(watch->key, true);
    }
    // A screen that missed its exit would run for ever: end it, and let the
    // frame count tell.
    if (watch->press_after > 0 && watch->frames.size() == watch->press_after + 10)
        headless_set_key(PLAT_VK_SPACE, true);
}

class GameScreens : public ::testing::Test {
protected:
    void SetUp() override {
        screens_test::open_window_and_display();
        headless_video_reset();
        game_rules_reset();
        sound_first_call = 1;   // as at program start: sound_init opens a device
        sound_init();
        write_wav("intro_test.wav");
        snd_intro = sound_load_wav("intro_test.wav", SOUND_CTRL_DEFAULT);
        ASSERT_GE(snd_intro, 0);
        make_sprite(&fire_sprite, 1, FIRE, BOB_SHOWN | BOB_CYCLE_FRAMES);
        make_sprite(&wave_sprite, 2, WAVE_FRAME_0, BOB_SHOWN | BOB_CYCLE_FRAMES);
        make_sprite(&title_sprite, 1, LOGO, BOB_SHOWN | BOB_STILL);
    }
    void TearDown() override {
        headless_set_flip_hook(nullptr, nullptr);
        headless_set_tick_hook(nullptr, nullptr);
        for (bob* sprite : {&fire_sprite, &wave_sprite, &title_sprite}) bob_destroy(sprite);
        sound_delete_all();
        sound_shutdown();
        snd_intro = -1;
        game_rules_reset();
        screens_test::close_window_and_display();
    }

    title_watch run_title(uint64_t press_after, int32_t key = PLAT_VK_SPACE) {
        title_watch watch;
        watch.press_after = press_after;
        watch.key = key;
        headless_set_flip_hook(on_title_flip, &watch);
        watch.choice = title_screen();
        headless_set_flip_hook(nullptr, nullptr);
        return watch;
    }

    // The close requests waiting in the queue.
    int32_t close_requests() {
        int32_t count = 0;
        plat_message message{};
        while (plat_peek_message(&message))
            if (message.message == PLAT_WM_DESTROY && message.window == main_window) ++count;
        return count;
    }
};

TEST(GameStory, TenLinesOfTheGivenLengthsFitTheScreen) {
    const size_t lengths[STORY_LINE_COUNT] = {62, 88, 90, 91, 87, 84, 86, 89, 89, 72};
    for (int32_t i = 0; i < STORY_LINE_COUNT; ++i) {
        EXPECT_EQ(std::strlen(story_lines[i]), lengths[i]) << "line " << i;
        EXPECT_LE(35 + text_width(story_lines[i]), 640) << "line " << i;
    }
    // The last line states the rule of the game.
    const std::string rule = story_lines[STORY_LINE_COUNT - 1];
    EXPECT_NE(rule.find("unlimited"), std::string::npos);
    EXPECT_NE(rule.find("six"), std::string::npos);
    // The game ends at the sixth past (GRUMBOS_PAST_LIMIT), not after it.
    static_assert(GRUMBOS_PAST_LIMIT == 6);
    EXPECT_EQ(rule.find("more than"), std::string::npos) << rule;
}

// Counts of many digits are drawn in full, each number at its own place.
TEST_F(GameScreens, StatusLineShowsEveryCountInFull) {
    struct counts { int32_t kills, used, past; };
    for (const counts& c : {counts{0, 0, 0}, counts{1234, 98765, 7}}) {
        surface_fill(back_surface, 0);
        status_line_draw(c.kills, c.used, c.past);
        const std::vector<uint8_t> back = read_pixels(back_surface);
        EXPECT_TRUE(text_shown(back, "GRUMBOS KILLED:", 10, 10, TEXT_GREEN));
        EXPECT_TRUE(text_shown(back, std::to_string(c.kills).c_str(), 30, 23, TEXT_GREEN));
        EXPECT_TRUE(text_shown(back, "MISSLES USED:", 10, 460, TEXT_GREEN));
        EXPECT_TRUE(text_shown(back, std::to_string(c.used).c_str(), 140, 460, TEXT_GREEN));
        EXPECT_TRUE(text_shown(back, "GRUMBOS PAST: ", 400, 460, TEXT_GREEN));
        EXPECT_TRUE(text_shown(back, std::to_string(c.past).c_str(), 520, 460, TEXT_GREEN));
    }
}

// The banner shows the level's number in full, and the warning about minis
// only when asked to (the rules ask at the first level with minis).
TEST_F(GameScreens, LevelBannerShowsTheNumberAndTheWarningWhenAsked) {
    struct banner_case { int32_t level, warn; };
    for (const banner_case& c : {banner_case{1, 0}, banner_case{4, 1}, banner_case{4, 0},
                                 banner_case{1000, 0}}) {
        surface_fill(primary_surface, 0);
        level_banner_draw(c.level, c.warn);
        std::vector<uint8_t> screen;
        headless_read_indices(&screen, nullptr, nullptr, nullptr);
        EXPECT_TRUE(text_shown(screen, "LEVEL", 270, 240, TEXT_RED)) << c.level;
        EXPECT_TRUE(text_shown(screen, std::to_string(c.level).c_str(), 320, 240, TEXT_RED));
        if (c.warn)
            EXPECT_TRUE(text_shown(screen, "WATCH OUT FOR THE MINI GRUMBOS!", 180, 270, TEXT_RED));
        else
            EXPECT_TRUE(box_blank(screen, 0, 260, 640, 40)) << c.level;
    }
}

// Each line appears before its pause, the next one only after it: while the
// clock runs through the first second one line shows, through the second
// two, through the third three.
TEST_F(GameScreens, SummaryShowsItsLinesOneSecondApart) {
    surface_fill(primary_surface, 0);
    struct pause_watch { std::vector<int32_t> lines_by_second; uint32_t start; bool steady; };
    pause_watch watch{std::vector<int32_t>(3, -1), headless_now(), true};
    headless_set_tick_hook(
        [](uint32_t now, void* user) {
            auto* w = static_cast<pause_watch*>(user);
            std::vector<uint8_t> screen;
            headless_read_indices(&screen, nullptr, nullptr, nullptr);
            int32_t lines = 0;
            for (int32_t y : {240, 280, 320, 360})
                if (!box_blank(screen, 190, y, 300, text_height())) ++lines;
            // The clock has just reached `now`: the pause it ends is second (now - start - 1) / 1000.
            const uint32_t second = (now - w->start - 1) / 1000;
            if (second >= 3) return;
            int32_t& seen = w->lines_by_second[second];
            if (seen >= 0 && seen != lines) w->steady = false;
            seen = lines;
        },
        &watch);
    const uint64_t slept_before = headless_slept_ms();
    game_over_summary_draw(1234, 10, 7);
    headless_set_tick_hook(nullptr, nullptr);

    EXPECT_EQ(headless_slept_ms() - slept_before, 3000u);
    EXPECT_EQ(watch.lines_by_second, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(watch.steady) << "a line appeared in the middle of a pause";
    std::vector<uint8_t> screen;
    headless_read_indices(&screen, nullptr, nullptr, nullptr);
    EXPECT_TRUE(text_shown(screen, "GRUMBO KICKED YOUR ACE!", 190, 240, TEXT_RED));
    EXPECT_TRUE(text_shown(screen, "BUT YOU GOT", 190, 280, TEXT_RED));
    EXPECT_TRUE(text_shown(screen, "1234", 307, 280, TEXT_RED));
    EXPECT_TRUE(text_shown(screen, "YOU USED", 190, 320, TEXT_RED));
    EXPECT_TRUE(text_shown(screen, "10", 285, 320, TEXT_RED));
    EXPECT_TRUE(text_shown(screen, "YOUR HIT/MISS RATIO WAS:", 190, 360, TEXT_RED));
    EXPECT_TRUE(text_shown(screen, "7", 396, 360, TEXT_RED, 4));
}

// The words after each gap stay readable: a number too wide for its place
// moves left inside the gap instead of running into them (a hit ratio above
// 100 is drawn as it is).
TEST_F(GameScreens, SummaryNumbersNeverOverrunTheWordsAfterThem) {
    const int32_t of_x = 190 + text_width("BUT YOU GOT               ");
    const int32_t missles_x = 190 + text_width("YOU USED               ");
    const int32_t percent_x = 190 + text_width("YOUR HIT/MISS RATIO WAS:            ");
    struct summary_case { int32_t kills, used, ratio; };
    for (const summary_case& c : {summary_case{5, 3, 166}, summary_case{123456, 1234567, 12340}}) {
        surface_fill(primary_surface, 0);
        game_over_summary_draw(c.kills, c.used, c.ratio);
        std::vector<uint8_t> screen;
        headless_read_indices(&screen, nullptr, nullptr, nullptr);
        const struct { int32_t value, x, y, gap_end; const char* word; } rows[] = {
            {c.kills, 307, 280, of_x, "Of THEM"},
            {c.used, 285, 320, missles_x, "MISSLES"},
            {c.ratio, 396, 360, percent_x, "%"},
        };
        for (const auto& row : rows) {
            const std::string number = std::to_string(row.value);
            const int32_t x = std::min(row.x, row.gap_end - 4 - text_width(number.c_str()));
            EXPECT_TRUE(text_shown(screen, number.c_str(), x, row.y, TEXT_RED, 4));
            EXPECT_TRUE(text_shown(screen, row.word, row.gap_end, row.y, TEXT_RED));
        }
    }
}

// The story's clockwork: the figure waves at frame 808, the logo comes at
// 851, and the prompt blinks 50 frames on, 50 off, with the music looping.
TEST_F(GameScreens, TitleTimelineWaveLogoAndBlink) {
    const title_watch watch = run_title(860);
    ASSERT_EQ(watch.frames.size(), 860u);
    auto at = [&](size_t flip) { return watch.frames[flip - 1]; };
    EXPECT_EQ(at(807).wave, WAVE_FRAME_0);
    EXPECT_EQ(at(808).wave, WAVE_FRAME_1);
    EXPECT_EQ(at(860).wave, WAVE_FRAME_1);   // one step per story
    EXPECT_FALSE(at(850).logo);
    EXPECT_TRUE(at(851).logo);
    for (size_t flip : {1, 50, 101, 150}) EXPECT_TRUE(at(flip).prompt) << flip;
    for (size_t flip : {51, 100, 151}) EXPECT_FALSE(at(flip).prompt) << flip;
    EXPECT_TRUE(at(1).music);
    EXPECT_TRUE(sound_status(snd_intro) == 0) << "the title leaves every sound stopped";
}

// Without a key the story starts over after 2900 frames, from its beginning.
TEST_F(GameScreens, TitleRestartsAfter2900Frames) {
    const title_watch watch = run_title(2905);
    ASSERT_EQ(watch.frames.size(), 2905u);
    auto at = [&](size_t flip) { return watch.frames[flip - 1]; };
    // Frame 2900 itself restarts without a flip: flip 2900 is the new story's first frame.
    EXPECT_TRUE(at(2899).logo);
    EXPECT_EQ(at(2899).wave, WAVE_FRAME_1);
    EXPECT_FALSE(at(2899).prompt);
    EXPECT_FALSE(at(2900).logo);
    EXPECT_EQ(at(2900).wave, WAVE_FRAME_0);
    EXPECT_TRUE(at(2900).prompt);
    EXPECT_TRUE(at(2900).music);
}

// Space chooses to play; Escape and closing the window choose to leave, and
// the screen posts nothing itself (the window system's own request is
// queued); a key held when the screen starts ends it in its first frame,
// before any flip.
TEST_F(GameScreens, TitleExitsOnSpaceEscapeAndClose) {
    struct exit_case {
        int32_t key;
        uint64_t press_after;
        size_t flips;
        int32_t choice, closes;
    };
    for (const exit_case& c : {exit_case{PLAT_VK_SPACE, 5, 5, TITLE_PLAY, 0},
                               exit_case{PLAT_VK_ESCAPE, 5, 5, TITLE_LEAVE, 0},
                               exit_case{PLAT_VK_SPACE, 0, 0, TITLE_PLAY, 0},
                               exit_case{CLOSE_WINDOW, 5, 5, TITLE_LEAVE, 1}}) {
        if (c.press_after == 0) headless_set_key(c.key, true);
        const title_watch watch = run_title(c.press_after, c.key);
        headless_set_key(c.key, false);
        EXPECT_EQ(watch.frames.size(), c.flips) << c.key;
        EXPECT_EQ(watch.choice, c.choice) << c.key;
        EXPECT_EQ(close_requests(), c.closes) << c.key;
        EXPECT_FALSE(intro_playing()) << c.key;
    }
}

}  // namespace
