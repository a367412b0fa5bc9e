/// @file
/// Frame timing as the player sees it: the interval between consecutive
/// flips, kept apart for each frame budget (25 ms in play, 35 ms on the title
/// screen). Off until enabled; then every flip records its time.
#pragma once

#include <cstdint>
#include <cstdio>

#include "../platform/api.h"

GRUMBO_API_BEGIN

/// Starts recording flips.
void frame_stats_enable();
/// The budget of the frame clock's latest wait; flips are counted under it.
void frame_stats_note_budget(uint32_t ms);
/// A flip happened now.
void frame_stats_flip();
/// One line per budget with frames: count, 50th, 99th and 99.9th percentile
/// of the intervals and the shortest and longest. Nothing when not enabled.
void frame_stats_print(std::FILE* out);

GRUMBO_API_END
