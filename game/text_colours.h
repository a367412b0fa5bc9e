// Colours of the game's text, 0x00BBGGRR.
#pragma once

#include <cstdint>

constexpr uint32_t TEXT_GREEN = 0x00FF00;
constexpr uint32_t TEXT_RED = 0x0000FF;
