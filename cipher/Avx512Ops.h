#pragma once
// The operations of the AVX-512 forms of the bitsliced engine (BitslicedDes.h), on 512-bit words
// with the ternary circuits, each gate one vpternlog. Included only by the files that compile them
// for AVX-512 (DesEngineAvx512.cpp, DesEngineAvx512Gfni.cpp), inside their QUILLMERE_TARGET_PUSH:
// hence the unnamed namespace, which keeps each file's copy apart from the other's
// (the circuits they call are the same plain logic in both).

#include "BitslicedDes.h"

#include <immintrin.h>

#include <cstdint>

namespace Unit_DESCrypt::TernaryCircuits {

// Bit 4a + 2b + c of Function, for every bit position of a, b and c.
template <int Function>
inline __m512i TernaryLogic(__m512i a, __m512i b, __m512i c) {
    return _mm512_ternarylogic_epi64(a, b, c, Function);
}

}  // namespace Unit_DESCrypt::TernaryCircuits

#include "SBoxTernaryCircuits.h"

namespace Unit_DESCrypt::Forms {
namespace {

struct Avx512Ops {
    using V = __m512i;
    static V Load(const std::uint8_t* bytes) { return _mm512_loadu_si512(bytes); }
    static void Store(std::uint8_t* bytes, V value) { _mm512_storeu_si512(bytes, value); }
    static V Broadcast(std::uint64_t mask) {
        return _mm512_set1_epi64(static_cast<long long>(mask));
    }
    static constexpr bool InterleavesBytes = false;
    template <int Distance>
    static void SwapBits(V& a, V& b, std::uint64_t mask) {
        if constexpr (Distance % 8 == 0) {
            // Whole bytes: each side takes the other's bytes through a shuffle that exchanges
            // neighbouring fields of Distance bits, under the byte mask of the fields it takes.
            constexpr __mmask64 high = ByteMask(~Bitsliced::TransposeMask(Distance));
            const V neighbours = NeighbourShuffle(Distance / 8);
            const V newA = _mm512_mask_shuffle_epi8(a, high, b, neighbours);
            b = _mm512_mask_shuffle_epi8(b, ~high, a, neighbours);
            a = newA;
        } else {
            // Two independent selects (0xCA: first operand ? second : third).
            const V low = Broadcast(mask);
            const V newA = _mm512_ternarylogic_epi64(~low, _mm512_slli_epi64(b, Distance), a, 0xCA);
            b = _mm512_ternarylogic_epi64(low, _mm512_srli_epi64(a, Distance), b, 0xCA);
            a = newA;
        }
    }
    // The mask of the bytes, in all eight lanes, that are whole ones in the 64-bit `bits`.
    static constexpr __mmask64 ByteMask(std::uint64_t bits) {
        std::uint64_t bytes = 0;
        for (int i = 0; i < 8; ++i) bytes |= ((bits >> (8 * i)) & 1U) << i;
        return bytes * 0x0101010101010101ULL;
    }
    // The vpshufb index by which byte p of each 128-bit lane takes byte p ^ fieldBytes.
    static V NeighbourShuffle(int fieldBytes) {
        std::uint64_t low = 0;
        for (int p = 0; p < 8; ++p) low |= static_cast<std::uint64_t>(p ^ fieldBytes) << (8 * p);
        const auto high = low + 0x0808080808080808ULL;
        return _mm512_set_epi64(static_cast<long long>(high), static_cast<long long>(low),
                                static_cast<long long>(high), static_cast<long long>(low),
                                static_cast<long long>(high), static_cast<long long>(low),
                                static_cast<long long>(high), static_cast<long long>(low));
    }
    static constexpr bool SlicesInMemoryBetweenBoxes = false;
    template <int Box>
    static void SBox(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
        TernaryCircuits::SBox<Box>(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    }
};

}  // namespace
}  // namespace Unit_DESCrypt::Forms
