// The AVX-512 form: the bitsliced engine on 512-bit words (512 blocks a batch) with the ternary
// circuits, each gate one vpternlog. It needs AVX-512 Foundation alone, for which it is compiled
// (the pragma below); called only when the CPU has it.

#include "DesTables.h"
#include "EngineForms.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

// GCC and clang spell "compile what follows for these instructions" differently.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#endif
// GCC 12's AVX-512 intrinsics start some results (shifts, for one) from a deliberately undefined
// register, which its flow analysis reports as uninitialized once they are inlined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "BitslicedDes.h"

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
    template <int Distance>
    static void SwapBits(V& a, V& b, std::uint64_t mask) {
        // Two independent selects (0xCA: first operand ? second : third).
        const V low = Broadcast(mask);
        const V newA = _mm512_ternarylogic_epi64(~low, _mm512_slli_epi64(b, Distance), a, 0xCA);
        b = _mm512_ternarylogic_epi64(low, _mm512_srli_epi64(a, Distance), b, 0xCA);
        a = newA;
    }
    template <int Box>
    static void SBox(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
        TernaryCircuits::SBox<Box>(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    }
};

}  // namespace

const Kernels Avx512Kernels = {
    EngineForm::Avx512,
    512,
    &Bitsliced::CryptBatch<Avx512Ops>,
    nullptr,
};

}  // namespace Unit_DESCrypt::Forms

#pragma GCC diagnostic pop
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
