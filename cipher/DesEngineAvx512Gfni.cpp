// The AVX-512 form for CPUs that also have GFNI: the AVX-512 form's rounds, turned into slices by
// byte interleaves and a GFNI bit-matrix step, less work than the masked swaps. Compiled for
// AVX-512 F and BW and GFNI (InstructionSetTarget.h); called only when the CPU has them.

#include "EngineForms.h"
#include "InstructionSetTarget.h"

QUILLMERE_TARGET_PUSH("avx512f,avx512bw,gfni")

#include "Avx512Ops.h"

namespace Unit_DESCrypt::Forms {
namespace {

struct Avx512GfniOps : Avx512Ops {
    static constexpr bool InterleavesBytes = true;
    template <int FieldBytes>
    static void Interleave(V& a, V& b) {
        if constexpr (FieldBytes == 1) {
            const V low = _mm512_unpacklo_epi8(a, b);
            b = _mm512_unpackhi_epi8(a, b);
            a = low;
        } else {
            static_assert(FieldBytes == 4);
            const V low = _mm512_unpacklo_epi32(a, b);
            b = _mm512_unpackhi_epi32(a, b);
            a = low;
        }
    }
    static V FlipBitMatrix(V value) {
        // Byte i of the multiplier picks bit 7 - i of each matrix row, and row k of the matrix
        // is byte 7 - k of the value.
        return _mm512_gf2p8affine_epi64_epi8(Broadcast(0x0102040810204080ULL), value, 0);
    }
};

}  // namespace

const Kernels Avx512GfniKernels = {
    EngineForm::Avx512Gfni,
    InstructionSets::Avx512 | InstructionSets::Gfni,
    512,
    &Bitsliced::CryptBatch<Avx512GfniOps>,
    nullptr,
};

}  // namespace Unit_DESCrypt::Forms

QUILLMERE_TARGET_POP
