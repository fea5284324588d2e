// The one place that asks the CPU what it runs. A WebAssembly core cannot ask: a core built with
// SIMD runs it, since a browser without it refuses the whole module, and the page then
// instantiates its core built without.

#include "FormChoice.h"

namespace Unit_DESCrypt::Forms {

bool CpuRuns(unsigned instructionSets) {
#if defined(QUILLMERE_X86_FORMS)
    __builtin_cpu_init();
    unsigned runs = 0;
    if (__builtin_cpu_supports("avx2")) runs |= InstructionSets::Avx2;
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
        runs |= InstructionSets::Avx512;
    if (__builtin_cpu_supports("avx512vbmi")) runs |= InstructionSets::Avx512Vbmi;
    if (__builtin_cpu_supports("gfni")) runs |= InstructionSets::Gfni;
    return (instructionSets & ~runs) == 0;
#elif defined(__wasm_simd128__)
    return (instructionSets & ~InstructionSets::WasmSimd128) == 0;
#else
    return instructionSets == 0;
#endif
}

}  // namespace Unit_DESCrypt::Forms
