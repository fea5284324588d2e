// The AVX-512 form: the bitsliced engine on 512-bit words (512 blocks a batch) with the ternary
// circuits, turned into slices by masked swaps. It needs AVX-512 Foundation and Byte and Word (BW,
// for the byte shuffles of the transpose), for which it is compiled (the pragma below); called
// only when the CPU has them.

#include "EngineForms.h"

// GCC and clang spell "compile what follows for these instructions" differently.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw")
#endif
// GCC 12's AVX-512 intrinsics start some results (shifts, for one) from a deliberately undefined
// register, which its flow analysis reports as uninitialized once they are inlined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "Avx512Ops.h"

namespace Unit_DESCrypt::Forms {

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
