/*
 * A key counts when the input layer saw it pressed or the platform reports it down now.
 */
#include "game/keys.h"

#include "input/input.h"
#include "platform/input_devices.h"
#include "platform/window.h"

bool space_hit() { return keyboard_pressed(PLAT_KEY_SPACE) || plat_key_down(PLAT_VK_SPACE); }
bool escape_hit() { return keyboard_pressed(PLAT_KEY_ESCAPE) || plat_key_down(PLAT_VK_ESCAPE); }
