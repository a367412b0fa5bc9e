// The WAV and VOC loaders: each reads a file's sample bytes into a new buffer
// in the first free slot. Every size a file declares is checked against the
// file's real length before anything is claimed or read.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "diag/last_error.h"
#include "platform/file_reader.h"
#include "sound/sound.h"

plat_wave_format sound_wave_format = {};
plat_sound_buffer_desc sound_buffer_desc = {};

namespace {

// The first free slot, or -1; -1 as well while no device is open, since no
// buffer could be made.
int32_t free_slot() {
    if (!sound_device) return -1;
    for (int32_t i = 0; i < SOUND_SLOT_COUNT; ++i)
        if (sound_slots[i].state == SOUND_SLOT_FREE) return i;
    return -1;
}

// Makes the slot's buffer in the fixed format and copies `bytes` into it.
bool fill_buffer(int32_t index, uint32_t flags, const uint8_t* bytes, uint32_t count) {
    sound_wave_format = plat_wave_format{};
    sound_wave_format.format_tag = PLAT_WAVE_FORMAT_PCM;
    sound_wave_format.channels = 1;
    sound_wave_format.samples_per_sec = SOUND_BUFFER_RATE;
    sound_wave_format.block_align = 1;
    sound_wave_format.avg_bytes_per_sec = SOUND_BUFFER_RATE * 1;
    sound_wave_format.bits_per_sample = 8;
    sound_wave_format.extra_size = 0;
    sound_buffer_desc = plat_sound_buffer_desc{};
    sound_buffer_desc.size = sizeof(plat_sound_buffer_desc);
    sound_buffer_desc.flags = flags;
    sound_buffer_desc.buffer_bytes = count;
    sound_buffer_desc.format = &sound_wave_format;

    plat_sound_buffer*& buffer = sound_slots[index].buffer;
    if (plat_audio_create_buffer(sound_device, &sound_buffer_desc, &buffer) != PLAT_OK) {
        buffer = nullptr;
        return false;
    }
    void* region1 = nullptr;
    void* region2 = nullptr;
    uint32_t bytes1 = 0;
    uint32_t bytes2 = 0;
    if (plat_sound_buffer_lock(buffer, 0, count, &region1, &bytes1, &region2, &bytes2,
                               PLAT_SBLOCK_FROMWRITECURSOR) != PLAT_OK)
        return false;
    // The regions never add up to more than was asked for.
    if (bytes1 > count) bytes1 = count;
    if (bytes2 > count - bytes1) bytes2 = count - bytes1;
    std::memcpy(region1, bytes, bytes1);
    if (bytes2) std::memcpy(region2, bytes + bytes1, bytes2);
    return plat_sound_buffer_unlock(buffer, region1, bytes1, region2, bytes2) == PLAT_OK;
}

std::unique_ptr<uint8_t[]> allocate(uint32_t count) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[count]);
}

// Records why a load failed; the loaders' failure value.
int32_t failed(const char* file_name, const char* reason) {
    last_error_set(file_name, reason);
    return -1;
}

const char* no_slot_reason() {
    return sound_device ? "every sound slot is taken" : "no sound device is open";
}

// Where a WAVE file's parts lie, as the loader takes them.
struct wav_layout {
    uint16_t format_tag = 0;
    uint16_t channels = 0;
    uint16_t bits_per_sample = 0;
    uint32_t rate = 0;
    riff_chunk data;
};

// Walks a WAVE file: the first RIFF form of type WAVE (top-level chunks
// scanned from the start), its first chunk taken as the format whatever its
// id, then a "data" chunk among the rest. Null when the samples can be
// read, else why not in a few words.
const char* read_wav_layout(file_reader& in, wav_layout* out) {
    riff_chunk form;
    uint64_t pos = 0;
    for (;;) {
        if (!riff_find_chunk(&in, pos, in.length, "RIFF", &form)) return "not a WAVE file";
        uint8_t type[4];
        if (form.size >= 4) {
            if (!file_reader_read(&in, form.data, type, 4)) return "not a WAVE file";
            if (std::memcmp(type, "WAVE", 4) == 0) break;
        }
        pos = form.next;
    }
    const uint64_t form_end = form.data + form.size;

    riff_chunk format_chunk;
    if (!riff_read_chunk(&in, form.data + 4, form_end, &format_chunk))
        return "no sound format at the start";
    // 18 bytes even from a 16-byte chunk: the last two come from what follows.
    uint8_t format[18];
    if (!file_reader_read(&in, format_chunk.data, format, sizeof(format)))
        return "no sound format at the start";
    out->format_tag = read_le16(format);
    out->channels = read_le16(format + 2);
    out->rate = read_le32(format + 4);
    out->bits_per_sample = read_le16(format + 14);
    if (out->format_tag != PLAT_WAVE_FORMAT_PCM) return "not plain PCM sound";

    if (!riff_find_chunk(&in, format_chunk.next, form_end, "data", &out->data) ||
        out->data.size == 0)
        return "no sound data";
    if (out->data.size > PLAT_SBSIZE_MAX) return "too long for a sound buffer";
    return nullptr;
}

}  // namespace

int32_t sound_wav_describe(const char* file_name, sound_file_facts* facts) {
    if (!facts) return 0;
    *facts = sound_file_facts{};
    file_reader in;
    if (!file_reader_open(&in, file_name)) {
        facts->open_error = in.error;
        facts->reason = file_reader_error_text(in.error);
        return 0;
    }
    wav_layout layout;
    const char* reason = read_wav_layout(in, &layout);
    facts->format_tag = layout.format_tag;
    facts->channels = layout.channels;
    facts->bits_per_sample = layout.bits_per_sample;
    facts->samples_per_sec = layout.rate;
    facts->data_bytes = layout.data.size;
    facts->reason = reason ? reason : "";
    facts->loadable = reason ? 0 : 1;
    return facts->loadable;
}

int32_t sound_load_wav(const char* file_name, int32_t control_flags) {
    const int32_t index = free_slot();
    if (index < 0) return failed(file_name, no_slot_reason());
    file_reader in;
    if (!file_reader_open(&in, file_name)) return failed(file_name, file_reader_error_text(in.error));
    wav_layout layout;
    if (const char* reason = read_wav_layout(in, &layout)) return failed(file_name, reason);
    const uint32_t data_size = layout.data.size;

    std::unique_ptr<uint8_t[]> bytes = allocate(data_size);
    if (!bytes) return failed(file_name, "not enough memory for its samples");
    if (!file_reader_read(&in, layout.data.data, bytes.get(), data_size))
        return failed(file_name, "cannot be read");
    file_reader_close(&in);

    sound_slot& slot = sound_slots[index];
    slot.rate = static_cast<int32_t>(layout.rate);
    slot.size = static_cast<int32_t>(data_size);
    slot.state = SOUND_SLOT_LOADED;
    const uint32_t flags =
        static_cast<uint32_t>(control_flags) | PLAT_SBCAPS_STATIC | PLAT_SBCAPS_LOCSOFTWARE;
    if (!fill_buffer(index, flags, bytes.get(), data_size))
        return failed(file_name, "the sound device refused a buffer for it");
    return index;
}

int32_t sound_load_voc(const char* file_name) {
    const int32_t index = free_slot();
    if (index < 0) return failed(file_name, no_slot_reason());
    file_reader in;
    if (!file_reader_open(&in, file_name)) return failed(file_name, file_reader_error_text(in.error));

    // Offset 20 gives the first block; its header is type, 24-bit length and
    // time constant, then the encoding byte and the samples.
    uint8_t first_block = 0;
    constexpr const char* NOT_VOC = "not a Creative Voice file with a sound block";
    if (!file_reader_read(&in, 20, &first_block, 1)) return failed(file_name, NOT_VOC);
    const uint64_t block = first_block;
    uint8_t block_header[5];
    if (!file_reader_read(&in, block, block_header, sizeof(block_header)))
        return failed(file_name, NOT_VOC);
    const uint32_t length = block_header[1] | block_header[2] << 8 | block_header[3] << 16;
    const uint8_t time_constant = block_header[4];
    // Below 7 there is not one sample to copy (the last four are left out).
    if (length < 7 || length > in.length - block - 4)
        return failed(file_name, "a damaged Creative Voice file (its block runs past the end)");
    const uint32_t count = length - 6;

    std::unique_ptr<uint8_t[]> bytes = allocate(count);
    if (!bytes) return failed(file_name, "not enough memory for its samples");
    if (!file_reader_read(&in, block + 6, bytes.get(), count)) return failed(file_name, "cannot be read");
    file_reader_close(&in);

    sound_slot& slot = sound_slots[index];
    slot.rate = 1000000 / (256 - time_constant);
    slot.size = static_cast<int32_t>(length);
    slot.state = SOUND_SLOT_LOADED;
    const uint32_t flags = PLAT_SBCAPS_STATIC | PLAT_SBCAPS_LOCSOFTWARE |
                           PLAT_SBCAPS_CTRLFREQUENCY | PLAT_SBCAPS_CTRLPAN |
                           PLAT_SBCAPS_CTRLVOLUME;
    if (!fill_buffer(index, flags, bytes.get(), count))
        return failed(file_name, "the sound device refused a buffer for it");
    return index;
}
