// The sound device and its buffers, shared by both back ends. Every change to
// a buffer is made under the device's lock, so the mixing thread never sees
// one half-made.
#include <algorithm>
#include <new>

#include "platform/common/backend.h"
#include "platform/common/mixer.h"

namespace {

// Holds the device's lock for a buffer that is still mixed; a buffer whose
// device is gone is touched by nobody else.
std::unique_lock<std::mutex> guard(plat_sound_buffer* buffer) {
    // The empty lock owns no mutex, so callers change a detached buffer with no locking at all.
    if (!buffer->device) return {};
    return std::unique_lock<std::mutex>(buffer->device->lock);
}

void update_gains(plat_sound_buffer* buffer) {
    // A pan above 0 quietens the left side by pan hundredths of a dB; a pan below 0 quietens the
    // right side by -pan. For example, pan 600 gives left = mixer_gain(-600) and right =
    // MIXER_GAIN_ONE. Each side's gain is the volume gain times its pan gain, shifted right 16
    // bits.
    const int64_t gain = mixer_gain(buffer->volume);
    // A pan quietens only the side away from it.
    const int64_t left = buffer->pan > 0 ? mixer_gain(-buffer->pan) : MIXER_GAIN_ONE;
    const int64_t right = buffer->pan < 0 ? mixer_gain(buffer->pan) : MIXER_GAIN_ONE;
    buffer->gain_left = static_cast<int32_t>((gain * left) >> 16);
    buffer->gain_right = static_cast<int32_t>((gain * right) >> 16);
}

bool format_taken(const plat_wave_format* format) {
    // Only 8-bit mono PCM with block_align 1 and a rate inside the device's range is taken;
    // avg_bytes_per_sec and extra_size are not checked.
    return format && format->format_tag == PLAT_WAVE_FORMAT_PCM && format->channels == 1 &&
           format->bits_per_sample == 8 && format->block_align == 1 &&
           format->samples_per_sec >= PLAT_SBFREQUENCY_MIN &&
           format->samples_per_sec <= PLAT_SBFREQUENCY_MAX;
}

}  // namespace

// --- device -----------------------------------------------------------------

int32_t plat_audio_create(plat_audio** out) {
    if (!out) return PLAT_ERR_INVALID;
    *out = nullptr;
    // With the mute setting no device is made, and the reason is stored as the error text.
    if (plat_current_settings()->mute) {
        common_set_error("sound is off (--mute)");
        return PLAT_ERR_NO_DEVICE;
    }
    plat_audio* audio = new (std::nothrow) plat_audio;
    if (!audio) return PLAT_ERR_NO_MEMORY;
    // If the back end cannot open the output, the half-made object is freed and its result code is
    // returned.
    const int32_t result = backend_audio_open(audio);
    if (result != PLAT_OK) {
        delete audio;
        return result;
    }
    *out = audio;
    return PLAT_OK;
}

int32_t plat_audio_set_cooperative_level(plat_audio* audio, plat_window*, uint32_t level) {
    // Normal, priority, exclusive and write-primary are 1 to 4; the mixer
    // shares the output the same way whichever is asked for.
    if (!audio || level < 1 || level > 4) return PLAT_ERR_INVALID;
    // The window is ignored; the level is only stored.
    audio->level = level;
    return PLAT_OK;
}

int32_t plat_audio_set_volume(plat_audio* audio, int32_t attenuation) {
    // Attenuations below PLAT_SBVOLUME_MIN are accepted; only values above 0 are refused.
    if (!audio || attenuation > 0) return PLAT_ERR_INVALID;
    std::lock_guard<std::mutex> lock(audio->lock);
    audio->master_gain = mixer_gain(attenuation);
    return PLAT_OK;
}

int32_t plat_audio_create_buffer(plat_audio* audio, const plat_sound_buffer_desc* desc,
                                 plat_sound_buffer** out) {
    if (!out) return PLAT_ERR_INVALID;
    *out = nullptr;
    if (!audio || !desc || desc->size != sizeof(plat_sound_buffer_desc)) return PLAT_ERR_INVALID;
    if (desc->buffer_bytes == 0 || desc->buffer_bytes > PLAT_SBSIZE_MAX) return PLAT_ERR_INVALID;
    if (!format_taken(desc->format)) return PLAT_ERR_UNSUPPORTED;
    // A size the back end refuses is reported as lack of memory, before anything is allocated.
    if (!backend_audio_accepts_buffer(audio, desc->buffer_bytes)) return PLAT_ERR_NO_MEMORY;
    plat_sound_buffer* buffer = nullptr;
    // make_shared, assign, new and push_back can all throw bad_alloc. The buffer joins the list
    // last, so deleting it on failure never leaves a dangling entry. New samples are 128, the
    // silent value.
    try {
        auto samples = std::make_shared<mixer_samples>();
        samples->bytes.assign(desc->buffer_bytes, 128);
        buffer = new plat_sound_buffer;
        buffer->samples = std::move(samples);
        buffer->device = audio;
        buffer->caps = desc->flags;
        buffer->frequency = desc->format->samples_per_sec;
        // The device lock is needed only to insert into the list; until then the mixing thread
        // cannot see the buffer.
        std::lock_guard<std::mutex> lock(audio->lock);
        audio->buffers.push_back(buffer);
    } catch (const std::bad_alloc&) {
        delete buffer;
        return PLAT_ERR_NO_MEMORY;
    }
    *out = buffer;
    return PLAT_OK;
}

int32_t plat_audio_duplicate_buffer(plat_audio* audio, plat_sound_buffer* source,
                                    plat_sound_buffer** out) {
    if (!out) return PLAT_ERR_INVALID;
    *out = nullptr;
    if (!audio || !source) return PLAT_ERR_INVALID;
    plat_sound_buffer* copy = nullptr;
    try {
        copy = new plat_sound_buffer;
        std::lock_guard<std::mutex> lock(audio->lock);
        // The copy shares the samples object itself, so bytes written through either buffer's lock
        // are heard in both. Position and play state are not copied, and the copy belongs to
        // `audio`, not to the source's device.
        copy->samples = source->samples;
        copy->caps = source->caps;
        copy->frequency = source->frequency;
        copy->volume = source->volume;
        copy->pan = source->pan;
        copy->gain_left = source->gain_left;
        copy->gain_right = source->gain_right;
        copy->device = audio;
        audio->buffers.push_back(copy);
    } catch (const std::bad_alloc&) {
        delete copy;
        return PLAT_ERR_NO_MEMORY;
    }
    *out = copy;
    return PLAT_OK;
}

void plat_audio_release(plat_audio* audio) {
    if (!audio) return;
    // The back end is closed first, so mixing has stopped before the buffers are detached.
    backend_audio_close(audio);
    // Buffers outliving the device stay usable but are heard no more.
    for (plat_sound_buffer* buffer : audio->buffers) buffer->device = nullptr;
    delete audio;
}

// --- buffers ----------------------------------------------------------------

int32_t plat_sound_buffer_lock(plat_sound_buffer* buffer, uint32_t offset, uint32_t bytes,
                               void** region1, uint32_t* bytes1, void** region2,
                               uint32_t* bytes2, uint32_t flags) {
    if (!buffer || !region1 || !bytes1) return PLAT_ERR_INVALID;
    auto lock = guard(buffer);
    mixer_samples& samples = *buffer->samples;
    const uint32_t size = static_cast<uint32_t>(samples.bytes.size());
    if (samples.locked) return PLAT_ERR_BUSY;
    // The position keeps the byte index in its high 32 bits and a fraction in the low 32;
    // 0x0000000500008000 locks from byte 5.
    if (flags & PLAT_SBLOCK_FROMWRITECURSOR) offset = static_cast<uint32_t>(buffer->position >> 32);
    if (flags & PLAT_SBLOCK_ENTIREBUFFER) bytes = size;
    if (offset >= size || bytes == 0 || bytes > size) return PLAT_ERR_INVALID;
    // For size 100, offset 80 and bytes 50, the first region is 20 bytes at 80 and the second is
    // 30 bytes from 0.
    const uint32_t first = std::min(bytes, size - offset);
    const uint32_t second = bytes - first;
    // A lock that wraps needs somewhere to put the second region.
    if (second > 0 && (!region2 || !bytes2)) return PLAT_ERR_INVALID;
    *region1 = samples.bytes.data() + offset;
    *bytes1 = first;
    if (region2) *region2 = second ? samples.bytes.data() : nullptr;
    if (bytes2) *bytes2 = second;
    // The flag sits on the shared samples, so a duplicate trying to lock the same bytes gets
    // PLAT_ERR_BUSY. lock_held records which buffer holds the lock.
    samples.locked = true;
    buffer->lock_held = true;
    return PLAT_OK;
}

int32_t plat_sound_buffer_unlock(plat_sound_buffer* buffer, void* region1, uint32_t bytes1,
                                 void*, uint32_t) {
    if (!buffer) return PLAT_ERR_INVALID;
    auto lock = guard(buffer);
    // Only the buffer that took the lock can unlock it; the second region's arguments are not
    // checked.
    if (!buffer->lock_held) return PLAT_ERR_INVALID;
    mixer_samples& samples = *buffer->samples;
    const uint8_t* begin = samples.bytes.data();
    const uint8_t* first = static_cast<const uint8_t*>(region1);
    // The first region must be one this buffer lent.
    if (!first || first < begin || first + bytes1 > begin + samples.bytes.size())
        return PLAT_ERR_INVALID;
    samples.locked = false;
    buffer->lock_held = false;
    return PLAT_OK;
}

int32_t plat_sound_buffer_set_current_position(plat_sound_buffer* buffer, uint32_t position) {
    if (!buffer) return PLAT_ERR_INVALID;
    auto lock = guard(buffer);
    // The position must lie inside the samples; any fraction left from earlier playing is cleared.
    if (position >= buffer->samples->bytes.size()) return PLAT_ERR_INVALID;
    buffer->position = static_cast<uint64_t>(position) << 32;
    return PLAT_OK;
}

int32_t plat_sound_buffer_get_current_position(plat_sound_buffer* buffer, uint32_t* position) {
    if (!buffer || !position) return PLAT_ERR_INVALID;
    auto lock = guard(buffer);
    *position = static_cast<uint32_t>(buffer->position >> 32);
    return PLAT_OK;
}

int32_t plat_sound_buffer_play(plat_sound_buffer* buffer, uint32_t reserved, uint32_t priority,
                               uint32_t flags) {
    if (!buffer || reserved != 0 || priority != 0) return PLAT_ERR_INVALID;
    auto lock = guard(buffer);
    // The position is not moved, so calling play again only replaces the looping flag.
    buffer->playing = true;
    buffer->looping = (flags & PLAT_SBPLAY_LOOPING) != 0;
    return PLAT_OK;
}

int32_t plat_sound_buffer_stop(plat_sound_buffer* buffer) {
    if (!buffer) return PLAT_ERR_INVALID;
    auto lock = guard(buffer);
    buffer->playing = false;
    buffer->looping = false;
    return PLAT_OK;
}

int32_t plat_sound_buffer_set_volume(plat_sound_buffer* buffer, int32_t attenuation) {
    if (!buffer) return PLAT_ERR_INVALID;
    if (!(buffer->caps & PLAT_SBCAPS_CTRLVOLUME)) return PLAT_ERR_UNSUPPORTED;
    if (attenuation < PLAT_SBVOLUME_MIN || attenuation > PLAT_SBVOLUME_MAX) return PLAT_ERR_INVALID;
    auto lock = guard(buffer);
    buffer->volume = attenuation;
    update_gains(buffer);
    return PLAT_OK;
}

int32_t plat_sound_buffer_get_volume(plat_sound_buffer* buffer, int32_t* attenuation) {
    // The getters read without the device lock.
    if (!buffer || !attenuation) return PLAT_ERR_INVALID;
    *attenuation = buffer->volume;
    return PLAT_OK;
}

int32_t plat_sound_buffer_set_frequency(plat_sound_buffer* buffer, uint32_t samples_per_sec) {
    if (!buffer) return PLAT_ERR_INVALID;
    if (!(buffer->caps & PLAT_SBCAPS_CTRLFREQUENCY)) return PLAT_ERR_UNSUPPORTED;
    if (samples_per_sec < PLAT_SBFREQUENCY_MIN || samples_per_sec > PLAT_SBFREQUENCY_MAX)
        return PLAT_ERR_INVALID;
    auto lock = guard(buffer);
    buffer->frequency = samples_per_sec;
    return PLAT_OK;
}

int32_t plat_sound_buffer_get_frequency(plat_sound_buffer* buffer, uint32_t* samples_per_sec) {
    if (!buffer || !samples_per_sec) return PLAT_ERR_INVALID;
    *samples_per_sec = buffer->frequency;
    return PLAT_OK;
}

int32_t plat_sound_buffer_set_pan(plat_sound_buffer* buffer, int32_t pan) {
    if (!buffer) return PLAT_ERR_INVALID;
    if (!(buffer->caps & PLAT_SBCAPS_CTRLPAN)) return PLAT_ERR_UNSUPPORTED;
    if (pan < PLAT_SBPAN_LEFT || pan > PLAT_SBPAN_RIGHT) return PLAT_ERR_INVALID;
    auto lock = guard(buffer);
    buffer->pan = pan;
    update_gains(buffer);
    return PLAT_OK;
}

int32_t plat_sound_buffer_get_pan(plat_sound_buffer* buffer, int32_t* pan) {
    if (!buffer || !pan) return PLAT_ERR_INVALID;
    *pan = buffer->pan;
    return PLAT_OK;
}

int32_t plat_sound_buffer_get_status(plat_sound_buffer* buffer, uint32_t* status) {
    if (!buffer || !status) return PLAT_ERR_INVALID;
    auto lock = guard(buffer);
    *status = (buffer->playing ? PLAT_SBSTATUS_PLAYING : 0) |
              (buffer->playing && buffer->looping ? PLAT_SBSTATUS_LOOPING : 0);
    return PLAT_OK;
}

void plat_sound_buffer_release(plat_sound_buffer* buffer) {
    if (!buffer) return;
    {
        auto lock = guard(buffer);
        // If this buffer held the samples' lock, the lock is freed so a duplicate can lock them
        // again.
        if (buffer->lock_held) buffer->samples->locked = false;
        if (plat_audio* audio = buffer->device) {
            auto& list = audio->buffers;
            // The buffer leaves the device list under the lock, so the mixing thread never reaches
            // it after it is deleted.
            list.erase(std::remove(list.begin(), list.end(), buffer), list.end());
        }
    }
    // Deleting the buffer drops its share of the samples; they live on while any duplicate still
    // holds them.
    delete buffer;
}
