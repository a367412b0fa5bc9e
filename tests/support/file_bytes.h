// Building test files byte by byte: little-endian numbers appended or
// written in place, RIFF chunks and WAVE files, and writing the result.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using bytes = std::vector<uint8_t>;

// Append a little-endian 16- or 32-bit number.
inline void put16(bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put32(bytes& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Overwrite the number at byte `at`.
inline void put16(bytes& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void put32(bytes& out, size_t at, uint32_t v) {
    put16(out, at, v & 0xFFFF);
    put16(out, at + 2, v >> 16);
}
inline void put_text(bytes& out, const char* text) {
    for (; *text; ++text) out.push_back(static_cast<uint8_t>(*text));
}

// Writes the file; a file that cannot be made fails the test.
inline void write_file(const std::string& path, const bytes& data) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (!data.empty()) std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

// A chunk to build: four-letter id and data.
struct test_chunk {
    std::string id;
    bytes data;
};

// A chunk with a correct size and its pad byte.
inline bytes chunk_bytes(const test_chunk& chunk) {
    bytes out(chunk.id.begin(), chunk.id.end());
    put32(out, static_cast<uint32_t>(chunk.data.size()));
    out.insert(out.end(), chunk.data.begin(), chunk.data.end());
    if (chunk.data.size() & 1) out.push_back(0);
    return out;
}

// RIFF WAVE form holding the chunks in order, every size correct.
inline bytes wave_file(const std::vector<test_chunk>& chunks) {
    bytes body = {'W', 'A', 'V', 'E'};
    for (const test_chunk& chunk : chunks) {
        bytes b = chunk_bytes(chunk);
        body.insert(body.end(), b.begin(), b.end());
    }
    return chunk_bytes({"RIFF", body});
}

// A "fmt " chunk of 16 bytes (or 18 with the extra-size word).
inline test_chunk format_chunk(uint16_t tag = 1, uint16_t channels = 1, uint32_t rate = 11025,
                               uint16_t bits = 8, bool with_extra = false) {
    bytes d;
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    put16(d, tag);
    put16(d, channels);
    put32(d, rate);
    put32(d, rate * align);
    put16(d, align);
    put16(d, bits);
    if (with_extra) put16(d, 0);
    return {"fmt ", d};
}

// The plain 8-bit mono 11025 Hz WAVE file of these samples.
inline bytes simple_wave(const bytes& samples) {
    return wave_file({format_chunk(), {"data", samples}});
}
