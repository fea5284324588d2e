// The AVX2 form: the bitsliced engine on 256-bit words (256 blocks a batch) with the two-input
// gate circuits, turned into slices by masked swaps. Compiled for AVX2 alone
// (InstructionSetTarget.h); called only when the CPU has it.

#include "EngineForms.h"
#include "InstructionSetTarget.h"

QUILLMERE_TARGET_PUSH("avx2")

#include "Avx2Ops.h"

namespace Unit_DESCrypt::Forms {

const Kernels Avx2Kernels = {
    EngineForm::Avx2,
    InstructionSets::Avx2,
    256,
    &Bitsliced::CryptBatch<Avx2Ops>,
    // Sixteen rounds of 256-bit gates take longer than of 64-bit ones, which have more execution
    // units: a short message is quicker in one 64-block batch.
    &PortableKernels,
};

}  // namespace Unit_DESCrypt::Forms

QUILLMERE_TARGET_POP
