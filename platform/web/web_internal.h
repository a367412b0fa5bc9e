// Shared between the files of the browser back end only; the core reaches
// the video half through platform/common/backend.h.
#pragma once

#include <cstdint>

// Implemented by web_input.cpp: registers the page's key, mouse and focus
// handlers (once), and says whether a key (PLAT_KEY_* code) is down now.
void web_input_listen();
bool web_input_key_down(uint8_t code);
// Whether the page has the input focus and is visible.
bool web_input_page_active();

// Implemented by web_core.cpp: milliseconds the program has spent running
// (not waiting in plat_sleep) since the page started, for the page's figures.
double web_busy_ms();
