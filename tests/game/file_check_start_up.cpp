// The real program started (through the replay engine, Escape held from the
// start) in a folder where one of its files is missing or unusable: that file
// is named on stderr with the reason in exactly one line, the game goes on,
// and a sound it cannot play as written is left out rather than played as
// noise. With every file sound, stderr stays empty.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "game_rules_fixture.h"
#include "tools/replay/replay.h"

using namespace rules_test;

namespace {

// A 24-bit bitmap of the given size, every pixel grey.
bytes truecolour_bitmap(int32_t width, int32_t height) {
    const size_t row = static_cast<size_t>(width * 3 + 3) / 4 * 4;
    return bitmap_bytes(bitmap_of(width, height, 24, bytes(row * static_cast<size_t>(height), 0x80)));
}

// Appends bytes to a file, as an editor adding its own data after the pixels does.
void append(const char* name, size_t count) {
    std::FILE* f = std::fopen(name, "ab");
    ASSERT_NE(f, nullptr);
    for (size_t i = 0; i < count; ++i) std::fputc('x', f);
    std::fclose(f);
}

bytes text(const char* words) {
    bytes out;
    put_text(out, words);
    return out;
}

struct start_up {
    std::string stderr_text;
    int exit_code = -1;
    int32_t intro = -2;   // sound ids seen once the title screen runs
    int32_t music = -2;
};

// Starts the game in the current folder and ends it on its first title frame.
start_up run_game() {
    std::istringstream script("0 key escape down\n");
    replay_script parsed;
    std::string error;
    EXPECT_TRUE(replay_parse(script, &parsed, &error)) << error;
    start_up seen;
    replay_options options;
    options.on_time = [&seen](uint64_t, uint32_t) {
        seen.intro = snd_intro;
        seen.music = snd_music;
    };
    replay_result result;
    testing::internal::CaptureStderr();
    replay_run(parsed, options, &result);
    seen.stderr_text = testing::internal::GetCapturedStderr();
    headless_set_key(PLAT_VK_ESCAPE, false);
    seen.exit_code = result.exit_code;
    return seen;
}

TEST(GameFileCheck, EachUnusableFileIsNamedInOneLineAndTheGameGoesOn) {
    const struct {
        const char* name;
        std::function<void()> spoil;
        const char* line;
    } cases[] = {
        {"all files sound", [] {}, ""},
        {"missing picture", [] { std::remove("nuke_cam.bmp"); },
         "grumbo: nuke_cam.bmp: missing\n"},
        {"not a bitmap", [] { write_file("grumbo.bmp", text("GIF89a, not a bitmap")); },
         "grumbo: grumbo.bmp: unreadable: not a Windows bitmap\n"},
        {"bitmap cut short", [] { std::filesystem::resize_file("title2.bmp", 2000); },
         "grumbo: title2.bmp: unreadable: a damaged bitmap (cut short: its pixel data runs past "
         "the end of the file)\n"},
        {"picture is a folder",
         [] {
             std::remove("title2.bmp");
             std::filesystem::create_directory("title2.bmp");
         },
         "grumbo: title2.bmp: unreadable: is a folder\n"},
        {"bytes after the pixels", [] { append("grumbo.bmp", 12); },
         "grumbo: grumbo.bmp: 12 bytes after its pixel data; the picture is read from the end "
         "of the file, so it shows shifted\n"},
        {"24-bit picture", [] { write_file("nuke_cam.bmp", truecolour_bitmap(156, 76)); },
         "grumbo: nuke_cam.bmp: 24-bit, but its frames must be 8-bit\n"},
        {"picture smaller than its grid",
         [] { write_sheet("grumbo.bmp", TAG_GRUMBO, 42, 28, 8, 4); },
         "grumbo: grumbo.bmp: 173 x 59 pixels, smaller than its frame grid (4 x 5 cells of 42 x "
         "28 need 172 x 145)\n"},
        {"missing sound", [] { std::remove("LT.wav"); }, "grumbo: LT.wav: missing\n"},
        {"not a sound", [] { write_file("LT.wav", text("RIFX, not a WAVE file")); },
         "grumbo: LT.wav: unreadable: not a WAVE file\n"},
        {"sound is a folder",
         [] {
             std::remove("LT.wav");
             std::filesystem::create_directory("LT.wav");
         },
         "grumbo: LT.wav: unreadable: is a folder\n"},
        {"16-bit stereo sound",
         [] {
             write_file("intro.wav",
                        wave_file({format_chunk(1, 2, 44100, 16), {"data", bytes(4000, 7)}}));
         },
         "grumbo: intro.wav: 16-bit stereo, but the game plays only 8-bit mono sounds; left "
         "out\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* folder : {"title2.bmp", "LT.wav"})
            if (std::filesystem::is_directory(folder)) std::filesystem::remove(folder);
        write_game_files();
        c.spoil();
        const start_up seen = run_game();
        EXPECT_EQ(seen.stderr_text, c.line);
        EXPECT_EQ(seen.exit_code, 0);
        // Only the sound it cannot play is left out.
        EXPECT_GE(seen.music, 0);
        if (std::string(c.name) == "16-bit stereo sound") {
            EXPECT_EQ(seen.intro, -1);
        } else {
            EXPECT_GE(seen.intro, 0);
        }
    }
}

}  // namespace
