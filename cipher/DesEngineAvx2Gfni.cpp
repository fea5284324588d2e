// The AVX2 form for CPUs that also have GFNI: the AVX2 form's rounds, turned into slices by byte
// interleaves and a GFNI bit-matrix step, about half the work of the masked swaps. Compiled for
// AVX2 and GFNI (InstructionSetTarget.h); called only when the CPU has both.

#include "EngineForms.h"
#include "InstructionSetTarget.h"

QUILLMERE_TARGET_PUSH("avx2,gfni")

#include "Avx2Ops.h"

namespace Unit_DESCrypt::Forms {
namespace {

struct Avx2GfniOps : Avx2Ops {
    static constexpr bool InterleavesBytes = true;
    template <int FieldBytes>
    static void Interleave(V& a, V& b) {
        if constexpr (FieldBytes == 1) {
            const V low = _mm256_unpacklo_epi8(a, b);
            b = _mm256_unpackhi_epi8(a, b);
            a = low;
        } else {
            static_assert(FieldBytes == 4);
            const V low = _mm256_unpacklo_epi32(a, b);
            b = _mm256_unpackhi_epi32(a, b);
            a = low;
        }
    }
    static V FlipBitMatrix(V value) {
        // Byte i of the multiplier picks bit 7 - i of each matrix row, and row k of the matrix
        // is byte 7 - k of the value.
        return _mm256_gf2p8affine_epi64_epi8(Broadcast(0x0102040810204080ULL), value, 0);
    }
};

}  // namespace

const Kernels Avx2GfniKernels = {
    EngineForm::Avx2Gfni,
    InstructionSets::Avx2 | InstructionSets::Gfni,
    256,
    &Bitsliced::CryptBatch<Avx2GfniOps>,
    &PortableKernels,
};

}  // namespace Unit_DESCrypt::Forms

QUILLMERE_TARGET_POP
