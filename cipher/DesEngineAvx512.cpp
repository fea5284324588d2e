// The AVX-512 form: the bitsliced engine on 512-bit words (512 blocks a batch) with the ternary
// circuits, turned into slices by masked swaps. It needs AVX-512 Foundation and Byte and Word (BW,
// for the byte shuffles of the transpose), for which it is compiled (InstructionSetTarget.h);
// called only when the CPU has them.

#include "EngineForms.h"
#include "InstructionSetTarget.h"

QUILLMERE_TARGET_PUSH("avx512f,avx512bw")

#include "Avx512Ops.h"

namespace Unit_DESCrypt::Forms {

const Kernels Avx512Kernels = {
    EngineForm::Avx512, InstructionSets::Avx512, 512, &Bitsliced::CryptBatch<Avx512Ops>, nullptr,
};

}  // namespace Unit_DESCrypt::Forms

QUILLMERE_TARGET_POP
