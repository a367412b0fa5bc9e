#include "gfx/frame_stats.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <numeric>
#include <vector>

#include "platform/window.h"

namespace {

struct frame_timing {
    bool enabled = false;
    uint32_t budget = 0;          // of the latest clock wait
    uint32_t last_budget = 0;     // under which the previous flip was counted
    bool have_last = false;
    std::chrono::steady_clock::time_point last_flip;
    std::map<uint32_t, std::vector<double>> intervals_ms;  // by budget
};
frame_timing timing;

double percentile(const std::vector<double>& sorted, double p) {
    size_t rank = static_cast<size_t>(p / 100.0 * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(rank, sorted.size() - 1)];
}

}  // namespace

void frame_stats_enable() { timing.enabled = true; }

void frame_stats_note_budget(uint32_t ms) { timing.budget = ms; }

void frame_stats_flip() {
    if (!timing.enabled) return;
    auto now = std::chrono::steady_clock::now();
    // An interval counts only between two flips of the same kind of frame:
    // one that spans a change of screen, a level's transition and pause or
    // the game-over summary is no frame of either.
    if (timing.have_last && timing.budget == timing.last_budget && timing.budget > 0)
        timing.intervals_ms[timing.budget].push_back(
            std::chrono::duration<double, std::milli>(now - timing.last_flip).count());
    timing.last_flip = now;
    timing.last_budget = timing.budget;
    timing.have_last = true;
}

void frame_stats_print(std::FILE* out) {
    if (!timing.enabled) return;
    const char* program = plat_program_name();
    for (auto& [budget, list] : timing.intervals_ms) {
        if (list.empty()) continue;
        std::sort(list.begin(), list.end());
        const char* name = budget == 25 ? "play" : budget == 35 ? "title" : "other";
        const double mean = std::accumulate(list.begin(), list.end(), 0.0) / double(list.size());
        std::fprintf(out,
                     "%s%s%s frames (%u ms): %zu, interval p50 %.2f ms, p99 %.2f ms, "
                     "p99.9 %.2f ms, mean %.2f ms, min %.2f ms, max %.2f ms\n",
                     program, *program ? ": " : "", name, budget, list.size(),
                     percentile(list, 50), percentile(list, 99),
                     percentile(list, 99.9), mean, list.front(), list.back());
    }
}
