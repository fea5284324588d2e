// The AVX2 form: the bitsliced engine on 256-bit words (256 blocks a batch) with the two-input
// gate circuits, turned into slices by masked swaps. Compiled for AVX2 alone (the pragma below);
// called only when the CPU has it.

#include "EngineForms.h"

// GCC and clang spell "compile what follows for these instructions" differently.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "Avx2Ops.h"

namespace Unit_DESCrypt::Forms {

const Kernels Avx2Kernels = {
    EngineForm::Avx2,
    256,
    &Bitsliced::CryptBatch<Avx2Ops>,
    // Sixteen rounds of 256-bit gates take longer than of 64-bit ones, which have more execution
    // units: a short message is quicker in one 64-block batch.
    &PortableKernels,
};

}  // namespace Unit_DESCrypt::Forms

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
