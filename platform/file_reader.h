/// @file
/// Reading binary files by offset: a file's length, reads that never go past
/// its end, little-endian numbers and the chunks of a RIFF-style file. The
/// loaders check every size a file declares against its real length with it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "api.h"

GRUMBO_API_BEGIN

/// A regular file open for reading, with its length in bytes. Closed when it
/// goes out of scope.
struct file_reader {
    std::FILE* file = nullptr;  ///< null while closed
    uint64_t length = 0;        ///< bytes in the file

    file_reader() = default;
    file_reader(const file_reader&) = delete;
    file_reader& operator=(const file_reader&) = delete;
    ~file_reader();
};

/// Opens the named regular file and measures it; 1 on success, 0 for a null
/// name, a missing file or anything that is not a regular file.
int32_t file_reader_open(file_reader* reader, const char* file_name);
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
