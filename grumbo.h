/// @file
/// Everything of the game library in one include: the display and its
/// drawing, sprites and images, sound, input, the error log and the platform
/// interface under them. Installed as <grumbo/grumbo.h>; each header named
/// here may also be included on its own, as <grumbo/gfx/display.h>.
#pragma once

/// @mainpage The grumbo game library
/// A small library for 8-bit full-screen games: a 640 × 480 × 8 page-flipped
/// display, drawn in plain memory and shown through SDL2, in a browser, or
/// kept in memory by the headless back end for tests.
///
/// - The display, its surfaces and locks: display.h; the palette and the
///   nine screen transitions: palette.h; pixels, runs, lines and fills:
///   primitives.h; text in the built-in font: text.h; the frame clock:
///   clock.h; frame timing: frame_stats.h; the shared random sequence: random.h.
/// - Bitmap files: bmp_file.h; BOB sprites with frames, sequences, motion and
///   collision: bob.h; plain-memory images: image.h.
/// - 64 sound slots with WAV and VOC files: sound.h.
/// - Keyboard, mouse and joystick records: input.h.
/// - The short start (window, display, sound and input in one call): start.h.
/// - The optional error log: log.h; why the last operation failed: last_error.h.
/// - The platform interface under them: window.h, video.h, audio.h,
///   input_devices.h, file_reader.h.
/// - The headless back end's controls, with the grumbo::headless library:
///   headless.h, headless_video.h, headless_audio.h, headless_input.h.
///
/// Results are 1 for success and 0 for failure in the library, PLAT_OK (0)
/// or a PLAT_ERR_* code in the platform interface.

#include "platform/window.h"
#include "platform/video.h"
#include "platform/audio.h"
#include "platform/input_devices.h"
#include "platform/file_reader.h"
#include "diag/log.h"
#include "diag/last_error.h"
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
#include "start/start.h"
