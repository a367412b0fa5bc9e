/// @file
/// Everything of the game library in one include: the display and its
/// drawing, sprites and images, sound, input, the error log and the platform
/// interface under them. Installed as <grumbo/grumbo.h>; each header named
/// here may also be included on its own, as <grumbo/gfx/display.h>.
#pragma once

#include "platform/window.h"
#include "platform/video.h"
#include "platform/audio.h"
#include "platform/input_devices.h"
#include "platform/file_reader.h"
#include "diag/log.h"
#include "gfx/clock.h"
#include "gfx/display.h"
#include "gfx/frame_stats.h"
#include "gfx/palette.h"
#include "gfx/primitives.h"
#include "gfx/random.h"
#include "gfx/text.h"
#include "sprite/bmp_file.h"
#include "sprite/bob.h"
#include "sprite/image.h"
#include "sound/sound.h"
#include "input/input.h"
