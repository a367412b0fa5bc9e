// The sound device and the table of 64 sound slots.
#include "sound/sound.h"

#include <cstring>

plat_audio* sound_device = nullptr;
int32_t sound_first_call = 1;
sound_slot sound_slots[SOUND_SLOT_COUNT] = {};

namespace {

bool valid_id(int32_t id) { return id >= 0 && id < SOUND_SLOT_COUNT; }

// The slot's buffer, or null for an unknown identifier or an empty slot.
plat_sound_buffer* buffer_of(int32_t id) { return valid_id(id) ? sound_slots[id].buffer : nullptr; }

// Play flags of the sounds sound_pause_all stopped; -1 for the others.
int32_t paused_flags[SOUND_SLOT_COUNT] = {};
bool paused_any = false;

void forget_pause(int32_t id) {
    if (paused_any) paused_flags[id] = -1;
}

}  // namespace

// Pause records are dropped first, so a sound_resume_all after this call replays nothing from the
// old table. The first call also zeroes the whole table before it tries the device.
int32_t sound_init() {
    paused_any = false;
    if (sound_first_call == 1) {
        std::memset(sound_slots, 0, sizeof(sound_slots));
        // Cleared first: only the first call ever tries to open the device.
        sound_first_call = 0;
        // On failure the call returns 0 before the table loop runs. Because sound_first_call is
        // already 0, later calls skip the device and only empty the table.
        if (plat_audio_create(&sound_device) != PLAT_OK) return 0;
        if (plat_audio_set_cooperative_level(sound_device, main_window, PLAT_AUDIO_SCL_NORMAL) !=
            PLAT_OK)
            return 0;
    }
    // Each slot is stopped before its buffer is released, then reset to free with its own index as
    // identifier.
    for (int32_t i = 0; i < SOUND_SLOT_COUNT; ++i) {
        if (sound_slots[i].buffer) {
            plat_sound_buffer_stop(sound_slots[i].buffer);
            plat_sound_buffer_release(sound_slots[i].buffer);
        }
        sound_slots[i] = sound_slot{};
        sound_slots[i].state = SOUND_SLOT_FREE;
        sound_slots[i].id = i;
    }
    return 1;
}

int32_t sound_shutdown() {
    // Stopping first also clears any pause record through sound_stop. Slot states and identifiers
    // are left as they are, so claimed slots stay claimed.
    sound_stop_all();
    for (sound_slot& slot : sound_slots) {
        if (slot.buffer) plat_sound_buffer_release(slot.buffer);
        slot.buffer = nullptr;
    }
    if (sound_device) plat_audio_release(sound_device);
    // sound_first_call stays 0 here, so a later sound_init does not open the device again.
    sound_device = nullptr;
    return 1;
}

int32_t sound_replicate(int32_t source_id) {
    // Without a device there is nothing to duplicate with.
    if (!valid_id(source_id) || !sound_device) return -1;
    int32_t index = 0;
    while (index < SOUND_SLOT_COUNT && sound_slots[index].state != SOUND_SLOT_FREE) ++index;
    if (index == SOUND_SLOT_COUNT) return -1;
    // Duplicated before the record is copied, so a failure leaves the slot as it was.
    plat_sound_buffer* copy = nullptr;
    // A source slot with no buffer (free or deleted) cannot be duplicated and gives -1.
    if (!sound_slots[source_id].buffer ||
        plat_audio_duplicate_buffer(sound_device, sound_slots[source_id].buffer, &copy) != PLAT_OK)
        return -1;
    // The whole record is copied, state included, so the new slot becomes claimed with the
    // source's rate and size. Only the buffer and the identifier are replaced.
    sound_slots[index] = sound_slots[source_id];
    sound_slots[index].buffer = copy;
    sound_slots[index].id = index;
    return index;
}

int32_t sound_play(int32_t id, int32_t flags) {
    if (!valid_id(id)) return 0;
    plat_sound_buffer* buffer = sound_slots[id].buffer;
    // An empty slot counts as success with nothing played.
    if (!buffer) return 1;
    // A sound restarted after sound_pause_all must not be resumed later as well.
    forget_pause(id);
    // Rewinding makes play start at the beginning even when a pause left the buffer part-way
    // through.
    if (plat_sound_buffer_set_current_position(buffer, 0) != PLAT_OK) return 0;
    if (plat_sound_buffer_play(buffer, 0, 0, static_cast<uint32_t>(flags)) != PLAT_OK) return 0;
    return 1;
}

int32_t sound_set_volume(int32_t id, int32_t volume) {
    plat_sound_buffer* buffer = buffer_of(id);
    if (!buffer) return 0;
    // 64-bit so a wild volume is refused by the device rather than wrapping.
    const int64_t attenuation = -30 * (100 - static_cast<int64_t>(volume));
    if (attenuation < INT32_MIN || attenuation > INT32_MAX) return 0;
    return plat_sound_buffer_set_volume(buffer, static_cast<int32_t>(attenuation)) == PLAT_OK;
}

int32_t sound_set_frequency(int32_t id, int32_t rate) {
    plat_sound_buffer* buffer = buffer_of(id);
    // A negative rate is refused before the cast, which would otherwise turn -1 into 4294967295.
    if (!buffer || rate < 0) return 0;
    return plat_sound_buffer_set_frequency(buffer, static_cast<uint32_t>(rate)) == PLAT_OK;
}

int32_t sound_set_pan(int32_t id, int32_t pan) {
    plat_sound_buffer* buffer = buffer_of(id);
    if (!buffer) return 0;
    return plat_sound_buffer_set_pan(buffer, pan) == PLAT_OK;
}

int32_t sound_stop(int32_t id) {
    if (!valid_id(id)) return 0;
    forget_pause(id);
    // Failures of stop and rewind are ignored; the result is still 1.
    if (plat_sound_buffer* buffer = sound_slots[id].buffer) {
        plat_sound_buffer_stop(buffer);
        plat_sound_buffer_set_current_position(buffer, 0);
    }
    return 1;
}

int32_t sound_stop_all() {
    for (int32_t i = 0; i < SOUND_SLOT_COUNT; ++i) sound_stop(i);
    return 1;
}

int32_t sound_pause_all() {
    for (int32_t i = 0; i < SOUND_SLOT_COUNT; ++i) {
        // Every record is reset, so nothing from an earlier pause survives into this one.
        paused_flags[i] = -1;
        uint32_t status = 0;
        plat_sound_buffer* buffer = sound_slots[i].buffer;
        if (!buffer || plat_sound_buffer_get_status(buffer, &status) != PLAT_OK ||
            !(status & PLAT_SBSTATUS_PLAYING))
            continue;
        // Stopping keeps the play position.
        plat_sound_buffer_stop(buffer);
        // The looping status bit decides whether the resume plays looping or once.
        paused_flags[i] = (status & PLAT_SBSTATUS_LOOPING) ? SOUND_PLAY_LOOPING : SOUND_PLAY_ONCE;
    }
    // This is set even when nothing was playing, so the resume still clears the records.
    paused_any = true;
    return 1;
}

int32_t sound_resume_all() {
    if (!paused_any) return 1;
    for (int32_t i = 0; i < SOUND_SLOT_COUNT; ++i) {
        if (paused_flags[i] >= 0 && sound_slots[i].buffer)
            plat_sound_buffer_play(sound_slots[i].buffer, 0, 0, static_cast<uint32_t>(paused_flags[i]));
        // Each record is cleared whether or not its sound was played again.
        paused_flags[i] = -1;
    }
    paused_any = false;
    return 1;
}

int32_t sound_set_master_volume(int32_t volume) {
    if (!sound_device || volume < 0 || volume > 100) return 0;
    // Volume 0 maps to the device minimum rather than -3000. For example, 40 gives -1800 and 100
    // gives 0.
    const int32_t attenuation = volume == 0 ? PLAT_SBVOLUME_MIN : -30 * (100 - volume);
    return plat_audio_set_volume(sound_device, attenuation) == PLAT_OK ? 1 : 0;
}

int32_t sound_delete(int32_t id) {
    if (!valid_id(id)) return 0;
    // The slot's state is not touched, so the slot stays claimed with a null buffer.
    sound_stop(id);
    if (sound_slots[id].buffer) {
        plat_sound_buffer_release(sound_slots[id].buffer);
        sound_slots[id].buffer = nullptr;
    }
    return 1;
}

int32_t sound_delete_all() {
    for (int32_t i = 0; i < SOUND_SLOT_COUNT; ++i) sound_delete(i);
    return 1;
}

int32_t sound_status(int32_t id) {
    plat_sound_buffer* buffer = buffer_of(id);
    if (!buffer) return -1;
    uint32_t status = 0;
    if (plat_sound_buffer_get_status(buffer, &status) != PLAT_OK) return -1;
    return static_cast<int32_t>(status);
}
