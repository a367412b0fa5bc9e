/*
 * Opens a regular file for binary reading, records its length, and serves exact byte ranges from
 * it, with a RIFF chunk walk built on those reads. file_reader_open checks the path's status
 * before fopen, so a missing path, a folder or another non-regular kind each gets its own code,
 * and every failure closes the reader and records the code through fail. file_reader_read refuses
 * any range not wholly inside the measured length. riff_read_chunk and riff_find_chunk read
 * eight-byte headers bounded by an end offset no greater than that length.
 */
#include "platform/file_reader.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

file_reader::~file_reader() { file_reader_close(this); }

namespace {

// Closes first, so a failed reader never keeps a file open; returns 0 so callers can return its
// result directly.
int32_t fail(file_reader* reader, int32_t error) {
    file_reader_close(reader);
    reader->error = error;
    return 0;
}

bool denied(int code) { return code == EACCES || code == EPERM; }

}  // namespace

int32_t file_reader_open(file_reader* reader, const char* file_name) {
    if (!reader) return 0;
    // Reopening a reader releases its earlier file before anything else can fail.
    file_reader_close(reader);
    reader->length = 0;
    if (!file_name) return fail(reader, FILE_READER_MISSING);
    // Only regular files: their length is known and every read of it is real.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file_name, error);
    // Tested before `error`, so a missing path reports MISSING even if status also set an error
    // code.
    if (status.type() == std::filesystem::file_type::not_found)
        return fail(reader, FILE_READER_MISSING);
    if (error) return fail(reader, denied(error.value()) ? FILE_READER_DENIED : FILE_READER_FAILED);
    if (status.type() == std::filesystem::file_type::directory)
        return fail(reader, FILE_READER_FOLDER);
    if (status.type() != std::filesystem::file_type::regular)
        return fail(reader, FILE_READER_NOT_FILE);
    // Cleared so that a stale errno is not read as a permission failure.
    errno = 0;
    reader->file = std::fopen(file_name, "rb");
    if (!reader->file) return fail(reader, denied(errno) ? FILE_READER_DENIED : FILE_READER_FAILED);
    // The length is measured by seeking to the end; ftell reports failure as a negative value.
    if (std::fseek(reader->file, 0, SEEK_END) != 0) return fail(reader, FILE_READER_FAILED);
    const long length = std::ftell(reader->file);
    if (length < 0) return fail(reader, FILE_READER_FAILED);
    reader->length = static_cast<uint64_t>(length);
    reader->error = FILE_READER_OK;
    return 1;
}

const char* file_reader_error_text(int32_t error) {
    switch (error) {
    case FILE_READER_OK: return "";
    case FILE_READER_MISSING: return "missing";
    case FILE_READER_DENIED: return "permission denied";
    case FILE_READER_FOLDER: return "is a folder";
    case FILE_READER_NOT_FILE: return "not a regular file";
    default: return "cannot be read";
    }
}

void file_reader_close(file_reader* reader) {
    if (!reader || !reader->file) return;
    std::fclose(reader->file);
    reader->file = nullptr;
}

int32_t file_reader_read(file_reader* reader, uint64_t offset, void* out, uint64_t count) {
    if (!reader || !reader->file) return 0;
    // Written as a subtraction so offset + count cannot overflow: with length 100 and offset 90, a
    // count of 20 is refused because 20 > 10.
    if (offset > reader->length || count > reader->length - offset) return 0;
    if (count == 0) return 1;
    // Offsets beyond what fseek takes are beyond any file it could measure.
    if (offset > static_cast<uint64_t>(LONG_MAX)) return 0;
    if (std::fseek(reader->file, static_cast<long>(offset), SEEK_SET) != 0) return 0;
    // A short read fails; success needs all `count` bytes.
    return std::fread(out, 1, count, reader->file) == count;
}

uint16_t read_le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t read_le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A header is a 4-byte id and a little-endian 32-bit size; the data follows it, and the next chunk
// starts after padding to an even offset: at offset 12 with size 5, data is 20 and next is 26.
int32_t riff_read_chunk(file_reader* reader, uint64_t offset, uint64_t end, riff_chunk* chunk) {
    if (!reader || !chunk || end > reader->length) return 0;
    if (offset > end || end - offset < 8) return 0;
    uint8_t header[8];
    if (!file_reader_read(reader, offset, header, sizeof header)) return 0;
    const uint32_t size = read_le32(header + 4);
    // Measured against the room after the header, so a chunk's data never passes `end`.
    if (size > end - offset - 8) return 0;
    std::memcpy(chunk->id, header, 4);
    chunk->size = size;
    chunk->data = offset + 8;
    chunk->next = chunk->data + size + (size & 1);
    return 1;
}

int32_t riff_find_chunk(file_reader* reader, uint64_t offset, uint64_t end, const char id[4],
                        riff_chunk* chunk) {
    if (!id) return 0;
    // Each step moves forward by at least eight bytes, so the walk ends.
    for (;;) {
        // The walk ends with 0 once a header no longer fits before `end`.
        if (!riff_read_chunk(reader, offset, end, chunk)) return 0;
        if (std::memcmp(chunk->id, id, 4) == 0) return 1;
        offset = chunk->next;
    }
}
