/// @file
/// The sound layer: one output device and a fixed table of 64 sound slots.
/// A loader claims a free slot, fills its buffer and returns the slot's index
/// (the sound's identifier); everything else is done by identifier.
/// Results are 1 for success and 0 for failure unless an identifier or status
/// is returned. An identifier outside 0 to 63 is a failure for every operation.
#pragma once

#include <cstdint>

#include "../platform/audio.h"
#include "../platform/api.h"
#include "../platform/file_reader.h"

GRUMBO_API_BEGIN

constexpr int32_t SOUND_SLOT_COUNT = 64;    ///< identifiers are 0 to 63
constexpr int32_t SOUND_SLOT_FREE = 0;      ///< may be claimed by a loader or sound_replicate
constexpr int32_t SOUND_SLOT_LOADED = 1;    ///< claimed until the next sound_init

/// Play flags for sound_play.
///@{
constexpr int32_t SOUND_PLAY_ONCE = 0;
constexpr int32_t SOUND_PLAY_LOOPING = static_cast<int32_t>(PLAT_SBPLAY_LOOPING);
///@}
/// Bits of sound_status.
///@{
constexpr int32_t SOUND_STATUS_PLAYING = static_cast<int32_t>(PLAT_SBSTATUS_PLAYING);
constexpr int32_t SOUND_STATUS_BUFFERLOST = static_cast<int32_t>(PLAT_SBSTATUS_BUFFERLOST);
constexpr int32_t SOUND_STATUS_LOOPING = static_cast<int32_t>(PLAT_SBSTATUS_LOOPING);
///@}
/// Control flags for sound_load_wav: rate, pan and volume may be changed.
///@{
constexpr int32_t SOUND_CTRL_FREQUENCY = static_cast<int32_t>(PLAT_SBCAPS_CTRLFREQUENCY);
constexpr int32_t SOUND_CTRL_PAN = static_cast<int32_t>(PLAT_SBCAPS_CTRLPAN);
constexpr int32_t SOUND_CTRL_VOLUME = static_cast<int32_t>(PLAT_SBCAPS_CTRLVOLUME);
///@}
/// All three (224), what the game loads its sounds with.
constexpr int32_t SOUND_CTRL_DEFAULT = SOUND_CTRL_FREQUENCY | SOUND_CTRL_PAN | SOUND_CTRL_VOLUME;
/// Pan range in hundredths of a decibel.
///@{
constexpr int32_t SOUND_PAN_LEFT = PLAT_SBPAN_LEFT;
constexpr int32_t SOUND_PAN_RIGHT = PLAT_SBPAN_RIGHT;
///@}
/// Every buffer is made at this rate, whatever its file says.
constexpr int32_t SOUND_BUFFER_RATE = 11025;

/// One of the 64 sound slots.
struct sound_slot {
    plat_sound_buffer* buffer;   ///< the slot's sound; null when it holds none
    int32_t state;               ///< SOUND_SLOT_FREE or SOUND_SLOT_LOADED
    int32_t rate;                ///< samples per second the file declared (information only)
    int32_t size;                ///< sample bytes the file declared (information only)
    int32_t id;                  ///< the slot's own index
};

/// The output device; null until the first sound_init opens it and after sound_shutdown.
extern plat_audio* sound_device;
/// 1 at program start; while 1, the next sound_init opens the device.
extern int32_t sound_first_call;
/// The table of slots; all zero at program start.
extern sound_slot sound_slots[SOUND_SLOT_COUNT];
/// The sample format and buffer description of the last load: 8-bit mono
/// PCM at 11025 Hz whatever the file said; zero until the first load.
///@{
extern plat_wave_format sound_wave_format;
extern plat_sound_buffer_desc sound_buffer_desc;
///@}

/// The first call opens the device (on main_window); every call empties the
/// table, stopping and releasing what it held. 0 when the device cannot be opened.
int32_t sound_init();
/// Stops and releases every buffer and the device; always 1.
int32_t sound_shutdown();
/// A second voice of a loaded sound in the first free slot; -1 on failure.
int32_t sound_replicate(int32_t source_id);
/// Plays from the start, once (flags 0) or looping (SOUND_PLAY_LOOPING).
/// 1 also for a slot without a buffer.
int32_t sound_play(int32_t id, int32_t flags);
/// Volume 0 to 100 → attenuation -30 × (100 − volume) hundredths of a dB.
/// 0 for a value the device refuses or a slot without a buffer.
int32_t sound_set_volume(int32_t id, int32_t volume);
/// Playback rate in samples per second.
int32_t sound_set_frequency(int32_t id, int32_t rate);
/// Pan in hundredths of a dB, SOUND_PAN_LEFT to SOUND_PAN_RIGHT, 0 centre.
int32_t sound_set_pan(int32_t id, int32_t pan);
/// Stops and rewinds; 1 (0 only for an identifier outside 0 to 63).
///@{
int32_t sound_stop(int32_t id);
int32_t sound_stop_all();
///@}
/// Stops every playing sound where it is, to be played on by sound_resume_all
/// from the same place (looping ones looping again); 1. A sound stopped,
/// played or deleted in between is no longer resumed.
///@{
int32_t sound_pause_all();
int32_t sound_resume_all();
///@}
/// The volume of everything played together, 0 to 100: 100 leaves the mix as
/// it is, below that -30 × (100 − volume) hundredths of a dB, 0 is silence.
/// 0 without a device or for a value outside 0 to 100.
int32_t sound_set_master_volume(int32_t volume);
/// Stops and releases the slot's buffer; the slot stays claimed until the next
/// sound_init. 1 (0 only for an identifier outside 0 to 63).
///@{
int32_t sound_delete(int32_t id);
int32_t sound_delete_all();
///@}
/// SOUND_STATUS_* bits, or -1 for a slot without a buffer.
int32_t sound_status(int32_t id);

/// Loads a RIFF WAVE file's sample bytes into the first free slot as 8-bit
/// mono at 11025 Hz; control_flags are SOUND_CTRL_* bits. The identifier or -1.
/// A failure sets last_error_text (diag/last_error.h) to the file and the reason.
int32_t sound_load_wav(const char* file_name, int32_t control_flags);
/// Loads the first block of a Creative Voice file likewise; the identifier or -1.
int32_t sound_load_voc(const char* file_name);

/// What a WAVE file holds, as sound_load_wav reads it, and why it cannot be
/// loaded. The samples themselves are not read.
struct sound_file_facts {
    int32_t loadable;          ///< 1 when sound_load_wav can take its samples (given a free slot)
    int32_t open_error;        ///< FILE_READER_* when the file could not be opened, else FILE_READER_OK
    uint16_t format_tag;       ///< from the format chunk, once found (1: PCM)
    uint16_t channels;         ///< from the format chunk
    uint16_t bits_per_sample;  ///< from the format chunk
    uint32_t samples_per_sec;  ///< from the format chunk
    uint32_t data_bytes;       ///< size of the "data" chunk
    const char* reason;        ///< why it cannot be loaded, in a few words; "" when loadable
};
/// Describes the named WAVE file into *facts; returns facts->loadable. Needs
/// nothing first (no sound device).
int32_t sound_wav_describe(const char* file_name, sound_file_facts* facts);

GRUMBO_API_END
