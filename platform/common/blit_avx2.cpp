// The AVX2 kernels, and the choice at run time between them and the
// portable ones (both give the same bytes).
#include <cstdlib>
#include <cstring>

#include "platform/common/blit_internal.h"
#include "platform/common/blit_vectors.h"

namespace {

#if defined(__x86_64__) && defined(GRUMBO_VECTOR_KERNELS)
// Set only on x86-64 builds with the vector kernels, so pick_kernels can offer the AVX2 set;
// elsewhere only the portable set exists.
#define GRUMBO_AVX2_KERNELS 1

// A source row's blocks into the slots: chunk c to bytes 16 c to 16 c + 15,
// two chunks to one 32-byte store when the plan's blocks are 32 wide.
__attribute__((target("avx2"))) void shuffle_row_avx2(uint8_t* slots, const uint8_t* s,
                                                      const stretch_plan& plan) {
    // Chunk c loads 16 source bytes from load[c] and reorders them by the 16 shuffle bytes at 16
    // c, so it fills slot bytes 16 c to 16 c + 15.
    const size_t chunks = plan.chunk_load.size();
    const int32_t* load = plan.chunk_load.data();
    const uint8_t* order = plan.shuffle.data();
    auto source = [&](size_t c) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + load[c]));
    };
    // With 32-wide blocks build_shuffles lays out two chunks per block, so the count is even and c
    // + 1 always exists; the 256-bit shuffle works within each 128-bit half, so each half uses its
    // own chunk's order bytes.
    if (plan.block == 32) {
        for (size_t c = 0; c < chunks; c += 2) {
            const __m256i from = _mm256_inserti128_si256(_mm256_castsi128_si256(source(c)),
                                                         source(c + 1), 1);
            const __m256i by = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(order + 16 * c));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(slots + 16 * c),
                                _mm256_shuffle_epi8(from, by));
        }
        return;
    }
    for (size_t c = 0; c < chunks; ++c) {
        const __m128i by = _mm_loadu_si128(reinterpret_cast<const __m128i*>(order + 16 * c));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(slots + 16 * c),
                         _mm_shuffle_epi8(source(c), by));
    }
}

__attribute__((target("avx2"))) void keyed_part_avx2(const keyed_part& p) {
    // Null when the part is not stretched or its plan has no shuffles.
    auto shuffle_row = p.plan && p.plan->shuffles ? shuffle_row_avx2 : nullptr;
    // A stretch the shuffles cannot do goes through the map, 16 columns at a time.
    if (p.width >= 32 && (!p.plan || shuffle_row))
        keyed_part_vectors<bytes32>(p, shuffle_row);
    else if (p.width >= 16)
        keyed_part_vectors<bytes16>(p, shuffle_row);
    else
        keyed_part_pixels(p);
}

// Sixteen columns per byte shuffle where the plan has them.
__attribute__((target("avx2"))) void gather_row_avx2(uint8_t* out, const uint8_t* s,
                                                     const stretch_plan& plan, int32_t n) {
    // Without shuffles the map is followed byte by byte by the portable gather.
    if (!plan.shuffles) {
        gather_row_portable(out, s, plan, n);
        return;
    }
    const size_t chunks = plan.chunk_out.size();
    // The last block starts at width minus block, so its chunks may rewrite columns already
    // written, with the same bytes.
    for (size_t c = 0; c < chunks; ++c) {
        __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + plan.chunk_load[c]));
        __m128i order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&plan.shuffle[16 * c]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + plan.chunk_out[c]),
                         _mm_shuffle_epi8(from, order));
    }
}

// Sixteen table entries gathered per step.
__attribute__((target("avx2"))) void convert_row_avx2(const uint8_t* s, uint32_t* d,
                                                      int32_t width, const uint32_t* lut) {
    // The gather takes signed 32-bit indices; here they are zero-extended bytes 0 to 255, scaled
    // by 4 to step over 32-bit entries.
    const int* table = reinterpret_cast<const int*>(lut);
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        __m256i low = _mm256_cvtepu8_epi32(sixteen);
        // The 8-byte shift brings pixels 8 to 15 into the low half for the second eight.
        __m256i high = _mm256_cvtepu8_epi32(_mm_srli_si128(sixteen, 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x),
                            _mm256_i32gather_epi32(table, low, 4));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x + 8),
                            _mm256_i32gather_epi32(table, high, 4));
    }
    // For a width of 16 or more that is not a multiple of 16, the last 16 pixels are redone so no
    // scalar tail is needed; for width 20 the loop writes 0 to 15, then x = 4 writes 4 to 19,
    // rewriting 4 to 15 with equal values. Narrower rows fall to the loop below.
    if (x < width && width >= 16) {
        // The last sixteen pixels again, ending at the row's end.
        x = width - 16;
        __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x),
                            _mm256_i32gather_epi32(table, _mm256_cvtepu8_epi32(sixteen), 4));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(d + x + 8),
            _mm256_i32gather_epi32(table, _mm256_cvtepu8_epi32(_mm_srli_si128(sixteen, 8)), 4));
        return;
    }
    for (; x < width; ++x) d[x] = lut[s[x]];
}
#endif

// The fallback set, also used when the portable kernels are forced.
constexpr blit_kernels PORTABLE_KERNELS{keyed_part_portable, gather_row_portable,
                                        convert_row_portable};

blit_kernels pick_kernels() {
#ifdef GRUMBO_AVX2_KERNELS
    // Fills the processor data that __builtin_cpu_supports reads.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return {keyed_part_avx2, gather_row_avx2, convert_row_avx2};
#endif
    return PORTABLE_KERNELS;
}

blit_kernels& kernels() {
    // Chosen once on the first call; it is returned by reference so common_blit_force_portable can
    // replace it.
    static blit_kernels chosen = pick_kernels();
    return chosen;
}

}  // namespace

const blit_kernels& blit_kernels_in_use() { return kernels(); }

void common_blit_force_portable(bool portable) {
    // Turning the override off runs the detection again.
    kernels() = portable ? PORTABLE_KERNELS : pick_kernels();
}
