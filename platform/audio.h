/// @file
/// Sound output: one output device that mixes any number of static sound
/// buffers. Every buffer holds 8-bit unsigned mono samples, has its own play
/// position, play state, attenuation, pan and playback rate, and may share its
/// samples with duplicates of it. The mixing itself is done by the platform.
///
/// Results are PLAT_OK (0) or a PLAT_ERR_* code (platform/window.h).
#pragma once

#include <cstdint>

#include "window.h"
#include "api.h"

GRUMBO_API_BEGIN

struct plat_audio;          ///< the sound output device
struct plat_sound_buffer;   ///< a static buffer of samples that the device mixes

/// Cooperative level: the only one needed, sharing the output with others.
constexpr uint32_t PLAT_AUDIO_SCL_NORMAL = 1;

/// Buffer capability bits.
constexpr uint32_t PLAT_SBCAPS_STATIC = 0x02;          ///< loaded once, never streamed
constexpr uint32_t PLAT_SBCAPS_LOCSOFTWARE = 0x08;     ///< mixed in software
constexpr uint32_t PLAT_SBCAPS_CTRLFREQUENCY = 0x20;   ///< the rate may be changed
constexpr uint32_t PLAT_SBCAPS_CTRLPAN = 0x40;         ///< the pan may be changed
constexpr uint32_t PLAT_SBCAPS_CTRLVOLUME = 0x80;      ///< the attenuation may be changed

/// Play flags, status bits and lock flags.
///@{
constexpr uint32_t PLAT_SBPLAY_LOOPING = 1;
constexpr uint32_t PLAT_SBSTATUS_PLAYING = 1;
constexpr uint32_t PLAT_SBSTATUS_BUFFERLOST = 2;
constexpr uint32_t PLAT_SBSTATUS_LOOPING = 4;
///@}
constexpr uint32_t PLAT_SBLOCK_FROMWRITECURSOR = 1;   ///< the offset is ignored; start at the position
constexpr uint32_t PLAT_SBLOCK_ENTIREBUFFER = 2;      ///< the byte count is ignored; take it all

/// Ranges the device takes. Attenuation and pan are in hundredths of a decibel;
/// -10000 is silence. A pan below 0 attenuates the right side by -pan, above 0
/// the left side by pan.
///@{
constexpr int32_t PLAT_SBVOLUME_MIN = -10000;
constexpr int32_t PLAT_SBVOLUME_MAX = 0;
constexpr int32_t PLAT_SBPAN_LEFT = -10000;
constexpr int32_t PLAT_SBPAN_RIGHT = 10000;
constexpr uint32_t PLAT_SBFREQUENCY_MIN = 100;
constexpr uint32_t PLAT_SBFREQUENCY_MAX = 200000;
///@}
/// Largest buffer the device makes, in bytes.
constexpr uint32_t PLAT_SBSIZE_MAX = 0x0FFFFFFF;

/// The only sample format: integer PCM.
constexpr uint16_t PLAT_WAVE_FORMAT_PCM = 1;

/// The format of a buffer's samples: 8-bit mono PCM.
struct plat_wave_format {
    uint16_t format_tag;          ///< PLAT_WAVE_FORMAT_PCM
    uint16_t channels;            ///< 1
    uint32_t samples_per_sec;     ///< the buffer's starting playback rate
    uint32_t avg_bytes_per_sec;   ///< samples_per_sec × block_align
    uint16_t block_align;         ///< 1
    uint16_t bits_per_sample;     ///< 8
    uint16_t extra_size;          ///< 0
};

/// What plat_audio_create_buffer makes.
struct plat_sound_buffer_desc {
    uint32_t size;                      ///< sizeof(plat_sound_buffer_desc)
    uint32_t flags;                     ///< PLAT_SBCAPS_*
    uint32_t buffer_bytes;              ///< 1 to PLAT_SBSIZE_MAX
    uint32_t reserved;                  ///< 0
    const plat_wave_format* format;     ///< only 8-bit mono PCM is taken
    uint8_t algorithm_3d[16];           ///< unused; all zero
};

// --- device -----------------------------------------------------------------
/// Opens the default output. PLAT_ERR_NO_DEVICE when there is none.
///@{
int32_t plat_audio_create(plat_audio** out);
int32_t plat_audio_set_cooperative_level(plat_audio* audio, plat_window* window, uint32_t level);
///@}
/// A silent, stopped buffer of desc->buffer_bytes silent samples (value 128),
/// position 0, attenuation 0, pan 0, rate from the format.
int32_t plat_audio_create_buffer(plat_audio* audio, const plat_sound_buffer_desc* desc,
                                 plat_sound_buffer** out);
/// A second buffer over the same samples, starting stopped at position 0 with
/// the source's capabilities, attenuation, rate and pan; its own from then on.
int32_t plat_audio_duplicate_buffer(plat_audio* audio, plat_sound_buffer* source,
                                    plat_sound_buffer** out);
/// The master volume: an attenuation in hundredths of a dB applied to the sum
/// of every buffer, so their own volumes keep their balance. 0 (the start) is
/// the mix as it is; PLAT_SBVOLUME_MIN and below are silence. PLAT_ERR_INVALID
/// above 0.
int32_t plat_audio_set_volume(plat_audio* audio, int32_t attenuation);
/// Closes the output. Buffers still alive stay valid but are no longer heard.
void plat_audio_release(plat_audio* audio);

// --- buffers ----------------------------------------------------------------
/// Lends the bytes from `offset` (or the play position) for writing, as two
/// regions when they wrap past the end; the second may be empty. Locks do not nest.
int32_t plat_sound_buffer_lock(plat_sound_buffer* buffer, uint32_t offset, uint32_t bytes,
                               void** region1, uint32_t* bytes1, void** region2,
                               uint32_t* bytes2, uint32_t flags);
/// Takes back the regions of the outstanding lock.
int32_t plat_sound_buffer_unlock(plat_sound_buffer* buffer, void* region1, uint32_t bytes1,
                                 void* region2, uint32_t bytes2);
/// Sets the play position in bytes; it must lie inside the buffer.
///@{
int32_t plat_sound_buffer_set_current_position(plat_sound_buffer* buffer, uint32_t position);
int32_t plat_sound_buffer_get_current_position(plat_sound_buffer* buffer, uint32_t* position);
///@}
/// Starts mixing from the current position; `reserved` and `priority` must be 0.
/// A buffer that is already playing only takes the new looping flag.
int32_t plat_sound_buffer_play(plat_sound_buffer* buffer, uint32_t reserved, uint32_t priority,
                               uint32_t flags);
/// Stops mixing; the position stays where it was.
int32_t plat_sound_buffer_stop(plat_sound_buffer* buffer);
/// Refused (PLAT_ERR_INVALID) out of range, PLAT_ERR_UNSUPPORTED without the
/// matching PLAT_SBCAPS_CTRL* bit.
///@{
int32_t plat_sound_buffer_set_volume(plat_sound_buffer* buffer, int32_t attenuation);
int32_t plat_sound_buffer_get_volume(plat_sound_buffer* buffer, int32_t* attenuation);
int32_t plat_sound_buffer_set_frequency(plat_sound_buffer* buffer, uint32_t samples_per_sec);
int32_t plat_sound_buffer_get_frequency(plat_sound_buffer* buffer, uint32_t* samples_per_sec);
int32_t plat_sound_buffer_set_pan(plat_sound_buffer* buffer, int32_t pan);
int32_t plat_sound_buffer_get_pan(plat_sound_buffer* buffer, int32_t* pan);
///@}
/// PLAT_SBSTATUS_* bits.
///@{
int32_t plat_sound_buffer_get_status(plat_sound_buffer* buffer, uint32_t* status);
void plat_sound_buffer_release(plat_sound_buffer* buffer);
///@}

GRUMBO_API_END
