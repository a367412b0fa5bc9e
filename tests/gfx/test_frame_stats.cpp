// Frame statistics: intervals are counted per frame budget, and only between
// two flips of the same kind of frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gfx/frame_stats.h"
#include "platform/window.h"

namespace {

std::string printed() {
    std::FILE* file = std::tmpfile();
    frame_stats_print(file);
    std::rewind(file);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, file)) text += buffer;
    std::fclose(file);
    return text;
}

TEST(frame_stats, intervals_by_budget_and_none_across_screens) {
    frame_stats_note_budget(25);
    frame_stats_flip();
    EXPECT_EQ(printed(), "");  // not enabled: nothing recorded, nothing printed
    frame_stats_enable();
    auto flips = [](uint32_t budget, int count) {
        for (int i = 0; i < count; ++i) {
            frame_stats_note_budget(budget);
            frame_stats_flip();
        }
    };
    flips(35, 4);  // the title: 3 intervals
    flips(12, 1);  // a level's transition: the interval across it counts nowhere
    flips(25, 6);  // play: 5 intervals
    flips(35, 2);  // the title again after a lost game: 1 more
    // The lines carry the program's name, as the program set it.
    plat_set_program_name("grumbo");
    const std::string text = printed();
    EXPECT_NE(text.find("grumbo: play frames (25 ms): 5, interval p50 "), std::string::npos) << text;
    EXPECT_NE(text.find("grumbo: title frames (35 ms): 4, interval p50 "), std::string::npos) << text;
    EXPECT_EQ(text.find("other"), std::string::npos) << text;
    EXPECT_NE(text.find("p99.9 "), std::string::npos);
    plat_set_program_name(nullptr);
    EXPECT_EQ(printed().rfind("play frames (25 ms): 5, ", 0), 0u) << "no name set: no prefix";
}

}  // namespace
