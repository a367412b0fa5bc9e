// Stretch plans: which source column feeds each destination column of a
// stretched span, kept for the last few sizes, with the byte shuffles the
// AVX2 kernels use where a stretch allows them and the spreads the portable
// ones use.
#include <algorithm>
#include <array>

#include "platform/common/blit_internal.h"

namespace {

// Plans kept: enough for the stretched sizes of a frame (backdrop, sprites,
// bursts) and their parts clipped at the screen's edges, which at the peak
// of play come to about fourteen; with fewer, each frame builds most again.
constexpr int32_t PLANS_KEPT = 16;

std::array<stretch_plan, PLANS_KEPT> plans;
int32_t next_plan = 0;  // the plan replaced next when none fits

// Shuffles for the plan's map when every chunk of 16 columns reads within 16
// source bytes and the source row is at least 16 wide (loads stay on it).
// The chunks are the halves of the keyed blit's blocks, in order.
void build_shuffles(stretch_plan* plan) {
    plan->shuffles = false;
    const int32_t n = plan->width;
    if (n < 16 || plan->sw < 16) return;
    plan->block = n >= 32 ? 32 : 16;
    const int32_t chunks = (n + plan->block - 1) / plan->block * (plan->block / 16);
    plan->chunk_out.resize(chunks);
    plan->chunk_load.resize(chunks);
    plan->shuffle.resize(static_cast<size_t>(chunks) * 16);
    int32_t c = 0;
    for (int32_t block = 0;; block += plan->block) {
        block = std::min(block, n - plan->block);  // the last block ends at the row's end
        for (int32_t start = block; start < block + plan->block; start += 16, ++c) {
            const uint16_t* map = &plan->map[start];
            if (map[15] - map[0] > 15) return;
            const int32_t load = static_cast<int32_t>(std::min<int64_t>(map[0], plan->sw - 16));
            plan->chunk_out[c] = start;
            plan->chunk_load[c] = load;
            for (int32_t i = 0; i < 16; ++i)
                plan->shuffle[static_cast<size_t>(c) * 16 + i] = static_cast<uint8_t>(map[i] - load);
        }
        if (block + plan->block >= n) break;
    }
    plan->shuffles = true;
}

// The spread of each 16-column block of the portable keyed blit: the window
// starts at the block's first source byte (every lane's byte moves up) or,
// where that window would run past the row's end, ends at its last one
// (every lane's byte moves down).
void build_spreads(stretch_plan* plan) {
    plan->spreads.clear();
    const int32_t n = plan->width;
    if (n < 16) return;
    plan->spreads.resize((n + 15) / 16);
    for (size_t j = 0; j < plan->spreads.size(); ++j) {
        spread_block& block = plan->spreads[j];
        const uint16_t* map = &plan->map[std::min<int32_t>(static_cast<int32_t>(j) * 16, n - 16)];
        bool in_order = plan->sw >= 16;
        for (int32_t i = 1; i < 16; ++i) in_order = in_order && map[i] - map[i - 1] <= 1;
        if (!in_order) continue;
        int32_t shift[16];
        if (map[0] + 16 <= plan->sw) {
            block.way = SPREAD_UP;
            block.load = map[0];
            for (int32_t i = 0; i < 16; ++i) shift[i] = i - (map[i] - block.load);
        } else if (map[15] >= 15) {
            block.way = SPREAD_DOWN;
            block.load = map[15] - 15;
            for (int32_t i = 0; i < 16; ++i) shift[i] = map[i] - block.load - i;
        } else {
            continue;
        }
        for (int32_t step = 0; step < 4; ++step)
            for (int32_t i = 0; i < 16; ++i)
                block.steps[step].lanes[i] = (shift[i] >> (3 - step)) & 1 ? 0xFF : 0;
    }
}

}  // namespace

// The plan for `width` columns from column `skip` of a stretch of sw to dw.
const stretch_plan& stretch_plan_for(int64_t skip, int32_t width, int64_t sw, int64_t dw) {
    for (const stretch_plan& kept : plans)
        if (skip == kept.skip && width == kept.width && sw == kept.sw && dw == kept.dw) return kept;
    stretch_plan& plan = plans[next_plan];
    next_plan = (next_plan + 1) % PLANS_KEPT;
    plan.map.resize(width);
    int64_t sx = 0, rest = 0;
    step_start(skip, sw, dw, &sx, &rest);
    const int64_t step = sw / dw, frac = sw % dw;
    for (int32_t i = 0; i < width; ++i) {
        plan.map[i] = static_cast<uint16_t>(sx);
        sx += step;
        rest += frac;
        if (rest >= dw) {
            rest -= dw;
            ++sx;
        }
    }
    plan.skip = skip;
    plan.width = width;
    plan.sw = sw;
    plan.dw = dw;
    build_shuffles(&plan);
    build_spreads(&plan);
    return plan;
}
