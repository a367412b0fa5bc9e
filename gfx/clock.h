/// @file
/// The frame clock: one shared start tick; a pass calls clock_start at its top
/// and clock_wait with its budget in milliseconds at its end.
#pragma once

#include <cstdint>

#include "../platform/api.h"

GRUMBO_API_BEGIN

/// The start tick of the current pass, shared by every caller; 0 until the first clock_start.
extern uint32_t clock_start_tick;

/// The millisecond tick count, wrapping at 2^32.
uint32_t clock_ticks();
/// Stores the tick count in clock_start_tick and returns it.
uint32_t clock_start();
/// Waits until at least `count` ms have passed since clock_start_tick
/// (unsigned, so a wrap of the counter is measured right), then returns a
/// fresh tick count. It never ends early and never shortens the next pass.
uint32_t clock_wait(uint32_t count);

GRUMBO_API_END
