#include "gfx/random.h"

// The generator's 32-bit state; starts at 1 like an unseeded C runtime.
static uint32_t random_state = 1;

int32_t random_next() {
    random_state = random_state * 214013u + 2531011u;
    return static_cast<int32_t>((random_state >> 16) & 0x7fff);
}

void random_seed(uint32_t seed) { random_state = seed; }
