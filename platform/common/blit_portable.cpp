// The portable kernels: 16-byte vectors (SSE2 on every x86-64, NEON
// elsewhere) where the compiler has vector extensions, plain loops otherwise.
#include <bit>
#include <cstring>

#include "platform/common/blit_internal.h"
#include "platform/common/blit_vectors.h"

// Any width, a pixel at a time: narrow parts, and every part where the
// compiler has no vector extensions.
void keyed_part_pixels(const keyed_part& p) {
    row_stepper rows = p.source_rows;
    uint8_t* drow = p.d;
    for (int32_t y = 0; y < p.rows;) {
        int64_t sy = 0;
        const int32_t run = rows.run(p.rows - y, &sy);
        const uint8_t* srow = p.s + sy * p.s_pitch;
        for (int32_t r = 0; r < run; ++r, drow += p.d_pitch)
            for (int32_t i = 0; i < p.width; ++i) {
                const uint8_t v = p.plan ? srow[p.plan->map[i]] : srow[p.s_col + i];
                if (static_cast<uint8_t>(v - p.low) > p.span) drow[i] = v;
            }
        y += run;
    }
}

void keyed_part_portable(const keyed_part& p) {
#ifdef GRUMBO_VECTOR_KERNELS
    if (p.width >= 16) {
        keyed_part_vectors<bytes16>(p, nullptr);
        return;
    }
#endif
    keyed_part_pixels(p);
}

// gather_row: out[i] = s[map[i]], eight at a time into one store.
void gather_row_portable(uint8_t* out, const uint8_t* s, const stretch_plan& plan, int32_t n) {
    const uint16_t* map = plan.map.data();
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint8_t eight[8] = {s[map[i]],     s[map[i + 1]], s[map[i + 2]], s[map[i + 3]],
                            s[map[i + 4]], s[map[i + 5]], s[map[i + 6]], s[map[i + 7]]};
        std::memcpy(out + i, eight, 8);
    }
    for (; i < n; ++i) out[i] = s[map[i]];
}

// convert_row: one row of indices through the 32-bit palette table.
void convert_row_portable(const uint8_t* s, uint32_t* d, int32_t width, const uint32_t* lut) {
    int32_t x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight indices per load and two pixels per store: the loop is bound
        // by its memory operations, not by arithmetic.
        for (; x + 8 <= width; x += 8) {
            uint64_t eight;
            std::memcpy(&eight, s + x, 8);
            uint64_t p0 = lut[eight & 0xFF] | uint64_t(lut[(eight >> 8) & 0xFF]) << 32;
            uint64_t p1 = lut[(eight >> 16) & 0xFF] | uint64_t(lut[(eight >> 24) & 0xFF]) << 32;
            uint64_t p2 = lut[(eight >> 32) & 0xFF] | uint64_t(lut[(eight >> 40) & 0xFF]) << 32;
            uint64_t p3 = lut[(eight >> 48) & 0xFF] | uint64_t(lut[eight >> 56]) << 32;
            std::memcpy(d + x, &p0, 8);
            std::memcpy(d + x + 2, &p1, 8);
            std::memcpy(d + x + 4, &p2, 8);
            std::memcpy(d + x + 6, &p3, 8);
        }
    }
    for (; x < width; ++x) d[x] = lut[s[x]];
}
