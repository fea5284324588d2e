#include "DigitCount.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Cli {
namespace {

#if defined(__x86_64__)
// CountAbove32 of the first size / 32 · 32 bytes, thirty-two at a time, for a CPU with AVX2: the
// count is a pass over every byte of the cipher text before any is deciphered, on the calling
// thread when it reads a pipe, and that thread is then what bounds decryption.
__attribute__((target("avx2"))) std::size_t CountAbove32Avx2(const char* text, std::size_t size) {
    std::size_t count = 0;
    const __m256i low7 = _mm256_set1_epi8(0x7F);
    const __m256i limit = _mm256_set1_epi8(32);
    for (std::size_t i = 0; i + 32 <= size;) {
        __m256i lanes = _mm256_setzero_si256();
        for (int round = 0; round < 255 && i + 32 <= size; ++round, i += 32) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
            lanes = _mm256_sub_epi8(lanes, _mm256_cmpgt_epi8(_mm256_and_si256(bytes, low7), limit));
        }
        const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
        count += static_cast<std::size_t>(_mm256_extract_epi64(sums, 0)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 1)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 2)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 3));
    }
    return count;
}

// CountAbove32 of the first size / 64 · 64 bytes, for a CPU with AVX-512 BW: a mask bit per byte,
// 64 bytes at a time, counted with one instruction.
__attribute__((target("avx512f,avx512bw,popcnt"))) std::size_t CountAbove32Avx512(
    const char* text, std::size_t size) {
    std::size_t count = 0;
    const __m512i low7 = _mm512_set1_epi8(0x7F);
    const __m512i limit = _mm512_set1_epi8(32);
    for (std::size_t i = 0; i + 64 <= size; i += 64) {
        const __m512i bytes = _mm512_loadu_si512(text + i);
        count += static_cast<std::size_t>(
            __builtin_popcountll(_mm512_cmpgt_epu8_mask(_mm512_and_si512(bytes, low7), limit)));
    }
    return count;
}
#endif

}  // namespace

std::size_t CountAbove32(const char* text, std::size_t size) {
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__x86_64__)
    static const bool hasAvx512 = __builtin_cpu_supports("avx512bw");
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx512) {
        i = size / 64 * 64;
        count = CountAbove32Avx512(text, i);
    } else if (hasAvx2) {
        i = size / 32 * 32;
        count = CountAbove32Avx2(text, i);
    }
#endif
#if defined(__SSE2__)
    // Sixteen bytes at a time, each lane counting up to 255 before the lanes are summed.
    const __m128i low7 = _mm_set1_epi8(0x7F);
    const __m128i limit = _mm_set1_epi8(32);
    while (i + 16 <= size) {
        __m128i lanes = _mm_setzero_si128();
        for (int round = 0; round < 255 && i + 16 <= size; ++round, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpgt_epi8(_mm_and_si128(bytes, low7), limit));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; i < size; ++i) count += (static_cast<unsigned char>(text[i]) & 0x7F) > 32;
    return count;
}

}  // namespace Cli
