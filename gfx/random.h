/// @file
/// The game's random numbers: one shared sequence, never seeded by the game,
/// so every run draws the same numbers. The random dissolve transition draws
/// from it too, in turn with the game.
#pragma once

#include <cstdint>

#include "../platform/api.h"

GRUMBO_API_BEGIN

/// Largest value random_next returns.
constexpr int32_t RANDOM_MAX = 32767;

/// Next number, 0 to RANDOM_MAX: state = state × 214013 + 2531011, bits 16–30.
int32_t random_next();
/// Restarts the sequence from `seed` (the program starts as if seeded with 1).
void random_seed(uint32_t seed);

GRUMBO_API_END
