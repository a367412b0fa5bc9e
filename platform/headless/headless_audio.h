/// @file
/// Controls of the headless sound output, for tests and tools: nothing is
/// played on its own; mixed frames are pulled on demand. The game and the
/// library never include this file.
#pragma once

#include <cstdint>

#include "../audio.h"
#include "../api.h"

GRUMBO_API_BEGIN

/// Back to the start state: output rate 44100, devices open and buffers are
/// made. A device that is open stays open.
void headless_audio_reset();
/// Frames per second of the output of devices opened from now on (8000 to 192000).
void headless_audio_set_output_rate(int32_t rate);
/// Frames per second of the open device's output (or of the next one).
int32_t headless_audio_output_rate();
/// Mixes the next `frames` stereo frames (left, right interleaved) of the open
/// device into stereo_out; silence when no device is open. Returns false then.
bool headless_audio_mix(int16_t* stereo_out, int32_t frames);
/// The most recently opened device that is still open, or null.
plat_audio* headless_audio_device();
/// Live buffers of the open device (duplicates included); 0 without a device.
int32_t headless_audio_buffer_count();
/// Makes the next opens fail with PLAT_ERR_NO_DEVICE, as with no sound card.
void headless_audio_fail_open(bool fail);
/// Makes buffer creation fail with PLAT_ERR_NO_MEMORY.
void headless_audio_fail_create(bool fail);

GRUMBO_API_END
