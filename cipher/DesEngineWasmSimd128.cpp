// The WebAssembly SIMD form: the bitsliced engine on 128-bit words (128 blocks a batch) with the
// two-input gate circuits, turned into slices by masked swaps. Built only into a WebAssembly core
// compiled with -msimd128, which a browser instantiates only when it validates SIMD.

#include "EngineForms.h"
#include "WasmSimd128Ops.h"

namespace Unit_DESCrypt::Forms {

const Kernels WasmSimd128Kernels = {
    EngineForm::WasmSimd128,
    InstructionSets::WasmSimd128,
    128,
    &Bitsliced::CryptBatch<WasmSimd128Ops>,
    nullptr,
};

}  // namespace Unit_DESCrypt::Forms
