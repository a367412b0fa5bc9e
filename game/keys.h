// Space and Escape as the game reads them: pressed since the keyboard's
// previous read (so a tap between two looks counts), or down now. Each frame
// reads the keyboard (keyboard_read) before asking.
#pragma once

bool space_hit();
bool escape_hit();
