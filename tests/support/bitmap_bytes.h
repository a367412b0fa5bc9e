// Building Windows bitmap files for tests: the two headers, an optional
// colour table and the pixel bytes, with stray bytes before or after the
// pixels when a test needs them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/support/file_bytes.h"

struct bitmap_spec {
    int32_t width = 1;
    int32_t height = 1;
    int32_t bits = 8;
    bytes pixels;               // as stored: bottom row first; biSizeImage is their count
    bytes colour_table;         // 4 bytes an entry (blue, green, red, reserved); an 8-bit
                                // bitmap without one gets 256 black entries
    uint32_t colours_used = 0;  // biClrUsed
    size_t gap = 0;             // zero bytes between the table and the pixels, left out of bfOffBits
    size_t trailing = 0;        // zero bytes after the pixels
};

// A plain bitmap of these pixels, the rest as the defaults above.
inline bitmap_spec bitmap_of(int32_t width, int32_t height, int32_t bits, bytes pixels) {
    bitmap_spec spec;
    spec.width = width;
    spec.height = height;
    spec.bits = bits;
    spec.pixels = std::move(pixels);
    return spec;
}

inline bytes bitmap_bytes(const bitmap_spec& spec) {
    bytes table = spec.colour_table;
    if (spec.bits == 8 && table.empty()) table.resize(1024, 0);
    const uint32_t offset = 14 + 40 + static_cast<uint32_t>(table.size());
    const size_t total = offset + spec.gap + spec.pixels.size() + spec.trailing;
    bytes out;
    put16(out, 0x4D42);  // "BM"
    put32(out, static_cast<uint32_t>(total));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(spec.width));
    put32(out, static_cast<uint32_t>(spec.height));
    put16(out, 1);
    put16(out, static_cast<uint32_t>(spec.bits));
    put32(out, 0);  // uncompressed
    put32(out, static_cast<uint32_t>(spec.pixels.size()));
    put32(out, 2835);  // 72 dots an inch
    put32(out, 2835);
    put32(out, spec.colours_used);
    put32(out, 0);
    out.insert(out.end(), table.begin(), table.end());
    out.resize(out.size() + spec.gap, 0);
    out.insert(out.end(), spec.pixels.begin(), spec.pixels.end());
    out.resize(out.size() + spec.trailing, 0);
    return out;
}
