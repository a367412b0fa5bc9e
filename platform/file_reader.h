/// @file
/// Reading binary files by offset: a file's length, reads that never go past
/// its end, little-endian numbers and the chunks of a RIFF-style file. The
/// loaders check every size a file declares against its real length with it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "api.h"

GRUMBO_API_BEGIN

/// Why file_reader_open could not open a file.
constexpr int32_t FILE_READER_OK = 0;
constexpr int32_t FILE_READER_MISSING = 1;      ///< no such file (or no name)
constexpr int32_t FILE_READER_DENIED = 2;       ///< the system refused to let us read it
constexpr int32_t FILE_READER_FOLDER = 3;       ///< the name is a folder's
constexpr int32_t FILE_READER_NOT_FILE = 4;     ///< a device, a pipe or the like: no length to trust
constexpr int32_t FILE_READER_FAILED = 5;       ///< opened but not measurable, or another error

/// A regular file open for reading, with its length in bytes. Closed when it
/// goes out of scope.
struct file_reader {
    std::FILE* file = nullptr;  ///< null while closed
    uint64_t length = 0;        ///< bytes in the file
    int32_t error = FILE_READER_OK;  ///< why the last open failed; FILE_READER_OK after a success

    file_reader() = default;
    file_reader(const file_reader&) = delete;
    file_reader& operator=(const file_reader&) = delete;
    ~file_reader();
};

/// Opens the named regular file and measures it; 1 on success, 0 for a null
/// name, a missing file or anything that is not a regular file (reader->error
/// says which).
int32_t file_reader_open(file_reader* reader, const char* file_name);
/// The reason for a FILE_READER_* code in a few words ("missing", "permission
/// denied", "is a folder", ...); "" for FILE_READER_OK.
const char* file_reader_error_text(int32_t error);
/// Closes the file; its length stays readable. Safe to call twice.
void file_reader_close(file_reader* reader);
/// Reads exactly `count` bytes at `offset`; 0 if any of them lie past the end
/// or the read fails.
int32_t file_reader_read(file_reader* reader, uint64_t offset, void* out, uint64_t count);

/// The little-endian 16-bit and 32-bit numbers at `bytes`.
///@{
uint16_t read_le16(const uint8_t* bytes);
uint32_t read_le32(const uint8_t* bytes);
///@}

/// A chunk: four-letter id, then a 32-bit little-endian size, then the data,
/// padded to an even length.
struct riff_chunk {
    char id[4] = {};    ///< four letters, as in the file
    uint32_t size = 0;  ///< bytes of data, the pad byte not counted
    uint64_t data = 0;  ///< offset of the chunk's first data byte
    uint64_t next = 0;  ///< offset of the chunk after it (past the pad byte)
};

/// Reads the chunk header at `offset`; 1 if the header and the size it
/// declares both fit before `end`, else 0.
int32_t riff_read_chunk(file_reader* reader, uint64_t offset, uint64_t end, riff_chunk* chunk);
/// Walks the chunks from `offset` to `end` and stops at the first with the
/// given id; 0 if a chunk on the way does not fit or none has that id.
int32_t riff_find_chunk(file_reader* reader, uint64_t offset, uint64_t end, const char id[4],
                        riff_chunk* chunk);

GRUMBO_API_END
