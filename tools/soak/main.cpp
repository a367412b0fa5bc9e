// grumbo-soak: one process plays the real game on the headless back end for
// many frames, starting new games again and again, and prints its resident
// memory and the time per frame (wall clock and CPU) at every sample. The player moves and fires
// from a fixed pseudo-random sequence, so games are won for a while and then
// lost; each title screen is ended with space at once.
//   grumbo-soak [--assets DIR] [--frames N] [--every N]
// Exit status: 0 after N frames, 1 when the game could not start or asked to
// close, 2 on bad arguments, 3 when memory grew by more than a quarter
// between the second sample and the last (the first includes start-up).
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/game.h"
#include "game/waves.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_input.h"
#include "platform/headless/headless_video.h"
#include "platform/window.h"
#include "start/start.h"

namespace {

// Resident memory in kilobytes, from /proc (0 where it cannot be read).
long resident_kb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages_total = 0, pages_resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages_total, &pages_resident);
    std::fclose(f);
    if (read != 2) return 0;
    return pages_resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The player's moves: a small linear congruential sequence, the same every run.
struct moves {
    uint32_t state = 12345;
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

// Every flip of a frame past the first is a title screen's: space ends it.
int32_t flips_this_frame = 0;
void on_flip(plat_surface*, void*) {
    if (++flips_this_frame >= 2) headless_set_key(PLAT_VK_SPACE, true);
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = ".";
    uint64_t frames = 10000000;
    uint64_t every = 100000;
    for (int i = 1; i < argc; ++i) {
        const bool has_value = i + 1 < argc;
        if (!std::strcmp(argv[i], "--assets") && has_value) {
            assets = argv[++i];
        } else if (!std::strcmp(argv[i], "--frames") && has_value) {
            frames = std::strtoull(argv[++i], nullptr, 10);
        } else if (!std::strcmp(argv[i], "--every") && has_value) {
            every = std::strtoull(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: grumbo-soak [--assets DIR] [--frames N] [--every N]\n");
            return 2;
        }
    }
    if (frames == 0 || every == 0) {
        std::fprintf(stderr, "grumbo-soak: --frames and --every must be above 0\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::current_path(assets, error);
    if (error) {
        std::fprintf(stderr, "grumbo-soak: no folder %s\n", assets.c_str());
        return 2;
    }

    headless_reset();
    headless_input_reset();
    headless_video_reset();
    headless_audio_reset();
    if (!start_init(nullptr)) return 1;
    headless_set_key(PLAT_VK_SPACE, true);
    if (game_init() != 1) return 1;
    headless_set_key(PLAT_VK_SPACE, false);
    headless_set_flip_hook(on_flip, nullptr);

    moves player;
    uint64_t games = 1;
    long second_sample = 0, last_sample = 0;
    int samples = 0;
    auto block_start = std::chrono::steady_clock::now();
    std::clock_t block_cpu = std::clock();
    for (uint64_t frame = 1; frame <= frames; ++frame) {
        // Hold a direction for a while, press and release the button.
        const uint32_t r = player.next();
        if (frame % 8 == 0)
            headless_input_move_mouse(static_cast<int32_t>(r % 61) - 30,
                                      static_cast<int32_t>((r >> 6) % 41) - 20);
        headless_input_set_mouse_button(0, (r >> 12) % 3 != 0);
        flips_this_frame = 0;
        const bool was_over = game_over;
        if (game_main() != 1) {
            std::fprintf(stderr, "grumbo-soak: the game asked to close at frame %llu\n",
                         static_cast<unsigned long long>(frame));
            return 1;
        }
        headless_set_key(PLAT_VK_SPACE, false);
        if (game_over && !was_over) ++games;
        // Close requests are never posted here, but drain the queue all the same.
        plat_message message{};
        while (plat_peek_message(&message)) {
        }
        if (frame % every == 0) {
            const auto now = std::chrono::steady_clock::now();
            const double us =
                std::chrono::duration<double, std::micro>(now - block_start).count() /
                static_cast<double>(every);
            block_start = now;
            const std::clock_t cpu_now = std::clock();
            const double cpu_us = static_cast<double>(cpu_now - block_cpu) * 1e6 /
                                  CLOCKS_PER_SEC / static_cast<double>(every);
            block_cpu = cpu_now;
            const long rss = resident_kb();
            ++samples;
            if (samples == 2) second_sample = rss;
            last_sample = rss;
            std::printf(
                "frame %llu  games %llu  level %d  rss %ld kB  %.1f us/frame (%.1f us CPU)\n",
                static_cast<unsigned long long>(frame), static_cast<unsigned long long>(games),
                static_cast<int>(level), rss, us, cpu_us);
            std::fflush(stdout);
        }
    }
    game_shutdown();
    start_shutdown();
    if (samples >= 2 && last_sample > second_sample + second_sample / 4) {
        std::fprintf(stderr, "grumbo-soak: resident memory grew from %ld kB to %ld kB\n",
                     second_sample, last_sample);
        return 3;
    }
    return 0;
}
