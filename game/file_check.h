// A look at the game's files before it loads them: each picture and sound it
// cannot use as it needs it is named on stderr with the reason, one line
// each, and the game goes on as well as it can.
#pragma once

#include <cstdint>
#include <string>

#include "game/asset_files.h"

enum class file_verdict {
    usable,
    missing,
    unreadable,    // cannot be opened, or not a file of its kind the game can read
    wrong_format,  // readable, but not in the form the game needs
    shifted,       // usable, but the picture will show shifted (bytes after its pixel data)
};

struct file_check_result {
    file_verdict verdict = file_verdict::usable;
    std::string reason;  // empty when usable
};

// Whether the picture gives the sheet's frames: an 8-bit bitmap at least as
// large as the sheet's grid of cells. Reads its headers only.
file_check_result file_check_picture(const sheet_layout& sheet);
// Whether the sound is an 8-bit mono PCM WAVE file, the only kind the game's
// sound buffers play as written.
file_check_result file_check_sound(const char* file_name);
// Checks every picture and sound of the game in the working folder and
// writes "grumbo: FILE: REASON" to stderr for each one that fails; returns
// how many failed.
int32_t file_check_report();
