#pragma once
// The operations of the AVX2 forms of the bitsliced engine (BitslicedDes.h), on 256-bit words with
// the two-input gate circuits. Included only by the files that compile them for AVX2
// (DesEngineAvx2.cpp, DesEngineAvx2Gfni.cpp), inside their QUILLMERE_TARGET_PUSH: hence the
// unnamed namespace, which keeps each file's copy apart from the other's
// (the circuits they call are the same plain logic in both).

#include "BitslicedDes.h"
#include "SBoxGateCircuits.h"

#include <immintrin.h>

#include <cstdint>

namespace Unit_DESCrypt::Forms {
namespace {

struct Avx2Ops {
    using V = __m256i;
    static V Load(const std::uint8_t* bytes) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    }
    static void Store(std::uint8_t* bytes, V value) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes), value);
    }
    static V Broadcast(std::uint64_t mask) {
        return _mm256_set1_epi64x(static_cast<long long>(mask));
    }
    static constexpr bool InterleavesBytes = false;
    template <int Distance>
    static void SwapBits(V& a, V& b, std::uint64_t mask) {
        if constexpr (Distance == 32) {
            // Whole fields: each side takes the other's shifted field by a blend.
            const V newA = _mm256_blend_epi32(a, _mm256_slli_epi64(b, 32), 0xAA);
            b = _mm256_blend_epi32(b, _mm256_srli_epi64(a, 32), 0x55);
            a = newA;
        } else if constexpr (Distance == 16) {
            const V newA = _mm256_blend_epi16(a, _mm256_slli_epi32(b, 16), 0xAA);
            b = _mm256_blend_epi16(b, _mm256_srli_epi32(a, 16), 0x55);
            a = newA;
        } else if constexpr (Distance == 8) {
            const V high = Broadcast(~mask);
            const V newA = _mm256_blendv_epi8(a, _mm256_slli_epi16(b, 8), high);
            b = _mm256_blendv_epi8(b, _mm256_srli_epi16(a, 8), ~high);
            a = newA;
        } else {
            const V t = (_mm256_srli_epi64(a, Distance) ^ b) & Broadcast(mask);
            b ^= t;
            a ^= _mm256_slli_epi64(t, Distance);
        }
    }
    // Sixteen registers are too few to keep a round in: spilling at box edges is the cheapest.
    static constexpr bool SlicesInMemoryBetweenBoxes = true;
    template <int Box>
    static void SBox(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
        GateCircuits::SBox<Box>(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    }
};

}  // namespace
}  // namespace Unit_DESCrypt::Forms
