// Stretch plans: which source column feeds each destination column of a
// stretched span, kept for the last few sizes, with the byte shuffles the
// AVX2 kernels use where a stretch allows them.
#include <algorithm>
#include <array>

#include "platform/common/blit_internal.h"

namespace {

// Plans kept: enough for the stretched sizes of a frame (backdrop, sprites,
// bursts) and their parts clipped at the screen's edges.
constexpr int32_t PLANS_KEPT = 8;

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
    return plan;
}
